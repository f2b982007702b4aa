/*
 * Shows the sound and game options and passes each change straight to the audio manager or the
 * user form, with no separate apply step. load finds those two objects, the loaded event copies
 * their values into the gadgets, and onControl copies gadget values back. onUpdate drives one
 * alpha up on opening and down after done or the close command, and the controls are shown or
 * hidden as it passes fixed levels.
 */
#include "game/screens/app_sound_settings_form.h"

#include "KOR/vx_graphics.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_audio_manager.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_graphics.h"
#include "game/app_application.h"
#include "game/app_layout_table.h"
#include "game/app_user_form.h"
#include "game/board/app_game_type.h"
#include "game/screens/app_screen_parts.h"

namespace {

const char kSource[] = "app_form_soundsettings";
const Int32 kLineNoApplication = 16;
const Int32 kLineNoAudio = 17;
const Int32 kLineNoUserForm = 18;

enum : UInt16 {
  kDone = 1,
  kStartLevelCaption = 26,
  kPostOnline = 1035,
  kMusicCaption = 1041,
  kEffectsVolume = 1042,
  kEffectsOn = 1043,
  kEffectsCaption = 1044,
  kMusicVolume = 1045,
  kMusicOn = 1046,
  kShownWithControls = 1047,
  kPlatformToggle = 1052,
  kStartLevel15 = 1460,
  kStartLevel10 = 1461,
  kStartLevel5 = 1462,
  kStartLevel0 = 1463,
  kRecordFlag = 1465,
  kPane = 1500,
};

// The two arrays run in step. onControl also needs the radio ids to be consecutive and in this
// order, since it takes the index from the id: 1462 - 1460 = 2 picks level 5.
const UInt16 kStartLevelRadios[] = {kStartLevel15, kStartLevel10, kStartLevel5, kStartLevel0};
const UInt8 kStartLevels[] = {15, 10, 5, 0};
const UInt16 kControls[] = {kEffectsVolume, kMusicVolume, kPostOnline, kEffectsOn, kMusicOn, kShownWithControls};
const UInt16 kMusicGadgets[] = {kMusicCaption, kEffectsVolume, kEffectsCaption, kMusicVolume, kMusicOn};

const UInt16 kCommandClose = 1015;
const UInt16 kTitleFormId = 1000;
const UInt16 kGameFormId = 1010;
const UInt16 kUserFormId = 1190;

const UInt16 kTitleSong = 4000;
const UInt16 kStandardSong = 4001;
const UInt16 kTimedSong = 4002;
const Int32 kMusicVoice = 4;
const Int32 kJingleVoice = 5;
const UInt8 kPanCentre = 8;
const UInt16 kMusicPriority = 256;
const Int32 kMultichannelMusic = 1;

const UInt8 kControlsShownFrom = 51;
const UInt8 kControlsHiddenBelow = 50;

}  // namespace

CAppSoundSettingsForm::CAppSoundSettingsForm() { setName("frmsound"); }

CAppSoundSettingsForm::~CAppSoundSettingsForm() = default;

VXStatus CAppSoundSettingsForm::load(UInt16 formId, UInt32 userData) {
  // The event and control methods use m_audio and m_userForm without testing them, so a missing
  // one must fail here, before the base class loads the form.
  m_app = static_cast<CAppApplication*>(findAncestor(vxfKindApplication));
  if (!m_app) return reportFailure(kSource, kLineNoApplication, vxErrNoContext);
  m_audio = m_app->m_audio;
  if (!m_audio) return reportFailure(kSource, kLineNoAudio, vxErrNoContext);
  CVXFFormHandler* handler = m_app->formHandler();
  m_userForm = handler ? dynamic_cast<CAppUserForm*>(handler->findForm(kUserFormId)) : nullptr;
  if (!m_userForm) return reportFailure(kSource, kLineNoUserForm, vxErrNoContext);

  const VXStatus status = CVXFForm::load(formId, userData);
  if (status < 0) return status;
  if (CVXFGadgetHandler* pane = appNestedHandler(this, kPane)) {
    pane->setScrolling(1, 0, 1, 20, 1);
    pane->growViewport(vxfLayoutValue(appLayoutTable(), appLayoutViewportGrowTop),
                       vxfLayoutValue(appLayoutTable(), appLayoutViewportGrowBottom), 0, 0);
  }
  m_backgroundPos = 0;
  m_fadingOut = 0;
  m_alpha = 0;
  return vxErrNone;
}

Int16 CAppSoundSettingsForm::onFormEvent(const VXFFormEvent* event) {
  Int16 result = vxfNotHandled;
  if (event && event->type == vxfFormLoaded) {
    // Without this capability both sliders, both captions and the music box are removed. The
    // effects box stays and is set in either case.
    if (m_audio->queryDevice(kMultichannelMusic)) {
      setGadgetValue(kMusicVolume, volumeToSlider(m_audio->getMusicVolume()));
      setGadgetValue(kMusicOn, m_audio->isMusicMuted() ? 0 : 1);
      setGadgetValue(kEffectsVolume, volumeToSlider(m_audio->getEffectsVolume()));
    } else {
      for (UInt16 id : kMusicGadgets) removeGadget(id);
    }
    setGadgetValue(kEffectsOn, m_audio->isEffectsMuted() ? 0 : 1);
    // A stored level other than 15, 10, 5 or 0 sets no radio.
    for (UInt32 i = 0; i < sizeof kStartLevels; ++i) {
      if (m_userForm->m_startLevel == kStartLevels[i]) setGadgetValue(kStartLevelRadios[i], 1);
    }
    setGadgetValue(kRecordFlag, m_userForm->m_recordFlag);
    // The box shows what the user has chosen, so that it is not turned off
    // by a player who only meant to look.
    setGadgetValue(kPostOnline, m_userForm->m_postScoresOnline ? 1 : 0);
    appPlaceBottomButton(this, kDone, 1, Int16(vxfLayoutValue(appLayoutTable(), appLayoutScreenWidth) / 2));
    // The controls come up with the fade.
    setControlsVisible(0);
    result = vxfHandled;
  }
  // A form being removed shows nothing more, and at the program's end the
  // fonts its labels measure with are already gone.
  if (!event || event->type != vxfFormRemoved) hideStartLevelChoice();
  return result;
}

Int16 CAppSoundSettingsForm::onControl(const VXFGadgetEvent* event) {
  if (!event) return vxfNotHandled;
  const UInt32 value = getGadgetValue(event->id);
  switch (event->id) {
    case kDone:
      m_fadingOut = 1;
      return vxfHandled;
    case kPostOnline:
      m_userForm->m_postScoresOnline = value == 1 ? 1 : 0;
      return vxfHandled;
    case kEffectsVolume:
      m_audio->setEffectsVolume(sliderToVolume(value));
      return vxfHandled;
    case kEffectsOn:
      // The box means "on" while the manager keeps "muted", hence the inversion. The slider is
      // then set again from the volume the manager reports after the change.
      m_audio->setEffectsMuted(value == 0 ? 1 : 0);
      setGadgetValue(kEffectsVolume, volumeToSlider(m_audio->getEffectsVolume()));
      return vxfHandled;
    case kMusicVolume:
      m_audio->setMusicVolume(sliderToVolume(value));
      // The music and jingle voices are also set directly, with the volume read back from the
      // manager and not the raw slider value.
      m_audio->setVoiceVolume(kMusicVoice, Int16(m_audio->getMusicVolume()));
      m_audio->setVoiceVolume(kJingleVoice, Int16(m_audio->getMusicVolume()));
      return vxfHandled;
    case kMusicOn:
      m_audio->setMusicMuted(value == 0 ? 1 : 0);
      setGadgetValue(kMusicVolume, volumeToSlider(m_audio->getMusicVolume()));
      if (m_audio->isMusicMuted()) {
        m_audio->stopAllSounds(0);
      } else {
        restartMusic();
      }
      return vxfHandled;
    case kPlatformToggle:
      vxPlatformToggleHook(UInt8(value));
      return vxfNotHandled;
    case kStartLevel15:
    case kStartLevel10:
    case kStartLevel5:
    case kStartLevel0:
      m_userForm->m_startLevel = kStartLevels[event->id - kStartLevel15];
      return vxfHandled;
    case kRecordFlag:
      m_userForm->m_recordFlag = value == 1 ? 1 : 0;
      return vxfHandled;
    default:
      return vxfNotHandled;
  }
}

void CAppSoundSettingsForm::restartMusic() {
  CVXFFormHandler* handler = m_app->formHandler();
  // The title is looked for first because m_gameType can still hold the timed type of an earlier
  // game while no game is open.
  UInt16 song = kStandardSong;
  if (handler && handler->findForm(kTitleFormId)) {
    song = kTitleSong;
  } else if (m_userForm->m_gameType == appGameTimed) {
    song = kTimedSong;
  }
  m_audio->playEffectOnVoice(song, kMusicVoice, kPanCentre, 0, Int16(m_audio->getMusicVolume()), kMusicPriority, 1);
  // The title's load compares this with its own song, so recording it keeps the title from
  // starting the same music over.
  m_app->setCurrentSong(song);
}

Int16 CAppSoundSettingsForm::onCommand(const VXFCommandEvent* event) {
  if (event && event->type == vxfCommandChosen && event->commandId == kCommandClose) {
    m_fadingOut = 1;
    return vxfHandled;
  }
  return vxfNotHandled;
}

Int16 CAppSoundSettingsForm::onKey(const VXFKeyEvent*) { return vxfNotHandled; }

Int16 CAppSoundSettingsForm::onBack() {
  // Back closes at once, without the fade-out that done and the close command start.
  appCloseToTitle(this);
  return 0;
}

bool CAppSoundSettingsForm::gameIsOpen() const {
  CVXFFormHandler* handler = m_app ? m_app->formHandler() : nullptr;
  return handler && handler->findForm(kGameFormId);
}

void CAppSoundSettingsForm::hideStartLevelChoice() {
  if (!gameIsOpen()) return;
  for (UInt16 id : kStartLevelRadios) setGadgetVisible(id, 0);
  setGadgetVisible(kStartLevelCaption, 0);
}

void CAppSoundSettingsForm::setControlsVisible(UInt8 visible) {
  for (UInt16 id : kControls) setGadgetVisible(id, visible);
  // The fade-in calls this with 1 repeatedly, so during a game it must leave the start level
  // gadgets alone or it would bring back what hideStartLevelChoice hid.
  if (gameIsOpen()) return;
  for (UInt16 id : kStartLevelRadios) setGadgetVisible(id, visible);
  setGadgetVisible(kStartLevelCaption, visible);
}

void CAppSoundSettingsForm::updateFade(Int16 delta) {
  // The sums are made in Int32 because alpha is a UInt8. With a step of 20, an alpha of 250 stops
  // at 255, where 270 would wrap to 14. On the way out, an alpha of 15 is less than the step, so
  // the form closes instead of going below zero.
  const Int32 step = Int32(vxfLayoutValue(appLayoutTable(), appLayoutFadeStep)) * delta;
  if (m_fadingOut) {
    if (m_alpha >= step) {
      m_alpha = UInt8(m_alpha - step);
      if (m_alpha < kControlsHiddenBelow) setControlsVisible(0);
    } else {
      appCloseToTitle(this);
    }
    if (m_graphics) m_graphics->markAllDirty();
    return;
  }
  if (m_alpha < 255) {
    m_alpha = UInt8(m_alpha + step > 255 ? 255 : m_alpha + step);
    if (m_alpha >= kControlsShownFrom) setControlsVisible(1);
  }
  // Reached only outside the fade-out, so the background position stands still while the screen
  // fades away.
  appScrollSky(m_app, m_graphics, &m_backgroundPos, delta);
}

Int16 CAppSoundSettingsForm::onUpdate() {
  updateFade(appFrameDelta(m_app));
  return vxfHandled;
}

Int16 CAppSoundSettingsForm::drawBackground() {
  appDrawSky(m_app, m_graphics, m_backgroundPos);
  return vxfHandled;
}

Int16 CAppSoundSettingsForm::drawForeground() {
  appDrawSolidHeader(this);
  return vxfHandled;
}
