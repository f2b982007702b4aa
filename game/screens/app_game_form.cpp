/*
 * Runs one game around the board that it owns. Pen and key input becomes a direction for
 * moveCharacter, which moves the character and, in the games paced by moves, decides when a row
 * crumbles; onUpdate drives the board, the timed crumbling and the background effects. A level
 * starts in startNextLevel when the form is activated with m_needToLevelUp set, and ends in
 * onLevelComplete or onGameOver. Statistics gather in the user form's level block and are settled
 * into its game block between levels and at the end. serialise stores and restores the game, and
 * checkRestored then repairs values that are out of range.
 */
#include "game/screens/app_game_form.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "KOR/vx_data_node.h"
#include "KOR/vx_random.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_audio_manager.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_metrics.h"
#include "game/app_application.h"
#include "game/app_layout_table.h"
#include "game/app_stats_block.h"
#include "game/app_user_form.h"
#include "game/board/app_board.h"
#include "game/board/app_game_type.h"
#include "game/screens/app_raw_field.h"
#include "game/board/app_tyler.h"
#include "game/screens/app_level_up_form.h"
#include "game/screens/app_screen_parts.h"

namespace {

const char kSource[] = "app_form_game";
const Int32 kLineNoApplication = 85;
const Int32 kLineNoUserForm = 86;
const UInt16 kVersion = 0;
// No start level is this high: the key is always written, so that a game
// parked before the key existed reads as one started where the record says.
const UInt8 kStartLevelUnset = 0xFF;
// checkRestored replaces a stored start level above this with the one in the user's record.
const UInt8 kHighestStartLevel = 15;
// The timed game's time per row never leaves these bounds (500 before the
// first level has set it).
const Int32 kShortestTimePerRow = 50;
const Int32 kLongestTimePerRow = 500;

// The sets are loaded when the form is loaded and released when it is removed; both loops walk
// this one list, so the two stay in balance.
const UInt16 kGameSets[] = {7, 8, 22, 15};

// kSoundHop and kSoundLevelDone are first ids of a run: a random offset is added to them, so the
// ids just after them are in use as well.
enum : UInt16 {
  kSongStandard = 4001,
  kSongTimed = 4002,
  kJingleLevelUp = 4004,
  kJingleGameOver = 4005,
  kSoundRowCrumbles = 4012,
  kSoundHop = 4026,
  kSoundLevelDone = 4046,
};

enum : UInt16 {
  kLevelUpFormId = 1011,
  kGameOverFormId = 1013,
  kMiniGameFormId = 1012,
  kTutorialFormId = 1180,
};

// Songs and jingles have a voice each, so a jingle does not take the voice the song plays on.
const Int32 kMusicVoice = 4;
const Int32 kJingleVoice = 5;
const UInt8 kPanCentre = 8;

// Hundredths per crumbling row of the timed game, by level.
const Int32 kTimePerRow[15] = {100, 98, 96, 94, 70, 68, 66, 70, 62, 60, 58, 56, 54, 52, 50};

// The tutorial text each tutorial level opens with, levels 1 to 7.
const UInt16 kTutorialLevelTexts[7] = {2425, 2403, 2404, 2407, 2410, 2414, 2416};

}  // namespace

// The random timers start the background objects and the star at different moments. The name
// matters too: a form without one is not saved with the form stack.
CAppGameForm::CAppGameForm() {
  setName("frmgame");
  for (AppBgObject& o : m_bgObjects) o.timer = Int32(vxRandom(150));
  m_starTimer = Int32(vxRandom(150));
}

CAppGameForm::~CAppGameForm() {
  delete m_board;
  m_board = nullptr;
}

// The links come first because the code below uses m_userForm without testing it. Nothing is built
// here: m_needToLevelUp leaves the first level to the first activation, and startNextLevel raises
// m_level before using it, so a start level of 4 is played as level 5. If a step fails, the
// destructor still frees whatever board exists.
VXStatus CAppGameForm::load(UInt16 formId, UInt32 userData) {
  const VXStatus linked = appLinkScreen(this, kSource, kLineNoApplication, kLineNoUserForm, &m_app, &m_userForm);
  if (linked < 0) return linked;

  const VXStatus status = CVXFForm::load(formId, userData);
  if (status < 0) return status;

  m_board = new (std::nothrow) CAppBoard(this);
  if (!m_board) return vxErrNoMemory;
  m_board->setHost(this);
  // Until the first level takes the game's own seed, and for a game parked
  // before it was kept with the game, the record's seed is the game's.
  m_startLevel = m_userForm->m_startLevel;
  m_seed = m_userForm->m_seed;
  m_board->init();
  if (m_userForm->m_gameType != appGameTutorial) m_level = m_startLevel;
  m_needToLevelUp = 1;
  return vxErrNone;
}

// One routine serves both directions, so a field added here is both stored and restored. The key
// strings are the saved format: a renamed key no longer finds the value in a game parked earlier,
// which then gets the default given here.
VXStatus CAppGameForm::serialise(VXDataNode* node) {
  if (!node) return vxErrNodeMissing;
  const bool reading = node->direction() == VXDataNode::kRead;
  char key[32];
  node->exchangeU32("m_score", &m_score, 0, kVersion);
  node->exchangeBool("m_penDown", &m_penDown, 0, kVersion);
  node->exchangeU16("m_level", &m_level, 0, kVersion);
  node->exchangeBool("m_gameOver", &m_gameOver, 0, kVersion);
  node->exchangeBool("m_needToLevelUp", &m_needToLevelUp, 0, kVersion);
  node->exchangeU32("m_moveCounter", &m_moveCounter, 0, kVersion);
  node->exchangeU8("m_movesPerRow", &m_movesPerRow, 5, kVersion);
  node->exchangeBool("m_timerRunning", &m_timerRunning, 0, kVersion);
  node->exchangeI32("m_rowTime", &m_rowTime, 0, kVersion);
  node->exchangeI32("m_timePerRow", &m_timePerRow, 500, kVersion);
  node->exchangeU8("m_tileCounter", &m_tileCounter, 0, kVersion);
  node->exchangeBool("m_needToShowTutForm", &m_needToShowTutForm, 0, kVersion);
  node->exchangeU16("m_curStringID", &m_curStringID, 0, kVersion);
  node->exchangeU16("m_oldStringID", &m_oldStringID, 0, kVersion);
  node->exchangeI16("m_curStringAlpha", &m_curStringAlpha, 0, kVersion);
  node->exchangeI16("m_oldStringAlpha", &m_oldStringAlpha, 0, kVersion);
  node->exchangeU8("m_stage", &m_stage, 0, kVersion);
  node->exchangeU16("m_curBackground", &m_curBackground, 2, kVersion);
  node->exchangeU16("m_oldBackground", &m_oldBackground, 2, kVersion);
  node->exchangeI16("m_curBGPos", &m_curBGPos, 0, kVersion);
  node->exchangeI16("m_newBGPos", &m_newBGPos, 0, kVersion);
  node->exchangeI16("m_starPosX", &m_starPosX, 0, kVersion);
  node->exchangeI16("m_starPosY", &m_starPosY, 0, kVersion);
  node->exchangeI16("m_starAlpha", &m_starAlpha, 0, kVersion);
  node->exchangeI32("m_starTimer", &m_starTimer, m_starTimer, kVersion);
  appExchangeRawI32(node, "m_starStage", &m_starStage);
  for (UInt32 i = 0; i < kBonusKinds; ++i) {
    std::snprintf(key, sizeof key, "m_bonusPercentages_%u", unsigned(i));
    node->exchangeU8(key, &m_bonusPercentages[i], 0, kVersion);
  }
  // A game parked without these keys keeps what the load took from the record.
  node->exchangeU8("m_startLevel", &m_startLevel, reading ? m_startLevel : kStartLevelUnset, kVersion);
  // Any 32-bit number can be a seed, so there is no spare value to pass as a default that never
  // matches, as is done for the start level. Writing therefore stores the seed directly, and
  // reading falls back on the seed that load took from the record.
  if (reading) {
    node->exchangeU32("m_seed", &m_seed, m_seed, kVersion);
  } else {
    node->writeValue("m_seed", 4, VXDataNode::kKindU32, &m_seed, kVersion);
  }
  VXStatus status = vxErrNone;
  if (m_board) status = m_board->serialiseChild(node, 0);
  if (reading) {
    // The repair runs before the mismatch case below, which copies m_startLevel into m_level and
    // so needs it in range, and before the background is loaded by its id.
    checkRestored();
    // A board that did not hold together was dropped: the game starts
    // afresh rather than playing on a board that does not match the screen.
    if (status == vxErrCheckMismatch) {
      // With m_level back at the start level and m_needToLevelUp set, the next activation builds a
      // new first level and, outside the tutorial, takes a new seed. Clearing the status lets the
      // restore count as a success.
      m_score = 0;
      m_gameOver = 0;
      m_level = m_userForm && m_userForm->m_gameType != appGameTutorial ? m_startLevel : 0;
      m_needToLevelUp = 1;
      status = vxErrNone;
    }
    if (m_graphics && !m_graphics->hasImage(m_curBackground)) m_graphics->loadImage(m_curBackground);
  }
  return status;
}

// Brings restored values back into the ranges the rest of the form relies on: backgrounds 2 to 5,
// at least one move per row, star stages 0 to 3 and alphas 0 to 255. A bad text alpha is set as if
// the fade had finished, with the current text full and the old one gone. A time per row outside
// 50 to 500 is taken from the level instead, for example 94 at level 3.
void CAppGameForm::checkRestored() {
  if (m_curBackground < 2 || m_curBackground > 5) m_curBackground = 2;
  if (m_oldBackground < 2 || m_oldBackground > 5) m_oldBackground = 2;
  if (m_movesPerRow == 0) m_movesPerRow = 1;
  // A row that takes no time would crumble the board away within frames.
  if (m_timePerRow < kShortestTimePerRow || m_timePerRow > kLongestTimePerRow)
    m_timePerRow = timePerRowForLevel(m_level);
  if (m_startLevel > kHighestStartLevel) m_startLevel = m_userForm ? m_userForm->m_startLevel : 0;
  if (m_starStage < 0 || m_starStage > 3) m_starStage = 0;
  if (m_curStringAlpha < 0 || m_curStringAlpha > 255) m_curStringAlpha = 255;
  if (m_oldStringAlpha < 0 || m_oldStringAlpha > 255) m_oldStringAlpha = 0;
  // Twinkles are not stored; they start again from their timers.
  for (AppBgObject& o : m_bgObjects) o.active = 0;
}

// --- the record

Int32 CAppGameForm::gameType() const { return m_userForm ? m_userForm->m_gameType : appGameStandard; }
// The seed and the start level come from this game's own copies and not from the record, whose
// values can change while the game is parked or running.
UInt32 CAppGameForm::seed() const { return m_seed; }
UInt16 CAppGameForm::startLevel() const { return m_startLevel; }
UInt8 CAppGameForm::trophy(UInt32 index) const { return m_userForm ? m_userForm->trophy(index) : 0; }
void CAppGameForm::setTrophy(UInt32 index, UInt8 value) {
  if (m_userForm) m_userForm->setTrophy(index, value);
}
UInt32 CAppGameForm::countBonus(UInt32 index) { return m_userForm ? m_userForm->countBonus(index) : 0; }
void CAppGameForm::raiseCombo(Int32 type, UInt32 moves) {
  if (m_userForm) m_userForm->raiseCombo(type, moves);
}
void CAppGameForm::countCake(Int32 type) {
  if (m_userForm) m_userForm->countCake(type);
}
const CAppValues* CAppGameForm::tuningValues() const { return m_app ? m_app->values() : nullptr; }

void CAppGameForm::playEffect(UInt16 soundID, UInt16 volume, UInt16 note) { playSound(soundID, volume, Int16(note)); }

void CAppGameForm::openMiniGame() {
  if (m_app) m_app->openScreen(CAppApplication::kMiniGameClass, kMiniGameFormId, 0);
}

// Null without a user form or for a game type that has no statistics, so callers test the result
// before counting.
AppStatsBlock* CAppGameForm::levelBlock() const {
  return m_userForm ? m_userForm->statsBlock(m_userForm->m_gameType, CAppUserForm::kLevelBlock) : nullptr;
}

// Adds the finished level's figures to the game's. startNextLevel calls it from the second level
// on and onGameOver calls it for the last level played.
void CAppGameForm::settleLevel() {
  if (!m_userForm) return;
  AppStatsBlock* level = levelBlock();
  if (level) level->settleInto(m_userForm->statsBlock(m_userForm->m_gameType, CAppUserForm::kGameBlock));
}

// Writes only over a 0, so repeated calls, such as those countTime makes frame after frame, leave
// a trophy that is already set as it is.
void CAppGameForm::award(UInt32 index) {
  if (m_userForm && m_userForm->trophy(index) == 0) m_userForm->setTrophy(index, 1);
}

// --- input

UInt8 CAppGameForm::angleToFacing(double a) {
  if (a < -158) return 6;
  if (a < -112) return 5;
  if (a < -67) return 4;
  if (a < -22) return 3;
  if (a < 22) return 2;
  if (a < 67) return 1;
  if (a < 112) return 0;
  if (a < 158) return 7;
  return 6;
}

// Measures from the middle of a box whose top left corner is cx, cy, with dy growing upwards
// although screen y grows downwards. For a 40 by 40 box at 100, 100 and a tap at 170, 70, dx is 50
// and dy is 100 - 70 + 20 = 50, which is 45 degrees and facing 1.
UInt8 CAppGameForm::facingFromCentre(Int16 x, Int16 y, Int16 cx, Int16 cy, Int16 w, Int16 h) {
  const Int16 dx = Int16(x - cx - Int16(UInt16(w) >> 1));
  const Int16 dy = Int16(cy - y + Int16(UInt16(h) >> 1));
  const double r = std::sqrt(double(dx) * dx + double(dy) * dy);
  double a = std::asin(double(dy) / r) * 180.0 / 3.14159265;
  // The arcsine covers only -90 to 90, so taps on the left are mirrored: dx -50 with dy 50 gives
  // 45, which becomes 135, and with dy -50 it gives -45, which becomes -135.
  if (dx < 0) a = dy < 0 ? -180.0 - a : 180.0 - a;
  return angleToFacing(a);
}

// The board's answer for the tapped spot wins; otherwise the tap is judged by its direction from
// the character. 8 means no direction and comes back only when there is no board or no character.
UInt8 CAppGameForm::touchToDirection(Int16 x, Int16 y) const {
  if (!m_board) return 8;
  const UInt8 neighbour = m_board->getMoveFromTap(x, y);
  if (neighbour != 8) return neighbour;
  const CAppTyler* tyler = m_board->m_tyler;
  if (!tyler) return 8;
  return facingFromCentre(x, y, tyler->m_posX, tyler->m_posY, blobWidth(CAppTyler::kStandBlob),
                          blobHeight(CAppTyler::kStandBlob));
}

Int16 CAppGameForm::onPen(const VXFPenEvent* event) {
  if (!event || !m_board) return vxfNotHandled;
  // Events strictly inside the pause gadget are left unhandled, so that they neither turn nor move
  // the character.
  if (getGadget(kPauseGadget)) {
    VXRect r = {};
    getGadgetRect(kPauseGadget, &r);
    if (event->x > r.topLeft.x && event->x < r.topLeft.x + r.extent.x && event->y > r.topLeft.y &&
        event->y < r.topLeft.y + r.extent.y)
      return vxfNotHandled;
  }
  if (m_app) m_app->m_fastFrameCount = 0;
  CAppTyler* tyler = m_board->m_tyler;
  const Int32 type = gameType();

  // Pressing only turns the character; the move is made on release, so the player can still change
  // direction by dragging. Moves and releases count only after a press seen here, which m_penDown
  // records.
  if (event->type == vxPenDown) {
    m_penDown = 1;
    if (tyler) tyler->faceDirection(touchToDirection(event->x, event->y));
    m_penMoveTime = 0;
    m_penTurnCount = 0;
    return vxfHandled;
  }
  if (event->type == vxPenMove && m_penDown) {
    const UInt8 facing = touchToDirection(event->x, event->y);
    if (type == appGameAutoMove) {
      m_autoMoveDirection = facing;
    } else if (type == appGameStandard && tyler) {
      // The direction is read before faceDirection changes it; read afterwards, it could not show
      // whether this event turned the character.
      const Int32 shown = tyler->m_direction;
      tyler->faceDirection(facing);
      m_penMoveTime += frameDelta();
      if (Int32(facing) != shown) {
        ++m_penTurnCount;
        // Scrubbing the pen round and round makes the character dizzy.
        if (m_penTurnCount >= 51 && m_penMoveTime > 500) {
          tyler->daze();
          m_penTurnCount = 0;
          m_penMoveTime = 0;
        }
      }
    } else if (tyler) {
      tyler->faceDirection(facing);
    }
    return vxfHandled;
  }
  if (event->type == vxPenUp && m_penDown) {
    m_penDown = 0;
    const UInt8 facing = touchToDirection(event->x, event->y);
    // 8 must be kept out, as it is no direction. Facings are converted by rotateDirectionLeft
    // before they reach moveCharacter, which expects the board's numbering; the automatic move
    // does the same.
    if (facing < 8) moveCharacter(CAppApplication::rotateDirectionLeft(facing));
    m_penMoveTime = 0;
    m_penTurnCount = 0;
    return vxfHandled;
  }
  return vxfNotHandled;
}

Int16 CAppGameForm::onKey(const VXFKeyEvent* event) {
  if (!event || !m_board) return vxfNotHandled;
  const UInt32 direction = CAppApplication::keyToDirection(event->key);
  const CAppTyler* tyler = m_board->m_tyler;
  // While the character is moving or has been hit on the head, a direction key is not used up here
  // and is reported as not handled.
  if (direction != 8 && tyler && tyler->m_state != appTylerMoving && tyler->m_state != appTylerHeadHit) {
    moveCharacter(direction);
    return vxfHandled;
  }
  if (event->key == 'P' || event->key == 'p') openPause();
  return vxfNotHandled;
}

// A move the board refuses costs nothing: no sound, no count and no crumbling. The timed game
// leaves before the crumbling part because updateTimedCrumble sets its pace. In a standard game at
// level 3 there are 11 grace moves and a row goes every 2 moves, so moves 1 to 11 are free, move
// 12 crumbles a row, and so does every second move after it.
void CAppGameForm::moveCharacter(UInt32 direction) {
  if (!m_board || !m_board->moveTyler(direction, true)) return;
  playSound(UInt16(kSoundHop + vxRandom(3)), 72);
  const Int32 type = gameType();
  // This comes before the timer test, so tutorial texts advance even while the timer is not
  // running.
  if (type == appGameTutorial) advanceTutorialText();
  if (!m_timerRunning) return;
  if (type == appGameStandard || type == appGameTimed) {
    ++m_moveCounter;
    if (AppStatsBlock* block = levelBlock()) ++block->stepsMade;
  }
  if (type != appGameStandard && type != appGameAutoMove) return;
  if (m_graceMoves != 0) {
    --m_graceMoves;
    return;
  }
  // This branch skips the modulo test, so crumbleRow below runs too, whatever the move counter
  // says.
  if (m_level > 15 && Int32(m_board->m_curTopRow) - Int32(m_board->m_bottomRow) > 9) {
    // Far behind on a fast level: the whole bottom row goes at once.
    m_board->startRowCrumble(true);
  } else if (m_moveCounter % (m_movesPerRow ? m_movesPerRow : 1) != 0) {
    return;
  }
  crumbleRow(false);
}

void CAppGameForm::crumbleRow(bool allAtOnce) {
  if (!m_board) return;
  m_board->startRowCrumble(allAtOnce);
  // The sound fades with the distance to the character: 3 rows give 55 - 15 = 40. From 12 rows on
  // the result is negative and wraps in the UInt16; playSound casts it back and plays it at 0.
  playSound(kSoundRowCrumbles, UInt16(55 - 5 * Int32(m_board->getTylerRowsAboveBottom())));
}

Int16 CAppGameForm::onFormEvent(const VXFFormEvent* event) {
  if (!event) return vxfHandled;
  switch (event->type) {
    case vxfFormLoaded:
      if (m_graphics)
        for (UInt16 set : kGameSets) m_graphics->loadBlobSet(set, 0, 0);
      break;
    case vxfFormRemoved:
      if (m_graphics) {
        for (UInt16 set : kGameSets) m_graphics->releaseBlobSet(set);
        // Only the current background needs releasing, because startNextLevel releases the
        // previous one whenever it changes.
        m_graphics->releaseImage(m_curBackground);
      }
      break;
    case vxfFormActivated:
      // The background is loaded before a level starts, since startNextLevel releases the current
      // one as it moves to the next.
      loadBackground();
      if (m_needToLevelUp) {
        // Cleared before the call, so that a later activation, for instance when a popup closes,
        // does not start yet another level.
        m_needToLevelUp = 0;
        startNextLevel();
      }
      if (m_graphics) m_graphics->markAllDirty();
      break;
    case vxfFormAfterRestore:
      openPause();
      break;
    default:
      break;
  }
  return vxfHandled;
}

void CAppGameForm::loadBackground() {
  // The test avoids loading an image that is already there, as this runs on each activation.
  if (m_graphics && !m_graphics->hasImage(m_curBackground)) m_graphics->loadImage(m_curBackground);
}

// --- the frame

Int32 CAppGameForm::frameDelta() const {
  // Time in hundredths of a second, at most 20, so a long stall counts as a fifth of a second and
  // cannot crumble several rows at once. Without an application or metrics it is 0 and time stands
  // still.
  return m_app && m_app->m_metrics ? Int32(m_app->m_metrics->clampValue(0, 20)) : 0;
}

// Does nothing while the form is not active, so the board and the clocks stand still under a
// popup. The tutorial page is opened from here because startNextLevel only sets a flag for it.
Int16 CAppGameForm::onUpdate() {
  if (!isActive() || !m_board) return vxfNotHandled;
  if (m_needToShowTutForm) {
    m_needToShowTutForm = 0;
    if (m_app) m_app->openScreen(CAppApplication::kTutorialClass, kTutorialFormId, 0);
  }
  const Int32 dt = frameDelta();
  m_board->update();
  // The board may have ended the game or opened a screen over this one.
  if (m_closing) return vxfNotHandled;

  const Int32 type = gameType();
  if (type == appGameTimed && m_timerRunning) updateTimedCrumble(dt);
  if (type == appGameTutorial && m_curStringAlpha <= 254) {
    updateTutorialFade(dt);
  } else if (type == appGameStandard || type == appGameTimed) {
    countTime(dt);
  }

  // Backgrounds 2 and 3 have twinkles and 4 has the shooting star; 5 has no moving effect.
  if (m_curBackground == 2 || m_curBackground == 3) {
    updateTwinkles(dt);
  } else if (m_curBackground == 4) {
    updateShootingStar(dt);
  }
  if (m_curBGPos != m_newBGPos) scrollBackground(dt);

  if (type == appGameAutoMove && m_board->m_tyler) {
    if (m_board->m_tyler->m_state != appTylerHeadHit) {
      m_autoMoveTime += UInt32(dt);
      if (m_autoMoveTime > m_autoMovePeriod - 1) {
        moveCharacter(CAppApplication::rotateDirectionLeft(m_autoMoveDirection));
        m_autoMoveTime = 0;
      }
    } else {
      // Holding the count at 0 makes the next automatic step wait until the head hit is over and a
      // full period has passed.
      m_autoMoveTime = 0;
    }
  }
  return vxfNotHandled;
}

// Works in steps of a seventh of the time per row: seven steps take one tile each and the eighth
// crumbles the row all at once. At level 1 the time is 98, so a step needs at least 14 hundredths.
// Any excess is dropped when m_rowTime returns to 0, so a step can last up to a frame longer.
void CAppGameForm::updateTimedCrumble(Int32 dt) {
  m_rowTime += dt;
  if (m_rowTime >= m_timePerRow / 7) {
    if (m_tileCounter < 7) {
      m_board->crumbleNextTile();
      ++m_tileCounter;
    } else {
      crumbleRow(true);
      m_tileCounter = 0;
    }
    m_rowTime = 0;
  }
  keepFast();
}

// Cross-fades the old text into the new one at 3 alpha units per hundredth, so a full fade takes
// 85 hundredths, a little under a second. Once the current alpha reaches 255, onUpdate stops
// calling this. Only the message box area is marked for redrawing.
void CAppGameForm::updateTutorialFade(Int32 dt) {
  m_curStringAlpha = Int16(m_curStringAlpha + 3 * dt);
  m_oldStringAlpha = Int16(m_oldStringAlpha - 3 * dt);
  if (m_curStringAlpha > 255) {
    m_curStringAlpha = 255;
    m_oldStringAlpha = 0;
  }
  if (m_oldStringAlpha < 0) m_oldStringAlpha = 0;
  if (m_graphics)
    m_graphics->markRectDirty(Int16(m_formRect.topLeft.x + vxfLayoutValue(appLayoutMessageBoxX)),
                              Int16(m_formRect.topLeft.y + vxfLayoutValue(appLayoutMessageBoxY)),
                              Int16(vxfLayoutValue(appLayoutMessageBoxWidth) + blobWidth(200)),
                              vxfLayoutValue(appLayoutMessageBoxHeight));
  keepFast();
}

void CAppGameForm::countTime(Int32 dt) {
  AppStatsBlock* level = levelBlock();
  if (!level) return;
  level->timePlayed += UInt32(dt);
  if (gameType() != appGameTimed) return;
  // m_userForm needs no test here, since levelBlock returned a block only because it exists.
  const AppStatsBlock* game = m_userForm->statsBlock(appGameTimed, CAppUserForm::kGameBlock);
  const AppStatsBlock* all = m_userForm->statsBlock(appGameTimed, CAppUserForm::kAllGamesBlock);
  // The running level is not yet settled into the game's block, so its time is added. Times are
  // hundredths: trophy 8 needs 300 seconds in one game, and trophy 9 needs 16200 seconds, or four
  // and a half hours, over all games.
  const UInt32 seconds = (level->timePlayed + (game ? game->timePlayed : 0)) / 100;
  if (seconds >= 300) award(8);
  if (seconds + (all ? all->timePlayed / 100 : 0) >= 16200) award(9);
}

// --- levels

UInt8 CAppGameForm::getRowsForLevel(UInt16 n) const {
  // The row count climbs in jumps: 17 up to level 4, 22 to 26 for levels 5 to 9, 37 to 45 for
  // levels 10 to 14, and 62 from there on.
  if (gameType() == appGameTutorial) return 14;
  if (n < 5) return 17;
  if (n < 10) return UInt8(n + 17);
  if (n < 15) return UInt8(2 * n + 17);
  return 62;
}

// Shifts weight from the first kinds to later ones as levels rise. At 7 the integer divisions give
// 21, 16, 20, 14, 19, 8 and 2, which add up to 100. In the second formula rounding can cost a
// point: at 22 the sum is 99.
void CAppGameForm::setBonusPercentages(UInt16 level) {
  const Int32 L = level;
  if (L <= 14) {
    const Int32 w[kBonusKinds] = {30 - 20 * L / 15, 20 - 10 * L / 15, 20, 10 + 10 * L / 15, 10 + 20 * L / 15,
                                  8, 2, 0, 0, 0};
    for (UInt32 i = 0; i < kBonusKinds; ++i) m_bonusPercentages[i] = UInt8(w[i]);
  } else {
    const Int32 k = L - 15;
    const Int32 w[kBonusKinds] = {10 - 5 * k / 15, 10, 20, 20, 30, 8 + 2 * k / 15, 2 + 3 * k / 15, 0, 0, 0};
    for (UInt32 i = 0; i < kBonusKinds; ++i) m_bonusPercentages[i] = UInt8(w[i]);
  }
}

Int32 CAppGameForm::timePerRowForLevel(UInt16 n) { return n < 15 ? kTimePerRow[n] : kShortestTimePerRow; }

void CAppGameForm::playSong(UInt16 song, UInt16 priority) {
  if (!m_app || !m_app->m_audio) return;
  CVXFAudioManager* audio = m_app->m_audio;
  // Returning when the song is already current lets it play on across levels instead of starting
  // again.
  if (audio->isMusicMuted() || m_app->currentSong() == song) return;
  audio->playEffectOnVoice(song, kMusicVoice, kPanCentre, 0, Int16(audio->getMusicVolume()), priority, 1);
  m_app->setCurrentSong(song);
}

void CAppGameForm::playJingle(UInt16 id) {
  if (!m_app || !m_app->m_audio) return;
  CVXFAudioManager* audio = m_app->m_audio;
  audio->playEffectOnVoice(id, kJingleVoice, kPanCentre, 0, Int16(audio->getMusicVolume()), 30, 0);
}

void CAppGameForm::startNextLevel() {
  if (!m_board) return;
  const Int32 type = gameType();
  playSong(type == appGameTimed ? kSongTimed : kSongStandard, 256);
  // m_level has not been raised yet, so the first level of a game started at 0 uses the weights
  // for 0: 30, 20, 20, 10, 10, 8 and 2.
  setBonusPercentages(m_level);
  // A new game draws its levels from a seed of its own, so that no two games
  // begin alike; a resumed game has long since taken its seed. The
  // tutorial's levels are fixed and leave the record's seed to the next game.
  if (m_userForm && type != appGameTutorial && m_level == m_startLevel) m_seed = m_userForm->takeGameSeed();
  ++m_level;
  const UInt16 n = m_level;
  m_board->startLevel(getRowsForLevel(n), n);
  if (type == appGameAutoMove) m_autoMoveTime = n < 40 ? UInt32(40 - n) : 0;

  m_oldBackground = m_curBackground;
  // Every level shows a different sky from the one before.
  for (UInt32 tries = 0; tries < 64 && m_curBackground == m_oldBackground; ++tries)
    m_curBackground = UInt16(2 + vxRandom(4));
  // Reached only if 64 draws all gave the old sky; the next number is taken, with 5 going round to
  // 2, so the sky is sure to differ.
  if (m_curBackground == m_oldBackground) m_curBackground = UInt16(m_oldBackground == 5 ? 2 : m_oldBackground + 1);
  if (m_graphics) {
    m_graphics->releaseImage(m_oldBackground);
    m_graphics->loadImage(m_curBackground);
  }
  m_curBGPos = 0;
  m_newBGPos = 0;

  if (type == appGameTutorial) {
    m_moveCounter = 0;
    m_movesPerRow = 255;
    if (n == 1) m_needToShowTutForm = 1;
    // The bounds protect the table, which has seven entries: level 1 reads entry 0 and level 7 the
    // last.
    if (n >= 1 && n <= 7) showTutorialText(kTutorialLevelTexts[n - 1]);
  }
  if (type == appGameStandard || type == appGameTimed || type == appGameAutoMove) {
    if (n < 15) {
      if (type == appGameTimed) {
        m_movesPerRow = UInt8(4 - Int32(n) < 1 ? 1 : 4 - Int32(n));
        m_timePerRow = timePerRowForLevel(n);
      } else {
        // Three moves per row at level 1, two at levels 2 to 5, and one from level 6.
        m_movesPerRow = n < 2 ? 3 : n < 6 ? 2 : 1;
      }
    } else {
      m_movesPerRow = 1;
      m_timePerRow = timePerRowForLevel(n);
    }
    // Moves that crumble nothing at the start of a level: 9 at level 1, 23 at level 15.
    m_graceMoves = UInt8(n + 8);
    m_moveCounter = 0;
    m_rowTime = 0;
    m_tileCounter = 0;
    // The first level played has no finished level before it. With a start level of 4, level 5
    // gives a difference of 1 and settles nothing, while level 6 gives 2 and settles level 5.
    if (Int32(n) - Int32(startLevel()) > 1) settleLevel();
  }
  if (m_graphics) m_graphics->markAllDirty();
}

// Stopping the timer first keeps further moves from being counted or crumbling rows. Standard and
// automatic games open the level-up screen, the timed game collapses the board at once, and the
// tutorial does so until level 7, its last, which earns trophy 12 and ends the game.
void CAppGameForm::onLevelComplete() {
  m_timerRunning = 0;
  const Int32 type = gameType();
  if (type == appGameStandard || type == appGameAutoMove) {
    if (m_app && m_app->openScreen(CAppApplication::kLevelUpClass, kLevelUpFormId, 0) >= 0) {
      CVXFFormHandler* handler = m_app->formHandler();
      if (auto* levelUp = dynamic_cast<CAppLevelUpForm*>(handler->topForm())) levelUp->startLevelUp();
    }
    playJingle(kJingleLevelUp);
  } else if (type == appGameTimed) {
    if (m_board) m_board->startCollapse();
  } else if (type == appGameTutorial) {
    if (m_level > 6) {
      award(12);
      ++m_level;
      if (m_board) m_board->setGameOver();
    } else if (m_board) {
      m_board->startCollapse();
    }
  }
  playSound(UInt16(kSoundLevelDone + vxRandom(3)), 100);
  // This changes the seed in the record, not m_seed, so the running game keeps its own.
  if (m_userForm) ++m_userForm->m_seed;
}

void CAppGameForm::onGameOver() {
  // The board asks on every frame until a screen covers this one.
  if (m_gameOver) return;
  m_gameOver = 1;
  const Int32 type = gameType();
  if (type == appGameTutorial) {
    // The tutorial ends on its last page, which leads on from there.
    if (m_app) m_app->openScreen(CAppApplication::kTutorialClass, kTutorialFormId, 0);
    return;
  }
  // Settled before the game-over screen opens, so the game's block already includes the last level
  // by then.
  settleLevel();
  if ((type == appGameStandard || type == appGameAutoMove) && m_userForm) {
    // The levels finished in this game, counted from where it started; a
    // game lost on its first level finished none.
    const Int32 finished = Int32(m_level) - Int32(m_startLevel) - 1;
    if (finished > 0) m_userForm->m_strategyLevels += UInt32(finished);
    if (m_userForm->m_strategyLevels > 149) award(6);
  }
  if (m_app && m_app->openScreen(CAppApplication::kLevelUpClass, kGameOverFormId, 0) >= 0) {
    if (auto* gameOver = dynamic_cast<CAppLevelUpForm*>(m_app->formHandler()->topForm())) gameOver->startGameOver();
  }
  playJingle(kJingleGameOver);
}

void CAppGameForm::addScore(UInt32 points) {
  // The marked strip is one form width wide and ends at the score's right edge, so it covers a
  // number of any length that grows to the left.
  if (m_graphics)
    m_graphics->markRectDirty(Int16(m_formRect.topLeft.x + vxfLayoutValue(appLayoutScoreRight) - m_formRect.extent.x),
                              Int16(m_formRect.topLeft.y + vxfLayoutValue(appLayoutScoreTop)), m_formRect.extent.x,
                              Int16(blobHeight(0)));
  m_score += points;
  const Int32 type = gameType();
  // The shown score grows in any game type, but only standard and timed games add the points to
  // the statistics.
  if (type == appGameStandard || type == appGameTimed) {
    if (AppStatsBlock* block = levelBlock()) block->points += points;
  }
}

// --- helpers

void CAppGameForm::playSound(UInt16 id, UInt16 volume, Int16 note) {
  // A volume computed below 0 (a crumble far below the character) is silent.
  const Int16 v = Int16(volume) < 0 ? 0 : Int16(volume);
  if (m_app && m_app->m_audio) m_app->m_audio->playEffect(id, kPanCentre, note, v, 30, 0, nullptr);
}

void CAppGameForm::keepFast() {
  if (m_app) m_app->m_fastFrameCount = 0;
}

// Both sizes are 0 without graphics, so callers can use them in sums without a test.
Int16 CAppGameForm::blobWidth(UInt16 id) const { return m_graphics ? m_graphics->getBlobWidth(id) : 0; }
Int16 CAppGameForm::blobHeight(UInt16 id) const { return m_graphics ? m_graphics->getBlobHeight(id) : 0; }
