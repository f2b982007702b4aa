// The game's texts in every language besides English, as the game reads
// them from the built databases: each English string has its translation,
// written with letters the glyph fonts can draw and keeping the tokens the
// code fills in, and each fits the room of the screen that shows it,
// measured with the game's own fonts, forms and gadgets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "KOR/vx_highscore_table.h"
#include "KOR/vx_language.h"
#include "KOR/vx_resource.h"
#include "KOR/vx_resource_formats.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_resource_source_pdb.h"
#include "KOR/vx_text.h"
#include "VXF/gadgets/vxf_gadget_button.h"
#include "VXF/gadgets/vxf_gadget_checkbox.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_label.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_layout_table.h"
#include "game/app_layout_table.h"
#include "game/screens/app_leaderboard_form.h"
#include "game/screens/app_screen_parts.h"
#include "game/screens/app_trophy_room_form.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

struct Language {
  const char* tag;
  UInt16 lcid;
};

// The languages of the language screen other than English.
const Language kLanguages[] = {{"da-DK", 1030}, {"de-DE", 1031}, {"es-ES", 1034}, {"fr-FR", 1036},
                               {"it-IT", 1040}, {"nl-NL", 1043}, {"nb-NO", 1044}, {"pt-PT", 2070},
                               {"pt-BR", 1046}, {"fi-FI", 1035}, {"sv-SE", 1053}};
const UInt16 kEnglish = 1033;

struct CharacterLimit {
  UInt16 first;
  UInt16 last;
  size_t characters;
};

// Texts the code copies into fixed room or that have no gadget of their own.
const CharacterLimit kCharacterLimits[] = {
    {900, 901, 255},   {1000, 1000, 99},  {1002, 1002, 11},  {1012, 1012, 9},    {2226, 2226, 32},
    {2270, 2270, 99},  {2272, 2331, 99},  {2371, 2371, 39},  {2403, 2421, 100},  {2425, 2425, 100},
    {2510, 2521, 99},  {2710, 2711, 10},  {2715, 2716, 10},  {2750, 2753, 14},   {2754, 2754, 100},
};

// The characters of a UTF-8 text as the fonts step through it, one string
// each (a malformed byte is a character of its own, which no font draws).
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (UInt32 i = 0; i < text.size();) {
    const UInt32 next = vxUtf8Next(text.c_str(), i);
    out.push_back(text.substr(i, next - i));
    i = next;
  }
  return out;
}

std::string readSourceFile(const std::string& path) {
  std::ifstream in(std::string(VX_TEST_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The string ids of the English source, in file order.
std::vector<UInt16> englishIds() {
  const std::string text = readSourceFile("assets/text/en-US.xml");
  const std::string mark = "<string id=\"";
  std::vector<UInt16> ids;
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
    ids.push_back(UInt16(std::atoi(text.c_str() + at + mark.size())));
  return ids;
}

// The "#" tokens of a text ("#a", "#b" ...), in order.
std::vector<std::string> tokens(const std::string& text) {
  std::vector<std::string> out;
  for (size_t at = text.find('#'); at != std::string::npos && at + 1 < text.size(); at = text.find('#', at + 1))
    out.push_back(text.substr(at, 2));
  return out;
}

// The string tables of the text database, one language at a time.
class TextDatabase {
 public:
  TextDatabase() : m_source(new CVXResourceSourcePDB("QzmtText", vxFourCC("Qzmt"), vxFourCC("VRES"), 0)) {}

  // Whether the database has a table of its own for the language (the
  // lookup would quietly fall back to English otherwise).
  bool hasLanguage(UInt16 lcid) {
    std::unique_ptr<VXResource> res(m_source->getResource(vxResTypeStringHeader, 0));
    VXStringTableHeader header;
    if (!res || vxReadStringTableHeader(res->data(), res->size(), header) < 0) return false;
    for (const VXStringTableEntry& e : header.entries)
      if (e.language == lcid) return true;
    return false;
  }
  bool select(UInt16 lcid) { return m_source->selectStringTable(lcid, 0) == vxErrNone; }
  bool text(UInt16 id, std::string& out) {
    std::unique_ptr<VXResource> res(m_source->findString(id));
    if (!res) return false;
    out = res->text();
    return true;
  }

 private:
  std::unique_ptr<CVXResourceSourcePDB> m_source;
};

class TextLanguages : public testing::Test {
 protected:
  void SetUp() override {
    setenv("VX_APP_DIR", (std::string(VX_TEST_BIN_DIR) + "/app").c_str(), 1);
    std::string order = readSourceFile("assets/art/ui/glyph_order.txt");
    while (!order.empty() && (order.back() == '\n' || order.back() == '\r')) order.pop_back();
    for (const std::string& ch : characters(order)) m_glyphs.insert(ch);
    m_glyphs.insert(" ");
    ASSERT_GT(m_glyphs.size(), 78u);
    m_ids = englishIds();
    ASSERT_FALSE(m_ids.empty());
  }
  void TearDown() override { unsetenv("VX_APP_DIR"); }

  std::set<std::string> m_glyphs;
  std::vector<UInt16> m_ids;
};

}  // namespace

TEST_F(TextLanguages, EveryEnglishStringIsTranslatedInDrawableLettersWithItsTokensAndWithinItsLimit) {
  TextDatabase english;
  ASSERT_TRUE(english.select(kEnglish));
  TextDatabase db;
  for (const Language& lang : kLanguages) {
    SCOPED_TRACE(lang.tag);
    ASSERT_TRUE(db.hasLanguage(lang.lcid)) << "no string table for LCID " << lang.lcid;
    ASSERT_TRUE(db.select(lang.lcid));
    for (UInt16 id : m_ids) {
      std::string en;
      std::string s;
      ASSERT_TRUE(english.text(id, en)) << id;
      if (!db.text(id, s) || s.empty()) {
        ADD_FAILURE() << "string " << id << " is missing";
        continue;
      }
      EXPECT_EQ(tokens(s), tokens(en)) << "string " << id << ": \"" << s << "\"";
      // Texts the code continues (the version after 1000, the multiplier
      // after a combo word) keep their closing space or letter.
      EXPECT_EQ(s.back() == ' ', en.back() == ' ') << "string " << id << ": \"" << s << "\"";
      for (const CharacterLimit& limit : kCharacterLimits)
        if (id >= limit.first && id <= limit.last) {
          EXPECT_LE(characters(s).size(), limit.characters) << "string " << id << ": \"" << s << "\"";
        }
      // 900 and 901 are score tables, read rather than drawn.
      if (id == 900 || id == 901) {
        VXHighscoreTable* table = vxNewHighscoreTableFromText(s.c_str(), UInt32(s.size()));
        ASSERT_NE(table, nullptr) << id;
        EXPECT_EQ(table->length, 5) << id;
        vxFreeHighscoreTable(table);
        continue;
      }
      // The tokens are replaced before the text is drawn.
      std::string drawn = s;
      for (size_t at = drawn.find('#'); at != std::string::npos; at = drawn.find('#')) drawn.erase(at, 2);
      for (const std::string& ch : characters(drawn))
        EXPECT_TRUE(m_glyphs.count(ch)) << "string " << id << " uses \"" << ch << "\", which no font can draw";
    }
    // The language screen lists every language in its own words.
    for (UInt16 id = 2510; id <= 2521; ++id) {
      std::string en;
      std::string s;
      ASSERT_TRUE(english.text(id, en));
      if (db.text(id, s)) {
        EXPECT_EQ(s, en) << id;
      }
    }
    // Combo words end in the multiplier's "x".
    for (UInt16 id = 2750; id <= 2753; ++id) {
      std::string s;
      if (db.text(id, s) && s.size() >= 2) {
        EXPECT_EQ(s.substr(s.size() - 2), " x") << id;
      }
    }
  }
}

namespace {

// One look of a screen: its class and form, then up to two texts the code
// puts into its gadgets (gadget, string id; 0: the form's own) and its
// title (0: the form's own).
struct ScreenText {
  const char* screenClass;
  UInt16 form;
  UInt16 gadget;
  UInt16 text;
  UInt16 gadget2;
  UInt16 text2;
  UInt16 title;
};

const char* const kAlert = CAppApplication::kAlertClass;
// The tutorial's page opens only over a game: its form is laid out as a
// plain form.
const char* const kPlainForm = nullptr;

const ScreenText kScreens[] = {
    // The message popup with each text it is opened with.
    {kAlert, 1194, 20, 800, 0, 0, 2235}, {kAlert, 1194, 20, 801, 0, 0, 2235}, {kAlert, 1194, 20, 802, 0, 0, 2235},
    {kAlert, 1194, 20, 2236, 0, 0, 2235}, {kAlert, 1194, 20, 2237, 0, 0, 2235}, {kAlert, 1194, 20, 2238, 0, 0, 2235},
    {kAlert, 1194, 20, 2239, 0, 0, 2235}, {kAlert, 1194, 20, 2240, 0, 0, 2235},
    // The other popups.
    {kAlert, 1130, 0, 0, 0, 0, 0}, {kAlert, 1409, 0, 0, 0, 0, 0}, {kAlert, 1090, 0, 0, 0, 0, 0},
    {kAlert, 1140, 0, 0, 0, 0, 0}, {kAlert, 1240, 0, 0, 0, 0, 0}, {kAlert, 1650, 0, 0, 0, 0, 0},
    {kAlert, 1550, 20, 2762, 0, 0, 0}, {kAlert, 1550, 20, 2763, 0, 0, 0}, {kAlert, 1600, 20, 2768, 0, 0, 0},
    {kAlert, 1600, 20, 2769, 0, 0, 0}, {kAlert, 1600, 20, 2772, 0, 0, 0}, {kAlert, 1601, 20, 2767, 0, 0, 0},
    {kAlert, 1601, 20, 2770, 0, 0, 0},
    // The tutorial's opening and closing pages.
    {kPlainForm, 1180, 1185, 2400, 1184, 2401, 0}, {kPlainForm, 1180, 1185, 2420, 1184, 2421, 0},
    // The user screens, the options, about and language screens.
    {CAppApplication::kSelectUserClass, 1191, 0, 0, 0, 0, 0}, {"frmrenusr", 1192, 0, 0, 0, 0, 0},
    {"frmdelusr", 1193, 0, 0, 0, 0, 0}, {"frmnewusr", 1195, 0, 0, 0, 0, 0},
    {CAppApplication::kSoundSettingsClass, 1040, 0, 0, 0, 0, 0}, {CAppApplication::kAboutClass, 1100, 0, 0, 0, 0, 0},
    {CAppApplication::kLanguageClass, 1300, 0, 0, 0, 0, 0},
    {CAppApplication::kScoreEntryClass, 1020, 0, 0, 0, 0, 0}, {"frmctrl", 1060, 0, 0, 0, 0, 0},
    {CAppTrophyRoomForm::kClassName, 1400, 0, 0, 0, 0, 0}, {CAppLeaderboardForm::kClassName, 1405, 0, 0, 0, 0, 0},
    {kPlainForm, 1011, 0, 0, 0, 0, 0}, {kPlainForm, 1013, 0, 0, 0, 0, 0},
};

// Texts drawn straight onto a screen, on one line of the font.
struct LineText {
  UInt16 id;
  UInt16 font;
  Int16 width;
};

// The score tables' headings span 876 pixels; the online heading is centred
// at x 430; the leaderboard names its two pairs of tables across the screen.
const LineText kLines[] = {{2006, 0, 876}, {2007, 0, 876}, {2761, 0, 860}, {3549, 809, 1004}, {3090, 809, 1004}};

// The tutorial's hints and the mini game's teaching text, wrapped in the
// message box of the game screens in font 809, the font of the trophy
// alert's names too.
const UInt16 kMessageBoxTexts[] = {2403, 2404, 2405, 2406, 2407, 2408, 2409, 2410, 2411, 2412,
                                   2413, 2414, 2415, 2416, 2417, 2418, 2419, 2425, 2754};
const UInt16 kMessageFont = 809;

const Int16 kScreenWidth = 1024;
const Int16 kScreenHeight = 768;

bool inside(const VXRect& inner, const VXRect& outer) {
  return inner.topLeft.x >= outer.topLeft.x && inner.topLeft.y >= outer.topLeft.y &&
         inner.topLeft.x + inner.extent.x <= outer.topLeft.x + outer.extent.x &&
         inner.topLeft.y + inner.extent.y <= outer.topLeft.y + outer.extent.y;
}

bool overlap(const VXRect& a, const VXRect& b) {
  return a.topLeft.x < b.topLeft.x + b.extent.x && b.topLeft.x < a.topLeft.x + a.extent.x &&
         a.topLeft.y < b.topLeft.y + b.extent.y && b.topLeft.y < a.topLeft.y + a.extent.y;
}

std::string describe(const VXRect& r) {
  std::ostringstream s;
  s << "(" << r.topLeft.x << "," << r.topLeft.y << " " << r.extent.x << "x" << r.extent.y << ")";
  return s.str();
}

class TextLanguagesOnScreen : public ScreenTest {
 protected:
  TextLanguagesOnScreen() : ScreenTest("text_languages") {}

  // The game brought up again in the language, as the language screen
  // does it.
  void restartIn(UInt16 lcid) {
    vxSetLanguage(lcid);
    app()->m_restartPending = 1;
    world.frame();
    ASSERT_TRUE(world.runPastLoadScreen());
    ASSERT_NE(title(), nullptr);
  }

  // A wrapped line never begins with the mark that closes the word before
  // it (French sets a space before "!", "?", ":" and ";").
  void expectNoLineStartsWithAMark(CVXFGadgetLabel* label, const std::string& what) {
    static const char* const kMarks[] = {"!", "?", ":", ";", "»", "…"};
    const char* text = label->getText();
    const Int16 size = Int16(std::strlen(text));
    for (Int16 start = 0; start < size;) {
      const Int16 n = label->m_fontManager->lineLength(text, start, label->m_w, label->m_fontId, 0, nullptr);
      if (n <= 0) break;
      start = Int16(start + n);
      while (start < size && (text[start] == ' ' || text[start] == '\n')) ++start;
      if (start >= size) break;
      for (const char* mark : kMarks)
        EXPECT_NE(std::strncmp(text + start, mark, std::strlen(mark)), 0)
            << what << ": a line of label " << label->m_id << " begins with \"" << mark << "\" in \"" << text << "\"";
    }
  }

  // Every text gadget of the form lies inside the form (the screen for a
  // full-screen form), a label no wider than it was given, buttons apart,
  // and the title in its bar.
  void expectTextsFit(CVXFForm* form, const std::string& what) {
    const VXRect screen = {{0, 0}, {kScreenWidth, kScreenHeight}};
    VXRect bounds = form->m_formRect;
    if (bounds.extent.x == 0 || bounds.extent.y == 0) bounds = screen;
    EXPECT_TRUE(inside(bounds, screen)) << what << ": the form " << describe(bounds) << " leaves the screen";
    CVXFFontManager* fonts = form->m_fontManager;
    ASSERT_NE(fonts, nullptr);
    if (form->getTitle() && form->m_titleFontId != 0xFFFF) {
      const Int16 width = Int16(fonts->textWidth(form->getTitle(), form->m_titleFontId, 0xFFFF));
      EXPECT_LE(width, bounds.extent.x - 4 * fonts->textMargin())
          << what << ": the title \"" << form->getTitle() << "\" is wider than its bar";
    }
    ASSERT_NE(form->m_gadgetHandler, nullptr);
    expectGadgetsFit(form->m_gadgetHandler, bounds, true, what);
  }

  // The text gadgets of one handler inside bounds; the content of a
  // scrolling handler only across.
  void expectGadgetsFit(CVXFGadgetHandler* handler, const VXRect& bounds, bool upright, const std::string& what) {
    std::vector<std::pair<VXRect, UInt16>> buttons;
    for (UInt16 i = 0; i < handler->count(); ++i) {
      const VXFGadgetNode* node = handler->getNodeAt(i);
      if (!node || !node->gadget) continue;
      CVXFGadget* g = node->gadget;
      VXRect r;
      g->getAbsoluteRect(&r);
      if (auto* nested = dynamic_cast<CVXFGadgetHandler*>(g)) {
        expectGadgetsFit(nested, r, nested->m_scrolling == 0, what);
        continue;
      }
      const char* text = g->getText();
      if (!text || !text[0]) continue;
      auto* label = dynamic_cast<CVXFGadgetLabel*>(g);
      auto* button = dynamic_cast<CVXFGadgetButton*>(g);
      if (!label && !button && !dynamic_cast<CVXFGadgetCheckbox*>(g)) continue;
      VXRect room = bounds;
      if (!upright) {
        room.topLeft.y = r.topLeft.y;
        room.extent.y = r.extent.y;
      }
      EXPECT_TRUE(inside(r, room)) << what << ": gadget " << g->m_id << " " << describe(r) << " with \"" << text
                                   << "\" leaves " << describe(bounds);
      if (label && label->m_requestedWidth != 0xFFFF) {
        EXPECT_LE(r.extent.x, Int16(label->m_requestedWidth))
            << what << ": a word of \"" << text << "\" is wider than label " << g->m_id;
      }
      if (label) expectNoLineStartsWithAMark(label, what);
      if (button) buttons.push_back({r, g->m_id});
    }
    for (size_t a = 0; a < buttons.size(); ++a)
      for (size_t b = a + 1; b < buttons.size(); ++b)
        EXPECT_FALSE(overlap(buttons[a].first, buttons[b].first))
            << what << ": buttons " << buttons[a].second << " and " << buttons[b].second << " overlap";
  }
};

}  // namespace

TEST_F(TextLanguagesOnScreen, EveryScreenFitsItsTextsInEveryLanguage) {
  startGame();
  TextDatabase db;
  for (const Language& lang : kLanguages) {
    SCOPED_TRACE(lang.tag);
    restartIn(lang.lcid);
    // The title shows the language's own text, so the language took.
    ASSERT_TRUE(db.select(lang.lcid));
    std::string classic;
    ASSERT_TRUE(db.text(3001, classic));
    CVXFGadget* first = title()->getGadget(1001);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getText(), nullptr);
    EXPECT_EQ(std::string(first->getText()), classic);
    expectTextsFit(title(), "title");
    for (const LineText& line : kLines) {
      std::string text;
      ASSERT_TRUE(db.text(line.id, text)) << line.id;
      EXPECT_LE(Int16(title()->m_fontManager->textWidth(text.c_str(), line.font, 0xFFFF)), line.width)
          << "string " << line.id << ": \"" << text << "\"";
    }

    const Int16 boxWidth = vxfLayoutValue(appLayoutMessageTextWidth);
    const Int16 boxHeight = vxfLayoutValue(appLayoutMessageTextHeight);
    ASSERT_GT(boxWidth, 0);
    for (UInt16 id : kMessageBoxTexts) {
      std::string text;
      ASSERT_TRUE(db.text(id, text)) << id;
      // The game screens copy these into 100 bytes, not 100 characters.
      EXPECT_LE(text.size(), 100u) << "string " << id << " is cut short in the message box: \"" << text << "\"";
      VXRect size = {{0, 0}, {0, 0}};
      UInt16 longest = 0;
      title()->m_fontManager->measureWrapped(text.c_str(), kMessageFont, boxWidth, &size, &longest, nullptr, 0xFFFF);
      EXPECT_LE(size.extent.x, boxWidth) << "string " << id << ": \"" << text << "\"";
      EXPECT_LE(size.extent.y, boxHeight) << "string " << id << " needs more lines than the message box has: \""
                                          << text << "\"";
    }

    // The trophy alert: its title on one line, each trophy's name in the
    // block beside the picture, inside the box.
    const Int16 alertWidth = vxfLayoutValue(appLayoutAlertTextWidth);
    const Int16 nameHeight = Int16(vxfLayoutValue(appLayoutAlertHeight) - vxfLayoutValue(appLayoutAlertTextY));
    ASSERT_GT(alertWidth, 0);
    std::string alertTitle;
    ASSERT_TRUE(db.text(2270, alertTitle));
    EXPECT_LE(Int16(title()->m_fontManager->textWidth(alertTitle.c_str(), 0, 0xFFFF)), alertWidth) << alertTitle;
    for (UInt16 id = 2272; id <= 2330; id = UInt16(id + 2)) {
      std::string name;
      ASSERT_TRUE(db.text(id, name)) << id;
      VXRect size = {{0, 0}, {0, 0}};
      UInt16 longest = 0;
      title()->m_fontManager->measureWrapped(name.c_str(), kMessageFont, alertWidth, &size, &longest, nullptr, 0xFFFF);
      EXPECT_LE(size.extent.x, alertWidth) << "string " << id << ": \"" << name << "\"";
      EXPECT_LE(size.extent.y, nameHeight) << "string " << id << " leaves the trophy alert: \"" << name << "\"";
    }

    // The words of an empty online table, wrapped within the narrower of
    // the leaderboard's two tables, below its header in the pane.
    {
      std::string words;
      ASSERT_TRUE(db.text(2772, words));
      const Int16 tableWidth = Int16(vxfLayoutValue(appLayoutScoreTimedValueX) - vxfLayoutValue(appLayoutScoreTimedRankX));
      VXRect size = {{0, 0}, {0, 0}};
      UInt16 longest = 0;
      title()->m_fontManager->measureWrapped(words.c_str(), kMessageFont, tableWidth, &size, &longest, nullptr, 0xFFFF);
      EXPECT_LE(size.extent.x, tableWidth) << "\"" << words << "\"";
      EXPECT_LE(size.extent.y, 120) << "the empty table's words take more than four lines: \"" << words << "\"";
    }

    for (const ScreenText& t : kScreens) {
      const std::string what = "form " + std::to_string(t.form) + " text " + std::to_string(t.text);
      const VXStatus opened = t.screenClass ? app()->openScreen(t.screenClass, t.form, 0)
                                            : handler()->openForm(t.form, new CVXFForm(), 0);
      ASSERT_GE(opened, 0) << what;
      CVXFForm* form = handler()->findForm(t.form);
      ASSERT_NE(form, nullptr) << what;
      if (t.title) form->setTitleById(t.title);
      if (t.gadget) form->setGadgetValue(t.gadget, t.text);
      if (t.gadget2) form->setGadgetValue(t.gadget2, t.text2);
      expectTextsFit(form, what);
      handler()->closeFormsAbove(CAppTitleForm::kFormId, 0);
      frames(2);
    }

    // Each trophy the room shows, its name and description in the pane.
    ASSERT_GE(app()->openScreen(CAppTrophyRoomForm::kClassName, CAppTrophyRoomForm::kFormId, 0), 0);
    auto* room = dynamic_cast<CAppTrophyRoomForm*>(handler()->findForm(CAppTrophyRoomForm::kFormId));
    ASSERT_NE(room, nullptr);
    CVXFGadgetHandler* grid = appNestedHandler(room, 1700);
    ASSERT_NE(grid, nullptr);
    for (UInt16 i = 0; i < CAppTrophyRoomForm::kTrophies; ++i) {
      if (!CAppTrophyRoomForm::isShown(i)) continue;
      CVXFGadget* button = grid->getGadget(UInt16(CAppTrophyRoomForm::kFirstButton + i));
      ASSERT_NE(button, nullptr) << i;
      VXRect r;
      button->getAbsoluteRect(&r);
      const VXFPenEvent tap = {vxPenUp, Int16(r.topLeft.x + r.extent.x / 2), Int16(r.topLeft.y + r.extent.y / 2), 0};
      room->onPen(&tap);
      expectTextsFit(room, "trophy " + std::to_string(i));
    }
    handler()->closeFormsAbove(CAppTitleForm::kFormId, 0);
    frames(2);
  }
}
