/*
 * Runs the animated main menu as a state machine advanced by onUpdate: a white flash, the logo,
 * panel and figure sliding in, a strip of pictures fading in, then the buttons one at a time until
 * it idles. Choosing another screen only records m_target and starts the way out; once the strip
 * has faded and the logo and figure are gone, openTarget opens the screen and hands it the
 * background position. If that fails, resumeMenu brings the menu in again. The drawing methods
 * only read the positions and alphas that the update methods set.
 */
#include "game/screens/app_title_form.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "KOR/vx_data_node.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_random.h"
#include "VXF/gadgets/vxf_gadget.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_audio_manager.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_system.h"
#include "VXF/vxf_ui.h"
#include "game/app_application.h"
#include "game/app_layout_table.h"
#include "game/app_user_form.h"
#include "game/board/app_game_type.h"
#include "game/screens/app_about_form.h"
#include "game/screens/app_alert_form.h"
#include "game/screens/app_fade_form.h"
#include "game/screens/app_leaderboard_form.h"
#include "game/screens/app_screen_parts.h"
#include "game/screens/app_sound_settings_form.h"
#include "game/screens/app_trophy_room_form.h"

namespace {

const char kSource[] = "app_form_title";
const Int32 kLineNoApplication = 93;
const Int32 kLineNoUserForm = 94;

enum : UInt16 {
  kButtonStandard = 1001,
  kButtonTimed = 1002,
  kButtonSound = 1003,
  kButtonWebLink = 1004,
  kButtonTutorial = 1005,
  kButtonQuit = 1208,
  kButtonTrophies = 1401,
  kButtonAbout = 1402,
  kButtonLeaderboard = 1404,
  kButtonStatistics = 1410,
};

// These serve both as transition targets and as the form ids to open, except kTargetStatistics,
// which openTarget turns into the trophy room's id.
enum : UInt16 {
  kTargetGame = 1010,
  kTargetSoundSettings = 1040,
  kTargetAbout = 1100,
  kTargetTrophyRoom = 1400,
  kTargetLeaderboard = 1405,
  kTargetStatistics = 1411,
  kUserFormId = 1190,
};

enum : UInt16 {
  kCommandAbout = 1015,
  kCommandQuit = 1016,
};

// Some entries begin a run: drawStrip adds its index to kBlobStrip, and animateFigure adds a
// random offset to kBlobLookFirst and kBlobBlinkOpen. The ids that follow these belong to the same
// run.
enum : UInt16 {
  kBlobLook = 952,
  kBlobLookFirst = 953,
  kBlobPanel = 959,
  kBlobStrip = 960,
  kBlobTrophiesButton = 969,
  kBlobLogo = 973,
  kBlobFigure = 974,
  kBlobBlinkOpen = 975,
  kBlobBlinkClosed = 977,
  kBlobPanelDecoration = 992,
  kBackgroundImage = 0,
};

const UInt16 kTitleSets[] = {17, 18, 19};

const UInt16 kTitleSong = 4000;
const UInt16 kSoundButtonAppears = 4010;
const UInt16 kSoundButtonClick = 4011;
const Int32 kMusicVoice = 4;
const UInt8 kPanCentre = 8;

// The buttons that play their sound as they appear, the first five.
const UInt8 kSoundedButtons = 5;
// This and the next constant are positions in m_buttonIds, not gadget ids, so they must change
// along with the order of that array.
const UInt8 kTutorialButtonIndex = 3;
const UInt8 kFirstGameButtonIndex = 2;

// Screen classes the title opens that the application does not name.
const char kLeaderboardClass[] = "frmlboard";
const char kTrophyRoomClass[] = "frmtrophy";

// The web page of the "more games" button: its host is the setting
// "webLinkHost" of the application's settings group, empty by default.
const char kWebLinkHostKey[] = "webLinkHost";
const char kWebLinkPath[] = "/getmore?plat=touchpad&pk=quibbix";
const UInt32 kHostSize = 128;

// The colon lets a port through. A slash, a space, "@" or "%" is not in the set, so makeWebLink
// refuses a host that contains one.
bool isHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == ':';
}

// The configured host of the web link, empty when none is set.
void readWebLinkHost(char* host, UInt32 size) {
  // Ended before anything can fail, so a missing data node leaves an empty host and not
  // uninitialised bytes.
  host[0] = 0;
  std::unique_ptr<VXDataNode> node(getAppDataNode());
  if (!node) return;
  node->setDirection(VXDataNode::kRead);
  node->exchangeText(kWebLinkHostKey, host, size, "", 0);
}

bool hasWebLink() {
  char host[kHostSize];
  readWebLinkHost(host, sizeof host);
  char url[kHostSize + sizeof kWebLinkPath + 8];
  return CAppTitleForm::makeWebLink(host, url, sizeof url);
}

}  // namespace

CAppTitleForm::CAppTitleForm() { setName("frmtitle"); }

CAppTitleForm::~CAppTitleForm() = default;

VXStatus CAppTitleForm::load(UInt16 formId, UInt32 userData) {
  // The record is the user form at the bottom, known by its class: an id
  // read from a settings file may belong to any form, or to a stray record
  // that goes away at the next frame.
  VXStatus status = appLinkScreen(this, kSource, kLineNoApplication, kLineNoUserForm, &m_app, &m_userForm);
  if (status < 0) return status;

  status = CVXFForm::load(formId, userData);
  if (status < 0) return status;

  CVXFAudioManager* audio = m_app->m_audio;
  // The song starts only if it is not already the current one, so coming back from a screen that
  // kept it does not restart it. While music is muted the current song is left unrecorded.
  if (audio && !audio->isMusicMuted() && m_app->currentSong() != kTitleSong) {
    audio->playEffectOnVoice(kTitleSong, kMusicVoice, kPanCentre, 0, Int16(audio->getMusicVolume()), 256, 1);
    m_app->setCurrentSong(kTitleSong);
  }

  // All three pictures start just outside the screen for slideIn to bring in: a logo 120 high
  // starts at -120, the panel and figure at the bottom edge.
  m_logoY = Int16(-blobHeight(kBlobLogo));
  m_panelY = screenHeight();
  m_figureY = screenHeight();
  hideButtons();
  // The position is kept in the units m_scaleXMul produces, or in pixels without it;
  // drawBackground converts it back with m_scaleXDiv.
  m_backgroundPos = m_app->m_scaleXMul ? Int32(m_app->m_scaleXMul(UInt32(screenWidth()))) : screenWidth();
  return vxErrNone;
}

Int16 CAppTitleForm::setActive(UInt8) { return vxfHandled; }

Int16 CAppTitleForm::onControl(const VXFGadgetEvent* event) {
  if (!event || event->kind != vxfGadgetButton || !m_app || !m_userForm) return vxfNotHandled;
  switch (event->id) {
    case kButtonStandard:
    case kButtonTimed: {
      const Int32 type = event->id == kButtonStandard ? appGameStandard : appGameTimed;
      if (m_userForm->m_runTutorial) {
        // A new player's first game teaches first, then plays the chosen type.
        m_userForm->m_runTutorial = 0;
        m_userForm->m_gameTypeAfterTutorial = type;
        m_userForm->m_gameType = appGameTutorial;
      } else {
        m_userForm->m_gameType = type;
      }
      m_app->startGame();
      break;
    }
    case kButtonTutorial:
      // Choosing the tutorial by hand clears the flag too, so the next press of a game button
      // plays its own type directly.
      m_userForm->m_runTutorial = 0;
      m_userForm->m_gameTypeAfterTutorial = appGameTitleAfterTutorial;
      m_userForm->m_gameType = appGameTutorial;
      m_app->startGame();
      break;
    case kButtonSound:
      startTransition(kTargetSoundSettings);
      break;
    case kButtonWebLink:
      openWebLink();
      break;
    case kButtonQuit:
      m_app->requestQuit();
      break;
    case kButtonTrophies:
      startTransition(kTargetTrophyRoom);
      break;
    case kButtonAbout:
      startTransition(kTargetAbout);
      break;
    case kButtonLeaderboard:
      startTransition(kTargetLeaderboard);
      break;
    case kButtonStatistics:
      startTransition(kTargetStatistics);
      break;
    default:
      break;
  }
  return vxfNotHandled;
}

Int16 CAppTitleForm::onKey(const VXFKeyEvent*) { return vxfNotHandled; }

Int16 CAppTitleForm::onPen(const VXFPenEvent* event) {
  if (!event || event->type != vxPenDown || !m_app || !m_app->m_audio) return vxfNotHandled;
  for (UInt16 id : m_buttonIds) {
    if (!getGadget(id)) continue;
    VXRect r = {};
    getGadgetRect(id, &r);
    // The edges themselves do not count: a button at x 10 and 50 wide takes 11 to 59.
    if (event->x > r.topLeft.x && event->x < r.topLeft.x + r.extent.x && event->y > r.topLeft.y &&
        event->y < r.topLeft.y + r.extent.y) {
      m_app->m_audio->playEffect(kSoundButtonClick, kPanCentre, Int16(vxRandom(8)), 256, 30, 0, nullptr);
    }
  }
  return vxfNotHandled;
}

Int16 CAppTitleForm::onFormEvent(const VXFFormEvent* event) {
  if (!event || !m_graphics) return vxfHandled;
  if (event->type == vxfFormLoaded) {
    // The sets loaded here are released by the removed event from the same array, which keeps the
    // two in balance.
    for (UInt16 set : kTitleSets) m_graphics->loadBlobSet(set, 0, 0);
  } else if (event->type == vxfFormRemoved) {
    for (UInt16 set : kTitleSets) m_graphics->releaseBlobSet(set);
  } else if (event->type == vxfFormAfterRestore) {
    hideButtons();
  }
  return vxfHandled;
}

Int16 CAppTitleForm::onCommand(const VXFCommandEvent* event) {
  if (!event) return vxfNotHandled;
  if (event->type == vxfCommandChosen && event->commandId == kCommandAbout) {
    hideButtons();
    m_target = kTargetAbout;
    m_state = kStateFadeOut;
    return vxfHandled;
  }
  if (event->type == vxfCommandChosen && event->commandId == kCommandQuit) {
    if (m_app) m_app->requestQuit();
    return vxfHandled;
  }
  if (!m_app) return vxfNotHandled;
  // onMenuCommand works on a copy, so nothing it does can reach the caller's const event.
  VXFCommandEvent copy = *event;
  return m_app->onMenuCommand(&copy);
}

Int16 CAppTitleForm::onBack() { return vxfHandled; }

void CAppTitleForm::startTransition(UInt16 target) {
  // The leaderboard is refused for a player who does not post scores online. The test comes before
  // hideButtons, so the menu stays as it was.
  if (target == kTargetLeaderboard && !(m_userForm && m_userForm->m_postScoresOnline)) return;
  hideButtons();
  m_target = target;
  m_state = kStateFadeOut;
}

// Used when a target did not open. The logo and figure slide in again from where slideOut left
// them, while the panel, which slideOut does not move, is put straight at its resting height.
// Zeroing the timer and the index makes the buttons appear again from the first.
void CAppTitleForm::resumeMenu() {
  m_flashAlpha = 0;
  m_state = kStateSlideIn;
  m_buttonTimer = 0;
  m_nextButton = 0;
  m_panelY = Int16(screenHeight() - blobHeight(kBlobPanel));
}

CAppTitleForm* CAppTitleForm::openFresh(CVXFFormHandler* handler) {
  if (!handler) return nullptr;
  // Everything above the user record goes first, so the new title lies directly on it. The result
  // is null without a handler, when memory runs out or when the form does not open.
  handler->closeFormsAbove(kUserFormId, 0);
  CAppTitleForm* title = new (std::nothrow) CAppTitleForm();
  if (!title) return nullptr;
  if (handler->openForm(kFormId, title, 0) < 0) return nullptr;
  return title;
}

bool CAppTitleForm::makeWebLink(const char* host, char* url, UInt32 size) {
  if (!url || size == 0) return false;
  // Emptied before the checks, so whenever there is a buffer, false comes with an empty string.
  url[0] = 0;
  if (!host || !*host) return false;
  for (const char* c = host; *c; ++c) {
    if (!isHostCharacter(*c)) return false;
  }
  const int n = std::snprintf(url, size, "http://%s%s", host, kWebLinkPath);
  // snprintf returns the length the full text needs without its end zero, so 20 characters in a
  // buffer of 20 are already cut. A shortened address is dropped, not returned.
  if (n < 0 || UInt32(n) >= size) {
    url[0] = 0;
    return false;
  }
  return true;
}

// --- the frame

Int16 CAppTitleForm::onUpdate() {
  if (!m_app || !m_graphics) return vxfHandled;
  if (!isActive()) {
    // A title rebuilt under a popup (a player created or renamed, a name
    // refused) would otherwise stay white behind it until the popup closes:
    // the flash is for a title the player sees opening, so it is dropped.
    if (m_state == kStateFlash) {
      m_flashAlpha = 0;
      m_state = kStateSlideIn;
      m_graphics->markAllDirty();
    }
    return vxfHandled;
  }
  // Scales the movements, fades and timers below. Without metrics it is 0, so positions and alphas
  // stand still.
  const Int16 d = m_app->m_metrics ? Int16(m_app->m_metrics->clampValue(0, 20)) : 0;

  switch (m_state) {
    case kStateFlash:
      // An alpha of 255 is used up after 51 units of d.
      m_flashAlpha = Int16(m_flashAlpha - 5 * d);
      if (m_flashAlpha <= 0) {
        m_flashAlpha = 0;
        m_state = kStateSlideIn;
      }
      m_graphics->markAllDirty();
      keepFast();
      break;
    case kStateSlideIn:
      slideIn(d);
      break;
    case kStateStripIn:
      fadeInStrip(d);
      break;
    case kStateButtons:
      m_buttonTimer -= d;
      if (m_buttonTimer < 1) showNextButton();
      keepFast();
      m_graphics->markRectDirty(0, vxfLayoutValue(appLayoutTitleStripY), screenWidth(), blobHeight(kBlobStrip));
      break;
    case kStateFadeOut:
      fadeOutStrip(d);
      break;
    case kStateSlideOut:
      slideOut(d);
      break;
    default:
      break;
  }
  scrollBackground(d);
  animateFigure(d);
  return vxfNotHandled;
}

void CAppTitleForm::slideIn(Int16 d) {
  // Each picture moves by the same step and is held at its stop: with a stop of 10 and a step of
  // 12, a logo at 4 goes to 10, not 16. The state ends in the first frame where nothing moved, so
  // the final positions are drawn once before the strip begins.
  const Int16 s = Int16(vxfLayoutValue(appLayoutTitleSlideStep) * d);
  bool moved = false;
  const Int16 logoStop = vxfLayoutValue(appLayoutTitleLogoY);
  if (m_logoY < logoStop) {
    m_logoY = Int16(m_logoY + s > logoStop ? logoStop : m_logoY + s);
    moved = true;
  }
  const Int16 panelStop = Int16(screenHeight() - blobHeight(kBlobPanel));
  if (m_panelY > panelStop) {
    m_panelY = Int16(m_panelY - s < panelStop ? panelStop : m_panelY - s);
    moved = true;
  }
  const Int16 figureStop = Int16(screenHeight() - blobHeight(kBlobFigure));
  if (m_figureY > figureStop) {
    m_figureY = Int16(m_figureY - s < figureStop ? figureStop : m_figureY - s);
    moved = true;
  }
  if (!moved) m_state = kStateStripIn;
  m_graphics->markAllDirty();
  keepFast();
}

void CAppTitleForm::fadeInStrip(Int16 d) {
  const Int16 a = Int16(vxfLayoutValue(appLayoutFadeStep) * d);
  m_stripAlpha[0] = Int16(m_stripAlpha[0] + a > 255 ? 255 : m_stripAlpha[0] + a);
  // Each stone starts once the one before it is a quarter visible.
  for (UInt32 i = 1; i < kStripCount; ++i) {
    // The loop runs upwards, so a stone sees its neighbour's new value. With a step of 20 the
    // first stone reaches 60 in frame three, which is not enough, and 80 in frame four, when the
    // second stone starts at once.
    if (m_stripAlpha[i - 1] > 60 && m_stripAlpha[i] < 255)
      m_stripAlpha[i] = Int16(m_stripAlpha[i] + a > 255 ? 255 : m_stripAlpha[i] + a);
  }
  // The stones start in order and rise by the same step, so once the last is full they all are.
  if (m_stripAlpha[kStripCount - 1] == 255) m_state = kStateButtons;
  keepFast();
  m_graphics->markRectDirty(0, vxfLayoutValue(appLayoutTitleStripY), screenWidth(), blobHeight(kBlobStrip));
}

void CAppTitleForm::showNextButton() {
  // Each call deals with one entry of m_buttonIds. An entry that stays hidden still takes its turn
  // and its delay, so the rhythm of the others does not change.
  const UInt8 i = m_nextButton;
  if (i < kSoundedButtons && m_app->m_audio) {
    const Int16 note = Int16(Int32(vxRandom(32)) - 16);
    const Int16 volume = Int16(128 + vxRandom(128));
    m_app->m_audio->playEffect(kSoundButtonAppears, kPanCentre, note, volume, 30, 0, nullptr);
  }
  if (i == kTutorialButtonIndex) {
    // This entry appears only for a player who posts scores online; placeTrophiesButton makes its
    // choice on the same flag.
    if (m_userForm->m_postScoresOnline) setGadgetVisible(m_buttonIds[i], 1);
  } else if (i == kFirstGameButtonIndex) {
    placeTrophiesButton();
    setGadgetVisible(m_buttonIds[i], 1);
  } else if (i < kButtonCount) {
    // Without a configured web page the "more games" button would lead
    // nowhere, so it stays hidden.
    if (m_buttonIds[i] != kButtonWebLink || hasWebLink()) setGadgetVisible(m_buttonIds[i], 1);
  }
  ++m_nextButton;
  m_buttonTimer = Int32(10 + vxRandom(10));
  if (m_nextButton > kButtonCount - 1) m_state = kStateIdle;
}

void CAppTitleForm::placeTrophiesButton() {
  CVXFGadget* trophies = getGadget(kButtonTrophies);
  if (!trophies) return;
  trophies->setAlignment(0);
  VXFAnchor h = vxfClearedAnchor();
  VXFAnchor v = vxfClearedAnchor();
  // A player who posts online gets the button at the layout's own position. Otherwise it is
  // centred: on a screen 320 wide, a button 100 wide goes to x 110.
  if (m_userForm->m_postScoresOnline) {
    h.position = vxfLayoutValue(appLayoutTitlePostButtonX);
    v.position = vxfLayoutValue(appLayoutTitlePostButtonY);
  } else {
    h.position = Int16((screenWidth() - blobWidth(kBlobTrophiesButton)) / 2);
    v.position = vxfLayoutValue(appLayoutTitleButtonY);
  }
  setGadgetAnchors(kButtonTrophies, &h, &v);
}

void CAppTitleForm::fadeOutStrip(Int16 d) {
  // The first stone leads and the others copy its alpha, so the strip goes out as one, unlike the
  // staggered way in. The clamp to 0 matters because resumeMenu does not reset the alphas and a
  // later fade-in starts from them.
  m_stripAlpha[0] = Int16(m_stripAlpha[0] - vxfLayoutValue(appLayoutFadeStep) * d);
  if (m_stripAlpha[0] < 0) {
    m_stripAlpha[0] = 0;
    m_state = kStateSlideOut;
  }
  for (UInt32 i = 1; i < kStripCount; ++i) m_stripAlpha[i] = m_stripAlpha[0];
  m_graphics->markAllDirty();
  keepFast();
}

void CAppTitleForm::slideOut(Int16 d) {
  const Int16 s = Int16(vxfLayoutValue(appLayoutTitleSlideStep) * d);
  const Int16 logoTop = Int16(-blobHeight(kBlobLogo));
  // Noted before the logo moves, so the target opens at the earliest one frame after the logo has
  // left the screen. The figure must be below the bottom edge as well.
  const bool logoWasUp = m_logoY <= logoTop;
  if (!logoWasUp) m_logoY = Int16(m_logoY - s < logoTop ? logoTop : m_logoY - s);
  if (m_figureY < screenHeight())
    m_figureY = Int16(m_figureY + s > screenHeight() ? screenHeight() : m_figureY + s);
  m_graphics->markAllDirty();
  keepFast();
  if (logoWasUp && m_figureY >= screenHeight()) openTarget();
}

void CAppTitleForm::openTarget() {
  // Set before opening anything, so a later frame does not open the target again. On failure
  // resumeMenu replaces it with the slide-in state.
  m_state = kStateIdle;
  m_graphics->markAllDirty();
  keepFast();
  VXStatus status = vxErrNone;
  switch (m_target) {
    case kTargetAbout:
      status = m_app->openScreen(CAppApplication::kAboutClass, kTargetAbout, 0);
      break;
    case kTargetLeaderboard:
      status = m_app->openScreen(kLeaderboardClass, kTargetLeaderboard, 0);
      break;
    case kTargetTrophyRoom:
    case kTargetStatistics:
      status = m_app->openScreen(kTrophyRoomClass, kTargetTrophyRoom, 0);
      break;
    case kTargetSoundSettings:
      status = m_app->openScreen(CAppApplication::kSoundSettingsClass, kTargetSoundSettings, 0);
      break;
    case kTargetGame:
      // openGame answers with a bool, which is turned into a status here so that a failed game
      // also brings the menu back.
      if (!openGame()) status = vxErrFailed;
      break;
    default:
      break;
  }
  // A screen that did not open would leave the menu hidden for good.
  if (status < 0) {
    resumeMenu();
    return;
  }
  handSkyTo(m_target);
}

void CAppTitleForm::handSkyTo(UInt16 formId) {
  // The screen just opened goes on with the sky from where the title left
  // it, so the background does not jump as it opens.
  // The statistics open as the trophy room.
  if (formId == kTargetStatistics) formId = kTargetTrophyRoom;
  CVXFFormHandler* handler = m_app->formHandler();
  CVXFForm* opened = handler ? handler->findForm(formId) : nullptr;
  if (!opened) return;
  // The position is a field of the screen classes themselves, so the casts find the one to write.
  // A form of another class is left unchanged.
  if (CAppAboutForm* about = dynamic_cast<CAppAboutForm*>(opened)) about->m_backgroundPos = m_backgroundPos;
  if (CAppLeaderboardForm* board = dynamic_cast<CAppLeaderboardForm*>(opened)) board->m_backgroundPos = m_backgroundPos;
  if (CAppTrophyRoomForm* room = dynamic_cast<CAppTrophyRoomForm*>(opened)) room->m_backgroundPos = m_backgroundPos;
  if (CAppSoundSettingsForm* sound = dynamic_cast<CAppSoundSettingsForm*>(opened))
    sound->m_backgroundPos = m_backgroundPos;
}

bool CAppTitleForm::openGame() {
  CVXFFormHandler* handler = m_app->formHandler();
  if (!handler) return false;
  const Int32 type = m_userForm->m_gameType;
  // A saved game of the chosen type is loaded instead of a new one being made. A failed load goes
  // to parkedGameFailed and still returns true, because false would make openTarget resume a menu
  // that is already marked as closing.
  if (m_userForm->hasSavedGame(type)) {
    invalidate();
    m_closing = 1;
    if (m_userForm->loadGameForMode(type, true) < 0) m_app->parkedGameFailed(type);
    return true;
  }
  CVXFForm* game = CAppApplication::createScreen(CAppApplication::kGameClass);
  if (!game) return false;
  invalidate();
  // The title is marked as closing before the game form opens. If the opening fails the mark is
  // taken back, since the title must go on living for resumeMenu.
  m_closing = 1;
  if (handler->openForm(kTargetGame, game, 0) < 0) {
    m_closing = 0;
    return false;
  }
  // The fade is optional: if it cannot be made or opened, the game has still started and the
  // result stays true.
  CAppFadeForm* fade = new (std::nothrow) CAppFadeForm();
  if (fade && handler->openForm(CAppFadeForm::kFormId, fade, 0) >= 0) fade->setup(0, kBackgroundImage);
  return true;
}

void CAppTitleForm::openWebLink() {
  char host[kHostSize];
  readWebLinkHost(host, sizeof host);
  char url[kHostSize + sizeof kWebLinkPath + 8];
  // The host is read and checked again at the press, so the browser is launched only with an
  // address that makeWebLink accepted.
  if (makeWebLink(host, url, sizeof url)) vxLaunchBrowser(url);
}

void CAppTitleForm::scrollBackground(Int16 d) {
  // The picture moves left by 6 units for each unit of d. Below zero the position jumps to the
  // image's width: with a width of 640 in these units, position 4 and d 1 give -2, which becomes
  // 640.
  m_backgroundPos -= 6 * d;
  if (m_backgroundPos < 0) {
    const Int16 width = m_graphics->getImageWidth(kBackgroundImage);
    m_backgroundPos = m_app->m_scaleXMul ? Int32(m_app->m_scaleXMul(UInt32(width))) : width;
  }
  keepFast();
  m_graphics->markAllDirty();
}

void CAppTitleForm::animateFigure(Int16 d) {
  const Int16 x = vxfLayoutValue(appLayoutTitleFigureX);
  // Two independent timers change the figure's details. When the blink timer runs out, an open
  // picture gives way to the closed one for 20 units, and the closed one to a randomly chosen open
  // one for at least 100.
  m_blinkTimer -= d;
  if (m_blinkTimer < 0) {
    if (m_blinkBlob != kBlobBlinkClosed) {
      m_blinkBlob = kBlobBlinkClosed;
      m_blinkTimer = 20;
    } else {
      m_blinkBlob = UInt16(kBlobBlinkOpen + vxRandom(2));
      m_blinkTimer = Int32(100 + vxRandom(500));
    }
    keepFast();
    // The rectangle takes its size from kBlobBlinkOpen whichever picture is set, so a larger
    // picture in that run would not be redrawn completely.
    m_graphics->markRectDirty(x, m_figureY, blobWidth(kBlobBlinkOpen), blobHeight(kBlobBlinkOpen));
  }
  m_lookTimer -= d;
  if (m_lookTimer < 0) {
    // The look alternates between the resting picture and a random one of the run, with the longer
    // minimum wait, 250 against 100, on the resting picture.
    if (m_lookBlob == kBlobLook) {
      m_lookBlob = UInt16(kBlobLookFirst + vxRandom(4));
      m_lookTimer = Int32(100 + vxRandom(50));
    } else {
      m_lookBlob = kBlobLook;
      m_lookTimer = Int32(250 + vxRandom(400));
    }
    keepFast();
    m_graphics->markRectDirty(x, m_figureY, blobWidth(kBlobLook), blobHeight(kBlobLook));
  }
}

// --- drawing

Int16 CAppTitleForm::drawBackground() {
  if (!m_graphics || !m_app) return vxfHandled;
  const Int16 width = m_graphics->getImageWidth(kBackgroundImage);
  const Int16 height = screenHeight();
  // Two copies side by side cover the screen. With an image 640 wide and x at 200, one spans 200
  // to 840 and the other -440 to 200, so they meet without a gap.
  const Int16 x = m_app->m_scaleXDiv ? m_app->m_scaleXDiv(m_backgroundPos) : Int16(m_backgroundPos);
  if (m_graphics->isRectDirty(x, 0, width, height))
    m_graphics->drawImage(kBackgroundImage, 0, 0, width, height, x, 0, 256);
  if (m_graphics->isRectDirty(Int16(x - width), 0, width, height))
    m_graphics->drawImage(kBackgroundImage, 0, 0, width, height, Int16(x - width), 0, 256);

  if (m_flashAlpha > 0)
    m_graphics->fillRect(0, 0, screenWidth(), height, 0, UInt16(m_flashAlpha), VXRGBColour{255, 255, 255, 255});
  // The state comparisons here depend on the numeric order of the states. Drawing goes from back
  // to front: the flash covers only the background, and the strip, panel and figure are painted
  // over it.
  if (m_state > kStateSlideIn) drawStrip();
  if (m_state > kStateFlash) {
    if (isDirtyAt(kBlobPanel, 0, m_panelY)) m_graphics->drawBlob(kBlobPanel, 0, m_panelY, 0, 255);
    const Int16 dx = vxfLayoutValue(appLayoutMinimiseInset);
    const Int16 dy = Int16(vxfLayoutValue(appLayoutTitlePanelY) + m_panelY);
    if (isDirtyAt(kBlobPanelDecoration, dx, dy)) m_graphics->drawBlob(kBlobPanelDecoration, dx, dy, 0, 255);
  }
  drawBottomPictures();
  return vxfHandled;
}

void CAppTitleForm::drawStrip() {
  const Int16 y = vxfLayoutValue(appLayoutTitleStripY);
  for (UInt32 i = 0; i < kStripCount; ++i) {
    const UInt16 blob = UInt16(kBlobStrip + i);
    const Int16 x = vxfLayoutValue(appLayoutTitleStripX + i);
    if (m_stripAlpha[i] > 0 && isDirtyAt(blob, x, y)) m_graphics->drawBlob(blob, x, y, 0, UInt16(m_stripAlpha[i]));
  }
}

void CAppTitleForm::drawBottomPictures() {
  const Int16 x = vxfLayoutValue(appLayoutTitleFigureX);
  // The blink and look pictures are drawn over the figure at the same origin, so they follow it as
  // it slides. Their order decides which covers which.
  if (isDirtyAt(kBlobFigure, x, m_figureY)) m_graphics->drawBlob(kBlobFigure, x, m_figureY, 0, 255);
  if (isDirtyAt(m_blinkBlob, x, m_figureY)) m_graphics->drawBlob(m_blinkBlob, x, m_figureY, 0, 255);
  if (isDirtyAt(m_lookBlob, x, m_figureY)) m_graphics->drawBlob(m_lookBlob, x, m_figureY, 0, 255);
}

Int16 CAppTitleForm::drawForeground() {
  if (!m_graphics || m_state < kStateSlideIn) return vxfHandled;
  const Int16 x = vxfLayoutValue(appLayoutTitleLogoX);
  if (isDirtyAt(kBlobLogo, x, m_logoY)) m_graphics->drawBlob(kBlobLogo, x, m_logoY, 0, 255);
  return vxfHandled;
}

// --- helpers

void CAppTitleForm::hideButtons() {
  for (UInt16 id : m_buttonIds) setGadgetVisible(id, 0);
}

bool CAppTitleForm::isDirtyAt(UInt16 blobId, Int16 x, Int16 y) const {
  // Uses m_graphics unchecked; drawBackground and drawForeground return early without it, before
  // they reach this.
  return m_graphics->isRectDirty(x, y, blobWidth(blobId), blobHeight(blobId));
}

Int16 CAppTitleForm::blobWidth(UInt16 blobId) const { return m_graphics ? m_graphics->getBlobWidth(blobId) : 0; }
Int16 CAppTitleForm::blobHeight(UInt16 blobId) const { return m_graphics ? m_graphics->getBlobHeight(blobId) : 0; }
Int16 CAppTitleForm::screenWidth() const { return vxfLayoutValue(appLayoutScreenWidth); }
Int16 CAppTitleForm::screenHeight() const { return vxfLayoutValue(appLayoutScreenHeight); }

void CAppTitleForm::keepFast() {
  // The count is held at zero while the title is active, because scrollBackground calls this in
  // each of its frames, even when the menu is idle.
  if (m_app) m_app->m_fastFrameCount = 0;
}
