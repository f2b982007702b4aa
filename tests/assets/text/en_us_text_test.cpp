// The English texts as the game reads them from the built database: every
// string the game asks for is there, fits the room its screen gives it, and
// uses only letters the glyph fonts can draw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "KOR/vx_highscore_table.h"
#include "KOR/vx_resource.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_resource_source_pdb.h"

namespace {

const UInt32 kNoLimit = 0xFFFFFFFFu;

struct StringRule {
  UInt16 first;
  UInt16 last;
  UInt32 maxCharacters;
};

// The ids the game reads and the longest text each place can show.
const StringRule kRules[] = {
    {800, 802, kNoLimit},   {900, 901, 255},        {1000, 1000, 99},       {1002, 1002, 11},
    {1012, 1012, 9},        {2006, 2007, kNoLimit}, {2226, 2226, 32},       {2235, 2240, kNoLimit},
    {2270, 2270, 99},       {2272, 2331, 99},       {2371, 2371, 39},       {2400, 2401, kNoLimit}, {2403, 2421, 100},
    {2425, 2425, 100},      {2510, 2521, 99},       {2710, 2711, 10},       {2715, 2716, 10},
    {2750, 2753, 14},       {2754, 2754, 100},      {2761, 2763, kNoLimit}, {2767, 2770, kNoLimit},
    {2772, 2772, kNoLimit},
    // The texts of the title's buttons and of the popups' forms.
    {3001, 3007, kNoLimit}, {3020, 3022, kNoLimit}, {3030, 3034, kNoLimit}, {3040, 3042, kNoLimit},
    {3050, 3050, kNoLimit}, {3060, 3060, kNoLimit}, {3070, 3072, kNoLimit}, {3080, 3082, kNoLimit},
    {3090, 3090, kNoLimit}, {3101, 3109, kNoLimit},
};

// The characters of a UTF-8 text, one string each.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

class EnglishText : public testing::Test {
 protected:
  void SetUp() override {
    setenv("VX_APP_DIR", (std::string(VX_TEST_BIN_DIR) + "/app").c_str(), 1);
    m_source.reset(new CVXResourceSourcePDB("QzmtText", vxFourCC("Qzmt"), vxFourCC("VRES"), 0));
    ASSERT_EQ(m_source->selectStringTable(1033, 0), vxErrNone);

    std::ifstream order(std::string(VX_TEST_SOURCE_DIR) + "/assets/art/ui/glyph_order.txt");
    std::stringstream all;
    all << order.rdbuf();
    std::string line = all.str();
    while (!line.empty() && line.back() == '\n') line.pop_back();
    m_glyphs = characters(line);
    ASSERT_GT(m_glyphs.size(), 78u);
  }
  void TearDown() override { unsetenv("VX_APP_DIR"); }

  // The text of string id; false when it is missing.
  bool text(UInt16 id, std::string& out) {
    std::unique_ptr<VXResource> res(m_source->findString(id));
    if (!res) return false;
    out = res->text();
    return true;
  }

  bool drawable(const std::string& ch) const {
    if (ch == " ") return true;
    for (const std::string& g : m_glyphs)
      if (g == ch) return true;
    return false;
  }

  std::unique_ptr<CVXResourceSourcePDB> m_source;
  std::vector<std::string> m_glyphs;
};

}  // namespace

TEST_F(EnglishText, EveryStringTheGameReadsIsThereAndFitsItsPlace) {
  for (const StringRule& rule : kRules) {
    for (UInt32 id = rule.first; id <= rule.last; ++id) {
      std::string s;
      ASSERT_TRUE(text(UInt16(id), s)) << "string " << id << " is missing";
      EXPECT_FALSE(s.empty()) << "string " << id << " is empty";
      if (rule.maxCharacters != kNoLimit) {
        EXPECT_LE(characters(s).size(), rule.maxCharacters) << "string " << id << ": \"" << s << "\"";
      }
    }
  }
}

TEST_F(EnglishText, EveryLetterHasAGlyph) {
  for (const StringRule& rule : kRules) {
    for (UInt32 id = rule.first; id <= rule.last; ++id) {
      std::string s;
      if (!text(UInt16(id), s)) continue;
      // 900 and 901 are score tables, never drawn as they stand.
      if (id == 900 || id == 901) continue;
      for (const std::string& ch : characters(s))
        EXPECT_TRUE(drawable(ch)) << "string " << id << " uses \"" << ch << "\", which no font can draw";
    }
  }
}

TEST_F(EnglishText, DefaultScoreTablesHoldFiveNamedScoresBestFirst) {
  for (UInt16 id : {900, 901}) {
    std::string s;
    ASSERT_TRUE(text(id, s)) << id;
    VXHighscoreTable* table = vxNewHighscoreTableFromText(s.c_str(), UInt32(s.size()));
    ASSERT_NE(table, nullptr) << id;
    ASSERT_EQ(table->length, 5) << id;
    for (UInt16 i = 0; i < table->length; ++i) {
      const VXHighscoreEntry& e = table->entries()[i];
      EXPECT_GT(std::string(e.name).size(), 0u) << id << " row " << i;
      EXPECT_LE(std::string(e.name).size(), 11u) << id << " row " << i;
      EXPECT_GT(e.score, 0u) << id << " row " << i;
      if (i > 0) {
        EXPECT_LT(e.score, table->entries()[i - 1].score) << id << " row " << i;
      }
    }
    vxFreeHighscoreTable(table);
  }
}
