// The about screen (form 1100, short name "frmabt"): the game's about text
// with its version over the sky, in a scrolling pane, and a close button.
// It fades in, fades out on close and brings the title's menu back.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_form.h"

class CAppAboutForm : public CVXFForm {
 public:
  enum : UInt16 { kFormId = 1100 };

  CAppAboutForm();
  ~CAppAboutForm() override;

  Int16 onFormEvent(const VXFFormEvent* event) override;
  Int16 onControl(const VXFGadgetEvent* event) override;
  Int16 onCommand(const VXFCommandEvent* event) override;
  Int16 onBack() override;
  Int16 onUpdate() override;
  Int16 drawBackground() override;
  Int16 drawForeground() override;

  // String 1000 followed directly by the version.
  static void makeAboutText(const char* prefix, const char* version, char* out, UInt32 size);

  // Handed over by the title; the screen's own sky does not move.
  Int32 m_backgroundPos = 0;
  // The fade-out has started; the form closes when it ends.
  UInt8 m_fadingOut = 0;
};
