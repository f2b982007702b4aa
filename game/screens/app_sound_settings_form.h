// The options screen (form 1040, and 1049 when opened from the pause
// popup): music and effect volumes with their on/off boxes, live through
// the audio manager that keeps them in the core settings; the level a new
// game starts at (not offered during a game); posting scores online; and
// two toggles of the platform. It fades in over the moving sky and fades
// out on done.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_form.h"

class CAppApplication;
class CAppUserForm;
class CVXFAudioManager;

class CAppSoundSettingsForm : public CVXFForm {
 public:
  enum : UInt16 { kFormId = 1040, kPauseFormId = 1049 };

  CAppSoundSettingsForm();
  ~CAppSoundSettingsForm() override;

  // -50 without the application, its audio manager or the user form.
  VXStatus load(UInt16 formId, UInt32 userData) override;
  Int16 onFormEvent(const VXFFormEvent* event) override;
  Int16 onControl(const VXFGadgetEvent* event) override;
  Int16 onCommand(const VXFCommandEvent* event) override;
  Int16 onKey(const VXFKeyEvent* event) override;
  Int16 onBack() override;
  Int16 onUpdate() override;
  Int16 drawBackground() override;
  Int16 drawForeground() override;

  // Slider positions 0..100 against volumes 0..512.
  static UInt16 volumeToSlider(UInt16 volume) { return UInt16(UInt32(volume) * 100 / 512); }
  static UInt16 sliderToVolume(UInt32 value) { return UInt16(value * 512 / 100); }

  CAppApplication* m_app = nullptr;
  CVXFAudioManager* m_audio = nullptr;
  CAppUserForm* m_userForm = nullptr;
  Int32 m_backgroundPos = 0;
  // The fade-out has started; the form closes when it ends.
  UInt8 m_fadingOut = 0;

 private:
  void setControlsVisible(UInt8 visible);
  void hideStartLevelChoice();
  bool gameIsOpen() const;
  // The music of the screen below starts again from its beginning.
  void restartMusic();
  void updateFade(Int16 delta);
};
