// The start-up load screen: the logo page and a progress bar on black, drawn
// after every loading step until the application's services and pictures
// are in. Its pictures live in image group 4, which is held only while the
// screen is open.
#pragma once

#include "VXF/vxf_load_screen.h"

class CAppLoadScreen : public CVXFLoadScreen {
 public:
  enum : UInt16 {
    kImageGroup = 4,
    kPageBlob = 257,      // the first page; page n is 257 + n
    kBarFullBlob = 258,
    kBarEmptyBlob = 259,
  };

  explicit CAppLoadScreen(CVXFObject* parent);
  ~CAppLoadScreen() override;

  // Takes the application's graphics facade and loads image group 4: 0,
  // -50 without an application or graphics, or the group's load status.
  VXStatus open() override;
  // Releases image group 4; 0.
  VXStatus close() override;
  // The page and the bar at the current progress, then the buffers swap.
  VXStatus draw() override;
};
