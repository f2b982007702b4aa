// The tutorial's page popup (form 1180, short name "tutorial"): the opening
// page at the start of the first tutorial level, and the final page when the
// tutorial's last level is done. Its button goes back to the tutorial, or
// from the final page on to the game the player chose before it (or to the
// title).
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_form.h"

class CAppApplication;

class CAppTutorialForm : public CVXFForm {
 public:
  enum : UInt16 { kFormId = 1180, kButton = 1, kTitleText = 1185, kBodyText = 1184 };
  enum : UInt8 { kOpeningPage = 0, kFinalPage = 1 };

  CAppTutorialForm();
  ~CAppTutorialForm() override;

  VXStatus serialise(VXDataNode* node) override;
  // Needs the application and the game screen under it (-50 without).
  VXStatus load(UInt16 formId, UInt32 userData) override;
  Int16 onControl(const VXFGadgetEvent* event) override;
  // A restored stack brings no pause popup back over this page.
  Int16 onFormEvent(const VXFFormEvent* event) override;
  Int16 onBack() override;

  UInt8 m_level = kOpeningPage;

 private:
  void showPage();
  void leaveTutorial();

  CAppApplication* m_app = nullptr;
};
