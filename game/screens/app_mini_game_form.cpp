/*
 * Runs a one-move bonus board on top of the main game. load links the application and the player,
 * builds the board and gives it this form as host; from then on the board calls back here for
 * scores, trophies, sounds and the result. Pen and key input share two gates: the teaching text
 * holds back moves while m_displayTutorial is set, and m_madeTap blocks them once one has been
 * accepted. onUpdate drives the board and the text's timer. The first onMiniGameResult sets
 * m_closing, after which further reports are ignored.
 */
#include "game/screens/app_mini_game_form.h"

#include <new>

#include "KOR/vx_data_node.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_audio_manager.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_resource_manager.h"
#include "game/app_application.h"
#include "game/app_layout_table.h"
#include "game/app_stats_block.h"
#include "game/app_user_form.h"
#include "game/board/app_game_type.h"
#include "game/board/app_mini_board.h"
#include "game/board/app_tyler.h"
#include "game/screens/app_game_form.h"
#include "game/screens/app_screen_parts.h"

namespace {

const char kSource[] = "app_form_minigame";
const Int32 kLineNoApplication = 39;
const Int32 kLineNoUserForm = 40;
const UInt16 kVersion = 0;

enum : UInt16 {
  kBackgroundImage = 1,
  kSongStandard = 4001,
  kSongTimed = 4002,
  kSongMiniGame = 4003,
  kSoundStart = 4023,
  kTeachingText = 2754,
  kTextFont = 809,
};

const Int32 kMusicVoice = 4;
const UInt8 kPanCentre = 8;
// Both are compared with m_tutorialTimer: below 100 a tap or key cannot dismiss the teaching text,
// and at 500 it goes by itself.
const Int32 kTutorialShown = 500;
const Int32 kTutorialLocked = 100;
const UInt16 kTextLength = 100;

}  // namespace

CAppMiniGameForm::CAppMiniGameForm() { setName("minigame"); }

CAppMiniGameForm::~CAppMiniGameForm() {
  // The form owns the board that load allocates.
  delete m_board;
  m_board = nullptr;
}

// Five cakes make a step, and the signed division keeps 0 in the first one: 0 gives -1 / 5 + 1 =
// 1, 5 gives 1, 6 gives 2, 16 gives 4, and 21 would give 5 but is capped. In unsigned arithmetic 0
// - 1 would wrap to a huge number and end up at 4.
UInt32 CAppMiniGameForm::difficultyForCakes(UInt32 cakes) {
  const Int32 d = (Int32(cakes) - 1) / 5 + 1;
  return UInt32(d > 4 ? 4 : d);
}

VXStatus CAppMiniGameForm::load(UInt16 formId, UInt32 userData) {
  // The links come first because gameType and the cake count below read m_userForm.
  const VXStatus linked = appLinkScreen(this, kSource, kLineNoApplication, kLineNoUserForm, &m_app, &m_userForm);
  if (linked < 0) return linked;
  const VXStatus status = CVXFForm::load(formId, userData);
  if (status < 0) return status;

  m_board = new (std::nothrow) CAppMiniBoard(this);
  if (!m_board) return vxErrNoMemory;
  // The host is in place before init and generate, so a call back made from them finds this form.
  m_board->setHost(this);
  m_board->init();
  UInt32 difficulty = 1;
  // The tutorial stays at difficulty 1 whatever the cake count, and only it shows the teaching
  // text.
  if (gameType() == appGameTutorial) {
    m_displayTutorial = 1;
    m_tutorialTimer = 0;
  } else {
    const AppStatsBlock* game = m_userForm->statsBlock(gameType(), CAppUserForm::kGameBlock);
    difficulty = difficultyForCakes(game ? game->cakes : 0);
  }
  m_board->generate(difficulty);

  playSong(kSongMiniGame);
  if (m_app->m_audio) m_app->m_audio->playEffect(kSoundStart, kPanCentre, 0, 256, 30, 0, nullptr);
  return vxErrNone;
}

VXStatus CAppMiniGameForm::serialise(VXDataNode* node) {
  if (!node) return vxErrNodeMissing;
  node->exchangeBool("m_penDown", &m_penDown, 0, kVersion);
  node->exchangeBool("m_madeTap", &m_madeTap, 0, kVersion);
  node->exchangeI32("m_tutorialTimer", &m_tutorialTimer, 0, kVersion);
  node->exchangeBool("m_displayTutorial", &m_displayTutorial, 0, kVersion);
  // The board is stored as a child of this node, and is left out when load has not built one.
  if (m_board) return m_board->serialiseChild(node, 0);
  return vxErrNone;
}

Int32 CAppMiniGameForm::gameType() const { return m_userForm ? m_userForm->m_gameType : appGameStandard; }

// Null when the main game is not open or the form under that id is of another class, so callers
// test the result.
CAppGameForm* CAppMiniGameForm::gameForm() const {
  CVXFFormHandler* handler = m_app ? m_app->formHandler() : nullptr;
  return handler ? dynamic_cast<CAppGameForm*>(handler->findForm(CAppGameForm::kFormId)) : nullptr;
}

// --- the mini board's questions

void CAppMiniGameForm::addScore(UInt32 points) {
  if (CAppGameForm* game = gameForm()) game->addScore(points);
}

// Without a user form trophies read as 0 and writes to them are dropped.
UInt8 CAppMiniGameForm::trophy(UInt32 index) const { return m_userForm ? m_userForm->trophy(index) : 0; }

void CAppMiniGameForm::setTrophy(UInt32 index, UInt8 value) {
  if (m_userForm) m_userForm->setTrophy(index, value);
}

// The values are narrowed on the way: pan keeps its low 8 bits (264 becomes 8), and a note or
// volume above 32767 turns negative.
void CAppMiniGameForm::playEffect(UInt16 soundID, UInt16 pan, UInt16 note, UInt16 volume, UInt16 priority) {
  if (m_app && m_app->m_audio)
    m_app->m_audio->playEffect(soundID, UInt8(pan), Int16(note), Int16(volume), priority, 0, nullptr);
}

void CAppMiniGameForm::onMiniGameResult(bool won) {
  // The board reports on every frame until this screen is gone.
  if (m_closing) return;
  const Int32 type = gameType();
  if (type != appGameTutorial && m_userForm) {
    // Cakes are counted into the game block as they are found ("after
    // finding 15 cakes" in the game), and the difficulty reads them there too.
    const AppStatsBlock* game = m_userForm->statsBlock(type, CAppUserForm::kGameBlock);
    // Trophy 2 is for a win and also needs at least 15 cakes; trophy 3 is for a loss at any count.
    // One that is already non-zero is left as it is.
    const UInt32 trophyIndex = won ? 2 : 3;
    if ((!won || (game && game->cakes > 14)) && m_userForm->trophy(trophyIndex) == 0)
      m_userForm->setTrophy(trophyIndex, 1);
  }
  invalidate();
  m_closing = 1;
  if (type == appGameStandard || type == appGameTutorial) {
    playSong(kSongStandard);
  } else if (type == appGameTimed) {
    // playSong changes the current song only when it starts one, so comparing before and after
    // tells whether the music came back. With music muted, or song 4002 already current, the next
    // row is not delayed.
    const UInt16 before = m_app ? m_app->currentSong() : UInt16(kSongTimed);
    playSong(kSongTimed);
    // The timed game's music coming back also gives the player a moment.
    if (m_app && before != m_app->currentSong()) {
      if (CAppGameForm* game = gameForm()) game->delayNextRow();
    }
  }
}

void CAppMiniGameForm::playSong(UInt16 song) {
  if (!m_app || !m_app->m_audio) return;
  CVXFAudioManager* audio = m_app->m_audio;
  // A request made while muted is not recorded as the current song, so the same song can still
  // start on a later call.
  if (audio->isMusicMuted() || m_app->currentSong() == song) return;
  audio->playEffectOnVoice(song, kMusicVoice, kPanCentre, 0, Int16(audio->getMusicVolume()), 30, 1);
  m_app->setCurrentSong(song);
}

// --- input

UInt8 CAppMiniGameForm::touchToDirection(Int16 x, Int16 y) const {
  // 8 stands for no direction. The board's own answer wins; only when it has none is the direction
  // taken from where the point lies relative to the character's standing picture.
  if (!m_board) return 8;
  const UInt8 neighbour = m_board->getMoveFromTap(x, y);
  if (neighbour != 8) return neighbour;
  const CAppTyler* tyler = m_board->m_tyler;
  if (!tyler || !m_graphics) return 8;
  return CAppGameForm::facingFromCentre(x, y, tyler->m_posX, tyler->m_posY,
                                        m_graphics->getBlobWidth(CAppTyler::kStandBlob),
                                        m_graphics->getBlobHeight(CAppTyler::kStandBlob));
}

void CAppMiniGameForm::dismissTutorial() {
  if (m_graphics)
    m_graphics->markRectDirty(vxfLayoutValue(appLayoutMiniTextX), vxfLayoutValue(appLayoutMiniTextY),
                              vxfLayoutValue(appLayoutMessageBoxWidth), vxfLayoutValue(appLayoutMessageBoxHeight));
  m_displayTutorial = 0;
  m_tutorialTimer = 0;
}

Int16 CAppMiniGameForm::onPen(const VXFPenEvent* event) {
  if (!event || !m_board) return vxfNotHandled;
  // Events strictly inside the pause button are left unhandled before the other tests, so the
  // teaching text and a finished move do not swallow them. A point exactly on the edge counts as
  // outside.
  if (getGadget(kPauseGadget)) {
    VXRect r = {};
    getGadgetRect(kPauseGadget, &r);
    if (event->x > r.topLeft.x && event->x < r.topLeft.x + r.extent.x && event->y > r.topLeft.y &&
        event->y < r.topLeft.y + r.extent.y)
      return vxfNotHandled;
  }
  if (m_displayTutorial) {
    if (m_tutorialTimer >= kTutorialLocked && event->type == vxPenUp) dismissTutorial();
    // A press begun under the teaching text is forgotten, so its release after the text has timed
    // out cannot make the move.
    m_penDown = 0;
    return vxfHandled;
  }
  if (m_madeTap) return vxfNotHandled;
  CAppTyler* tyler = m_board->m_tyler;
  // Pressing and dragging only turn the character; the release makes the move.
  if (event->type == vxPenDown) {
    m_penDown = 1;
    if (tyler) tyler->faceDirection(touchToDirection(event->x, event->y));
    return vxfHandled;
  }
  if (event->type == vxPenMove && m_penDown) {
    if (tyler) tyler->faceDirection(touchToDirection(event->x, event->y));
    return vxfHandled;
  }
  if (event->type == vxPenUp && m_penDown) {
    m_penDown = 0;
    const UInt8 facing = touchToDirection(event->x, event->y);
    // Only an accepted move uses up the single turn: when moveTyler refuses, m_madeTap stays 0 and
    // the player can try again.
    if (facing < 8) m_madeTap = m_board->moveTyler(CAppApplication::rotateDirectionLeft(facing), true) ? 1 : 0;
    return vxfHandled;
  }
  return vxfNotHandled;
}

Int16 CAppMiniGameForm::onKey(const VXFKeyEvent* event) {
  if (!event || !m_board) return vxfNotHandled;
  if (m_displayTutorial) {
    // The key is consumed whether or not the text may go yet, so the one that dismisses it does
    // not also move the character.
    if (m_tutorialTimer >= kTutorialLocked) dismissTutorial();
    return vxfHandled;
  }
  if (m_madeTap) return vxfNotHandled;
  if (m_board->handleKey(event)) {
    m_madeTap = 1;
    return vxfHandled;
  }
  return vxfNotHandled;
}

Int16 CAppMiniGameForm::onFormEvent(const VXFFormEvent* event) {
  if (!event || !m_graphics) return vxfHandled;
  // Loading and releasing the picture are paired on these two events, so image 1 is held while the
  // form is open.
  if (event->type == vxfFormLoaded) {
    m_graphics->loadImage(kBackgroundImage);
  } else if (event->type == vxfFormRemoved) {
    m_graphics->releaseImage(kBackgroundImage);
  } else if (event->type == vxfFormBeforeRestore) {
    // The game screen below came back first and opened its pause popup;
    // this screen opens the one the player meets, so that one goes.
    closePause(m_app ? m_app->formHandler() : nullptr);
  } else if (event->type == vxfFormAfterRestore) {
    openPause();
  }
  return vxfHandled;
}

// --- the frame

Int16 CAppMiniGameForm::onUpdate() {
  // While the form is inactive neither the board nor the tutorial timer moves on.
  if (!isActive() || !m_board || !m_app) return vxfNotHandled;
  m_board->update();
  if (m_displayTutorial) {
    if (m_tutorialTimer < kTutorialShown && m_app->m_metrics) m_tutorialTimer += Int32(m_app->m_metrics->m_frameDelta);
    if (m_tutorialTimer >= kTutorialShown) dismissTutorial();
  }
  return vxfNotHandled;
}

Int16 CAppMiniGameForm::drawBackground() {
  if (!m_graphics) return vxfHandled;
  const Int16 w = m_graphics->getImageWidth(kBackgroundImage);
  const Int16 h = m_graphics->getImageHeight(kBackgroundImage);
  if (m_graphics->isRectDirty(0, 0, w, h)) m_graphics->drawImage(kBackgroundImage, 0, 0, w, h, 0, 0, 256);
  return vxfHandled;
}

Int16 CAppMiniGameForm::drawForeground() {
  if (!m_graphics) return vxfHandled;
  if (m_board) m_board->draw();
  if (m_displayTutorial && m_resourceManager) {
    // The extra byte leaves room for the terminator after 100 characters.
    char text[kTextLength + 1] = {};
    m_resourceManager->copyString(kTeachingText, text, sizeof text);
    m_graphics->drawTextBlock(text, vxfLayoutValue(appLayoutMessageTextX), vxfLayoutValue(appLayoutMessageTextY),
                              vxfLayoutValue(appLayoutMessageTextWidth), vxfLayoutValue(appLayoutMessageTextHeight),
                              1, kTextFont, 255);
  }
  // The pause button stays in front of the board.
  if (m_gadgetHandler) m_gadgetHandler->render(255);
  return vxfHandled;
}
