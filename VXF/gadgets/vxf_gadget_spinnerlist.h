// The look of a spinner's drop-down list: the colours of its frame,
// background, scroll track and thumb, and the images of its scroll arrows.
// The list itself is part of the spinner (vxf_gadget_spinner.h); its
// operations live in vxf_gadget_spinnerlist.cpp.
#pragma once

#include "KOR/vx_types.h"

struct VXFSpinnerStyle {
  UInt16 frameColour = 0;  // RGB565
  UInt8 frameAlpha = 0;
  UInt16 backgroundColour = 0;
  UInt8 backgroundAlpha = 0;
  UInt16 upArrow = 0xFFFF;
  UInt16 upArrowPressed = 0xFFFF;
  UInt16 downArrow = 0xFFFF;
  UInt16 downArrowPressed = 0xFFFF;
  UInt8 arrowAlpha = 0;
  UInt16 trackColour = 0;
  UInt8 trackAlpha = 0;
  UInt16 thumbColour = 0;
  UInt8 thumbAlpha = 0;
};
