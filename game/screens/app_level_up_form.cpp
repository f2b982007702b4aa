/*
 * Plays the show after a finished level or a game over, then leads the player on. startLevelUp or
 * startGameOver fills the texts, resets the animation fields and sets m_state; onUpdate then moves
 * that state forward frame by frame, and the two draw methods paint what the fields say. One path
 * runs through band, rising words and figures, the other through letters and figures, and both end
 * idle with the button visible. The form id decides what is drawn and where close leads, so the
 * start method must match the id the form was loaded with.
 */
#include "game/screens/app_level_up_form.h"

#include <cstdio>
#include <cstring>

#include "KOR/vx_data_node.h"
#include "KOR/vx_random.h"
#include "KOR/vx_text.h"
#include "VXF/gadgets/vxf_gadget.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_highscores.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_resource_manager.h"
#include "game/app_application.h"
#include "game/app_layout_table.h"
#include "game/app_stats_block.h"
#include "game/app_user_form.h"
#include "game/board/app_game_type.h"
#include "game/screens/app_raw_field.h"
#include "game/screens/app_game_form.h"
#include "game/screens/app_title_form.h"
#include "game/screens/app_trophy_room_form.h"
#include "game/screens/app_screen_parts.h"

namespace {

const char kSource[] = "app_form_levelup";
const Int32 kLineNoApplication = 55;
const Int32 kLineNoUserForm = 56;
const UInt16 kVersion = 0;

enum : UInt16 {
  kStringLevel = 2710,
  kStringUp = 2711,
  kStringGame = 2715,
  kStringOver = 2716,
  // Ids 20 to 28 form one run that hideFigures clears and revealFigures walks through, so a new
  // gadget inside the run joins the show by its id alone. showFigures writes text to 21, 23, 25
  // and 27.
  kFirstFigure = 20,
  kHighScoreNotice = 28,
  kStepsLabel = 21,
  kTimeLabel = 23,
  kPointsLabel = 25,
  kComboLabel = 27,
  kCommandClose = 1015,
  kOnlineQuestionPopup = 1650,
  kScoreEntryFormId = 1020,
};

enum : UInt16 {
  kBlobButton = 150,
  kBlobSparkle = 470,
  kBlobTyler = 494,
  kWordsFont = 1024,
};

// Both intervals are in the units of dt from onUpdate. The nine steps are the eight gadgets 20 to
// 27, one at a time, and a last step for the notice and the button.
const Int32 kFigureInterval = 20;
const Int32 kLetterInterval = 10;
const UInt8 kFigureSteps = 9;

}  // namespace

CAppLevelUpForm::CAppLevelUpForm() {
  setName("frmlevel");
  std::strcpy(m_txtLevel, "Level");
  std::strcpy(m_txtUp, "Up!");
}

CAppLevelUpForm::~CAppLevelUpForm() = default;

VXStatus CAppLevelUpForm::load(UInt16 formId, UInt32 userData) {
  const VXStatus linked = appLinkScreen(this, kSource, kLineNoApplication, kLineNoUserForm, &m_app, &m_userForm);
  if (linked < 0) return linked;
  const VXStatus status = CVXFForm::load(formId, userData);
  if (status < 0) return status;

  // These are the resting places of the words, the same values serialise uses as defaults.
  // startLevelUp overwrites them with the starting places of the animation.
  m_levelPosX = Int16(screenWidth() / 2);
  m_upPosX = m_levelPosX;
  m_levelPosY = vxfLayoutValue(appLayoutLevelUpWordsY);
  m_upPosY = m_levelPosY;
  VXFAnchor h = vxfClearedAnchor();
  VXFAnchor v = vxfClearedAnchor();
  h.position = Int16(screenWidth() / 2);
  v.position = Int16(screenHeight() - vxfLayoutValue(appLayoutButtonBottomGap) - blobHeight(kBlobButton));
  setGadgetAnchors(kContinueButton, &h, &v);
  hideFigures();
  loadTexts();
  return vxErrNone;
}

// Runs in both directions over the same keys. After a read the values are brought into range and
// the gadgets made visible again, because load has hidden them and their visibility is not stored
// here.
VXStatus CAppLevelUpForm::serialise(VXDataNode* node) {
  if (!node) return vxErrNodeMissing;
  char key[32];
  appExchangeRawI32(node, "m_state", &m_state);
  node->exchangeI32("m_timer", &m_timer, 0, kVersion);
  node->exchangeI16("m_levelPosX", &m_levelPosX, Int16(screenWidth() / 2), kVersion);
  node->exchangeI16("m_levelPosY", &m_levelPosY, vxfLayoutValue(appLayoutLevelUpWordsY), kVersion);
  node->exchangeI16("m_upPosX", &m_upPosX, Int16(screenWidth() / 2), kVersion);
  node->exchangeI16("m_upPosY", &m_upPosY, vxfLayoutValue(appLayoutLevelUpWordsY), kVersion);
  node->exchangeU8("m_showStage", &m_showStage, 0, kVersion);
  node->exchangeText("m_txtLevel", m_txtLevel, "Level", kVersion);
  node->exchangeText("m_txtUp", m_txtUp, "Up!", kVersion);
  node->exchangeU16("m_lvlTxtW", &m_lvlTxtW, 200, kVersion);
  node->exchangeU16("m_bgAlpha", &m_bgAlpha, 150, kVersion);
  node->exchangeBool("m_showTyler", &m_showTyler, 1, kVersion);
  node->exchangeI16("m_tylerPosX", &m_tylerPosX, 0, kVersion);
  node->exchangeI16("m_tylerPosY", &m_tylerPosY, 0, kVersion);
  node->exchangeI32("m_tylerTimer", &m_tylerTimer, 0, kVersion);
  // The number of letter keys follows from m_txtGame and m_txtOver, which are not stored
  // themselves; load has to have read them before this loop runs.
  for (UInt32 i = 0; i < letterCount(); ++i) {
    std::snprintf(key, sizeof key, "m_letterState%u", unsigned(i));
    node->exchangeU8(key, &m_letterState[i], 0, kVersion);
  }
  node->exchangeI32("m_letterTimer", &m_letterTimer, 0, kVersion);
  node->exchangeBool("m_showHighScore", &m_showHighScore, 0, kVersion);
  node->exchangeBool("m_gameOverClosed", &m_gameOverClosed, 0, kVersion);
  if (node->direction() == VXDataNode::kRead) {
    // A state outside the known range becomes idle, which below counts as a finished show, so the
    // player gets the button instead of a screen that never moves on.
    if (m_state < kStateBandCloses || m_state > kStateIdle) m_state = kStateIdle;
    if (m_bgAlpha > 150) m_bgAlpha = 150;
    for (UInt8& s : m_letterState)
      if (s > 2) s = 2;
    // The figures shown before the stack was saved come back shown.
    if (m_state == kStateIdle) m_showStage = kFigureSteps;
    // A stored stage of 3 shows gadgets 20, 21 and 22, and revealFigures continues with 23. The
    // bound of 8 keeps stage 9 from showing the notice at 28, which depends on m_showHighScore.
    for (UInt8 i = 0; i < m_showStage && i < kFigureSteps - 1; ++i) setGadgetVisible(UInt16(kFirstFigure + i), 1);
    if (m_showStage >= kFigureSteps) {
      if (m_showHighScore) setGadgetVisible(kHighScoreNotice, 1);
      setGadgetVisible(kContinueButton, 1);
    }
  }
  return vxErrNone;
}

// --- the two shows

void CAppLevelUpForm::loadTexts() {
  if (!m_resourceManager) return;
  char text[kWordLength + 1];
  const struct {
    UInt16 id;
    char* out;
  } texts[] = {{kStringLevel, m_txtLevel}, {kStringUp, m_txtUp}, {kStringGame, m_txtGame}, {kStringOver, m_txtOver}};
  // Each text goes through a local buffer, so a string that comes back empty leaves the earlier
  // word in place, such as the "Level" set by the constructor. The four targets have the size of
  // the buffer, which the memcpy relies on.
  for (const auto& t : texts) {
    text[0] = 0;
    m_resourceManager->copyString(t.id, text, sizeof text);
    if (text[0]) std::memcpy(t.out, text, sizeof text);
  }
}

void CAppLevelUpForm::startLevelUp() {
  loadTexts();
  m_lvlTxtW = m_fontManager ? m_fontManager->textWidth(m_txtLevel, kWordsFont, 0xFFFF) : 200;
  // While the band closes, the two X fields are not word positions but the inner edges of its
  // halves: the left half ends at m_levelPosX, the right one starts at m_upPosX. The Y fields wait
  // at the bottom edge for the rise.
  m_levelPosX = 0;
  m_upPosX = screenWidth();
  m_levelPosY = screenHeight();
  m_upPosY = screenHeight();
  m_bgAlpha = 0;
  m_state = kStateBandCloses;
  showFigures(CAppUserForm::kLevelBlock);
}

void CAppLevelUpForm::startGameOver() {
  loadTexts();
  m_bgAlpha = 0;
  std::memset(m_letterState, 0, sizeof m_letterState);
  m_letterTimer = 0;
  showFigures(CAppUserForm::kGameBlock);
  const Int32 type = gameType();
  // The labels were filled from the game's block above, before settleInto gets hold of it; keep
  // that order so the screen shows the figures of this game alone.
  if (m_userForm) {
    AppStatsBlock* game = m_userForm->statsBlock(type, CAppUserForm::kGameBlock);
    if (game) game->settleInto(m_userForm->statsBlock(type, CAppUserForm::kAllGamesBlock));
  }
  const CAppGameForm* game = gameForm();
  CVXFHighscores* scores = m_app ? m_app->highscores() : nullptr;
  const UInt16 table = type == appGameTimed ? 1 : 0;
  // A rank of 0 or more means the score has a place in the table; without the tables or the game
  // form the notice stays off. Table 1 is the timed game, and the other types are looked up in
  // table 0.
  m_showHighScore = scores && game && scores->findRank(table, game->m_score) >= 0 ? 1 : 0;
  m_state = kStateLetters;
}

// Writes the figures into the labels and leaves them hidden, ready for revealFigures. Without a
// user form or a block, a default-constructed block supplies the values.
void CAppLevelUpForm::showFigures(UInt32 which) {
  const AppStatsBlock* block = m_userForm ? m_userForm->statsBlock(gameType(), which) : nullptr;
  const AppStatsBlock none;
  if (!block) block = &none;
  char text[24];
  std::snprintf(text, sizeof text, "%u", unsigned(block->stepsMade));
  setGadgetText(kStepsLabel, text);
  // Time is counted in hundredths of a second: 12345 gives 123 seconds and the text "2:03".
  // Minutes are not split into hours, so 3600 seconds read "60:00".
  const UInt32 seconds = block->timePlayed / 100;
  std::snprintf(text, sizeof text, "%u:%02u", unsigned(seconds / 60), unsigned(seconds % 60));
  setGadgetText(kTimeLabel, text);
  std::snprintf(text, sizeof text, "%u", unsigned(block->points));
  setGadgetText(kPointsLabel, text);
  std::snprintf(text, sizeof text, "%u", unsigned(block->combo));
  setGadgetText(kComboLabel, text);
  hideFigures();
}

void CAppLevelUpForm::hideFigures() {
  for (UInt16 id = kFirstFigure; id <= kHighScoreNotice; ++id) setGadgetVisible(id, 0);
  setGadgetVisible(kContinueButton, 0);
}

// --- input

Int16 CAppLevelUpForm::onControl(const VXFGadgetEvent* event) {
  if (!event || event->kind != vxfGadgetButton || event->id != kContinueButton) return vxfNotHandled;
  return close();
}

Int16 CAppLevelUpForm::onCommand(const VXFCommandEvent* event) {
  if (event && event->type == vxfCommandChosen && event->commandId == kCommandClose) return close();
  return vxfNotHandled;
}

Int16 CAppLevelUpForm::onKey(const VXFKeyEvent*) { return vxfNotHandled; }

Int16 CAppLevelUpForm::onBack() { return vxfHandled; }

Int16 CAppLevelUpForm::close() {
  if (!m_app || !m_userForm) return vxfNotHandled;
  CVXFFormHandler* handler = m_app->formHandler();
  // After a level the game form underneath is kept and told to go on; only this screen is marked
  // as closing.
  if (!isGameOver()) {
    invalidate();
    m_closing = 1;
    if (CAppGameForm* game = gameForm()) game->startNextLevel();
    return vxfHandled;
  }
  m_gameOverClosed = 1;
  // The question popup opens on top and this screen stays open, so neither the next screen nor
  // saveUser is reached on this call.
  if (m_userForm->m_showOnlineRequest) {
    m_app->openScreen(CAppApplication::kAlertClass, kOnlineQuestionPopup, 0);
    return 0;
  }
  const CAppGameForm* game = gameForm();
  const UInt32 score = game ? game->m_score : 0;
  const Int32 type = gameType();
  CVXFHighscores* scores = m_app->highscores();
  const bool entersTable = scores && scores->findRank(type == appGameTimed ? 1 : 0, score) >= 0;
  VXStatus opened = vxErrNone;
  // The auto-move game goes to the title whatever its score. For the other types the score entry
  // opens if the score has a rank or scores are posted online; otherwise the trophy room follows.
  if (type == appGameAutoMove) {
    opened = CAppTitleForm::openFresh(handler) ? vxErrNone : vxErrFailed;
  } else if (!entersTable && !m_userForm->m_postScoresOnline) {
    handler->closeFormsAbove(CAppUserForm::kFormId, 0);
    opened = CAppTrophyRoomForm::openOnTables(m_app);
  } else {
    opened = m_app->openScreen(CAppApplication::kScoreEntryClass, kScoreEntryFormId, 0);
  }
  // Without the screen that should follow, the game still ends on the title.
  if (opened < 0) CAppTitleForm::openFresh(handler);
  m_app->saveUser();
  return vxfHandled;
}

// --- the frame

Int16 CAppLevelUpForm::onUpdate() {
  // The state methods below use m_graphics without a check of their own and rely on this one.
  // While the form is not active the show stands still.
  if (!isActive() || !m_app || !m_graphics) return vxfNotHandled;
  const Int32 dt = m_app->m_metrics ? Int32(m_app->m_metrics->clampValue(0, 20)) : 0;
  // v is the distance in pixels for this frame, ten per unit of dt: dt 3 moves things by 30.
  // Without metrics dt is 0 and nothing advances.
  const Int16 v = Int16((10 * dt) & ~1);
  switch (m_state) {
    case kStateBandCloses:
      closeBand(v);
      break;
    case kStateBandShut:
      // The band is shut, so the X fields change their meaning here: both now hold the centre line
      // that the words are placed around.
      m_levelPosX = Int16(screenWidth() / 2);
      m_upPosX = m_levelPosX;
      m_state = kStateWordsRise;
      m_graphics->markAllDirty();
      keepFast();
      break;
    case kStateWordsRise:
      raiseWords(v);
      break;
    case kStateLetters:
      revealLetters(dt);
      break;
    case kStateFigures:
      revealFigures(dt);
      break;
    default:
      break;
  }
  // The character slides in alongside whichever state is running, and can still be moving once the
  // state is idle.
  if (m_showTyler && m_tylerTimer < 150) slideTyler(v);
  return vxfNotHandled;
}

// Moves both edges inwards until they meet or cross. On a width of 320 with v 30 the sixth update
// gives 180 and 140; the overlap does no harm, as the state changes at once and kStateBandShut
// centres both.
void CAppLevelUpForm::closeBand(Int16 v) {
  m_levelPosX = Int16(m_levelPosX + v);
  m_upPosX = Int16(m_upPosX - v);
  if (m_levelPosX >= m_upPosX) m_state = kStateBandShut;
  m_graphics->markAllDirty();
  keepFast();
}

void CAppLevelUpForm::raiseWords(Int16 v) {
  const Int16 stop = vxfLayoutValue(appLayoutLevelUpWordsY);
  m_levelPosY = Int16(m_levelPosY - v < stop ? stop : m_levelPosY - v);
  m_upPosY = Int16(m_upPosY - v < stop ? stop : m_upPosY - v);
  m_bgAlpha = UInt16(m_bgAlpha + v > 150 ? 150 : m_bgAlpha + v);
  // The arrival of the words ends this state, not the alpha, which stops at 150 by itself. Stage
  // and timer start from zero so that the figures begin with the first gadget.
  if (m_levelPosY == stop && m_upPosY == stop) {
    m_showStage = 0;
    m_timer = 0;
    m_state = kStateFigures;
  }
  m_graphics->markAllDirty();
  keepFast();
}

void CAppLevelUpForm::revealLetters(Int32 dt) {
  m_bgAlpha = UInt16(m_bgAlpha + dt > 150 ? 150 : m_bgAlpha + dt);
  m_letterTimer += dt;
  const UInt32 count = letterCount();
  if (m_letterTimer > kLetterInterval) {
    m_letterTimer = 0;
    // Each tick advances just the first unfinished letter, from hidden (0) to sparkle (1) to drawn
    // (2), so a letter is finished before the next one starts. Eight letters take 16 ticks. The
    // time beyond the interval is dropped, not carried over.
    for (UInt32 i = 0; i < count; ++i) {
      if (m_letterState[i] < 2) {
        ++m_letterState[i];
        break;
      }
    }
  }
  // Letters finish from left to right, so the last one at 2 means the whole text is there. The
  // test for zero comes first because count - 1 would wrap around on an empty text.
  if (count == 0 || m_letterState[count - 1] == 2) {
    m_showStage = 0;
    m_timer = 0;
    m_state = kStateFigures;
  }
  m_graphics->markAllDirty();
  keepFast();
}

void CAppLevelUpForm::revealFigures(Int32 dt) {
  m_timer += dt;
  keepFast();
  if (m_timer < kFigureInterval) return;
  m_timer = 0;
  // Stages 0 to 7 show gadgets 20 to 27. The next tick finds stage 8, shows the button with or
  // without the notice, and sets 9, the value serialise takes as complete.
  if (m_showStage < kFigureSteps - 1) {
    setGadgetVisible(UInt16(kFirstFigure + m_showStage), 1);
    ++m_showStage;
    return;
  }
  if (m_showHighScore) setGadgetVisible(kHighScoreNotice, 1);
  setGadgetVisible(kContinueButton, 1);
  m_showStage = kFigureSteps;
  m_state = kStateIdle;
}

// m_tylerTimer is progress out of 150, not a time. With a width of 320 and a picture 100 wide, 75
// puts the left edge at 270 and 150 at 220, fully in view. The old and the new rectangle are both
// marked, or the picture would leave a trail.
void CAppLevelUpForm::slideTyler(Int16 v) {
  const Int16 w = blobWidth(kBlobTyler);
  const Int16 h = blobHeight(kBlobTyler);
  m_graphics->markRectDirty(m_tylerPosX, m_tylerPosY, w, h);
  m_tylerTimer += v / 2;
  if (m_tylerTimer > 150) m_tylerTimer = 150;
  m_tylerPosX = Int16(screenWidth() - m_tylerTimer * w / 150);
  m_tylerPosY = Int16(screenHeight() - m_tylerTimer * h / 150);
  m_graphics->markRectDirty(m_tylerPosX, m_tylerPosY, w, h);
  keepFast();
}

// --- drawing

Int16 CAppLevelUpForm::drawBackground() {
  if (!m_graphics) return vxfHandled;
  const VXRGBColour black = {0, 0, 0, 0};
  m_graphics->fillRect(0, 0, screenWidth(), screenHeight(), 0, m_bgAlpha, black);
  const Int16 gap = vxfLayoutValue(appLayoutScoreTop);
  // The band starts one gap above the line of the words and is two gaps taller than the font,
  // which leaves the same space above and below them.
  const Int16 bandH = Int16(blobHeight(kWordsFont) + 2 * gap);
  if (isGameOver()) {
    m_graphics->fillRect(0, Int16(vxfLayoutValue(appLayoutGameOverWordsY) - gap), screenWidth(), bandH, 0, 150, black);
  } else {
    const Int16 bandY = Int16(vxfLayoutValue(appLayoutLevelUpWordsY) - gap);
    if (m_state == kStateBandCloses) {
      m_graphics->fillRect(0, bandY, m_levelPosX, bandH, 0, 150, black);
      m_graphics->fillRect(m_upPosX, bandY, Int16(screenWidth() - m_upPosX), bandH, 0, 150, black);
    } else {
      m_graphics->fillRect(0, bandY, screenWidth(), bandH, 0, 150, black);
    }
  }
  return vxfHandled;
}

Int16 CAppLevelUpForm::drawForeground() {
  if (!m_graphics || !m_fontManager) return vxfHandled;
  if (isGameOver()) {
    for (UInt32 i = 0; i < letterCount(); ++i) {
      Int16 x = 0;
      Int16 y = 0;
      UInt32 c = 0;
      letterPlace(i, &x, &y, &c);
      // Letters still at 0 draw nothing. The sparkle picture is chosen anew on each draw, which
      // makes it flicker.
      if (m_letterState[i] == 1) {
        m_graphics->drawBlob(UInt16(kBlobSparkle + vxRandom(3)), Int16(x + vxfLayoutValue(appLayoutSparkleX)),
                             Int16(y + vxfLayoutValue(appLayoutSparkleY)), 0, 255);
      } else if (m_letterState[i] == 2) {
        m_fontManager->drawChar(c, x, y, 0, kWordsFont, 255);
      }
    }
  } else if (m_state >= kStateWordsRise) {
    const Int16 space = m_fontManager->spaceWidth(kWordsFont, 0);
    // The words meet around the centre with one space between them: with centre 160, width 90 and
    // space 8, the first runs from 66 to 156 and the second starts at 164.
    m_fontManager->drawText(m_txtLevel, Int16(m_levelPosX - m_lvlTxtW - space / 2), m_levelPosY, Int16(m_lvlTxtW + 4),
                            0, kWordsFont, 255);
    m_fontManager->drawText(m_txtUp, Int16(m_upPosX + space / 2), m_upPosY, Int16(screenWidth() / 2), 0, kWordsFont,
                            255);
  }
  if (m_showTyler && m_tylerTimer > 0) m_graphics->drawBlob(kBlobTyler, m_tylerPosX, m_tylerPosY, 0, 255);
  return vxfHandled;
}

// --- the game-over letters

UInt32 CAppLevelUpForm::letterCount() const {
  UInt32 count = 0;
  for (const char* word : {m_txtGame, m_txtOver}) {
    const UInt32 size = UInt32(std::strlen(word));
    for (UInt32 pos = 0; pos < size; pos = vxUtf8Next(word, pos)) ++count;
  }
  return count < kMaxLetters ? count : kMaxLetters;
}

// Walks the text from the left, adding up widths until it reaches the index; an index past the end
// yields a space. It uses the font manager unchecked, so the caller has to make sure there is one.
void CAppLevelUpForm::letterPlace(UInt32 index, Int16* x, Int16* y, UInt32* character) const {
  *y = vxfLayoutValue(appLayoutGameOverWordsY);
  CVXFFontManager* fonts = m_fontManager;
  const Int16 space = fonts->spaceWidth(kWordsFont, 0);
  const Int16 total =
      Int16(fonts->textWidth(m_txtGame, kWordsFont, 0xFFFF) + space + fonts->textWidth(m_txtOver, kWordsFont, 0xFFFF));
  Int16 at = Int16((screenWidth() - total) / 2);
  UInt32 n = 0;
  for (const char* word : {m_txtGame, m_txtOver}) {
    const UInt32 size = UInt32(std::strlen(word));
    UInt32 pos = 0;
    while (pos < size) {
      UInt32 length = 0;
      const UInt32 c = UInt32(vxUtf8Decode(word + pos, size - pos, &length));
      // A decode that consumes nothing ends the word, since pos would otherwise never move on.
      if (length == 0) break;
      if (n == index) {
        *x = at;
        *character = c;
        return;
      }
      at = Int16(at + fonts->charWidth(c, kWordsFont) + fonts->letterSpacing(kWordsFont));
      pos += length;
      ++n;
    }
    at = Int16(at + space);
  }
  *x = at;
  *character = ' ';
}

// --- helpers

Int32 CAppLevelUpForm::gameType() const { return m_userForm ? m_userForm->m_gameType : appGameStandard; }

// Looked up afresh on each call instead of being kept, so there is no pointer to go stale when the
// game form closes. Callers must expect null.
CAppGameForm* CAppLevelUpForm::gameForm() const {
  CVXFFormHandler* handler = m_app ? m_app->formHandler() : nullptr;
  return handler ? dynamic_cast<CAppGameForm*>(handler->findForm(CAppGameForm::kFormId)) : nullptr;
}

// Called from each step that moves or waits, and no longer once the show is idle and the character
// has arrived.
void CAppLevelUpForm::keepFast() {
  if (m_app) m_app->m_fastFrameCount = 0;
}

Int16 CAppLevelUpForm::screenWidth() const { return vxfLayoutValue(appLayoutScreenWidth); }
Int16 CAppLevelUpForm::screenHeight() const { return vxfLayoutValue(appLayoutScreenHeight); }
Int16 CAppLevelUpForm::blobWidth(UInt16 id) const { return m_graphics ? m_graphics->getBlobWidth(id) : 0; }
Int16 CAppLevelUpForm::blobHeight(UInt16 id) const { return m_graphics ? m_graphics->getBlobHeight(id) : 0; }
