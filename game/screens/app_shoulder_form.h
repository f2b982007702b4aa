// The base of screens that step through a list with the device's page keys:
// page up and page down reach the screen's own control hook as presses of
// gadgets 1 and 2.
#pragma once

#include "VXF/vxf_form.h"

class CAppShoulderForm : public CVXFForm {
 public:
  enum : UInt16 { kPageUpKey = 0xFF40, kPageDownKey = 0xFF41 };
  enum : UInt16 { kPageUpGadget = 1, kPageDownGadget = 2 };

  CAppShoulderForm();
  ~CAppShoulderForm() override;

  // A page key (with a second word) becomes a gadget press passed to
  // onControl, whose answer is returned; other keys are not handled.
  Int16 onKey(const VXFKeyEvent* event) override;
};
