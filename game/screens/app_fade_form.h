// A full-screen veil that draws one image centred with the form's alpha.
// Mode 0 fades the image out over the screen below (the new game's start);
// any other mode abandons the game in progress and returns to the title.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_form.h"

class CAppFadeForm : public CVXFForm {
 public:
  enum : UInt16 { kFormId = 1480 };
  enum : UInt8 { kModeFadeIn = 0 };

  CAppFadeForm();
  ~CAppFadeForm() override = default;

  Int16 onUpdate() override;
  Int16 drawForeground() override;
  // The back gesture is swallowed.
  Int16 onBack() override;

  // Mode 0 starts the fade from a fully drawn image; any other mode starts
  // from nothing and abandons the game at once.
  void setup(UInt8 mode, UInt16 imageId);
  // Clears the abandoned game's level and game statistics, closes every
  // screen above the user form, opens the title with its menu coming back
  // and saves the user.
  void abandonToTitle();

  UInt8 m_mode = kModeFadeIn;
  UInt16 m_imageId = 0;
  Int16 m_centreX = 0;
  Int16 m_centreY = 0;

 private:
  void closeSelf();
};
