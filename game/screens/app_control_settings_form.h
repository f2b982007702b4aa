// A small settings screen (form 1060) with one slider for the first tile
// percentage kept in the user record, in steps of 4. Nothing in the game
// opens it.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_form.h"

class CAppApplication;
class CAppUserForm;

class CAppControlSettingsForm : public CVXFForm {
 public:
  enum : UInt16 { kFormId = 1060, kSlider = 1069, kValueLabel = 21, kOk = 1 };

  CAppControlSettingsForm();
  ~CAppControlSettingsForm() override;

  // -50 without the application or the user form.
  VXStatus load(UInt16 formId, UInt32 userData) override;
  Int16 onControl(const VXFGadgetEvent* event) override;

  CAppApplication* m_app = nullptr;
  CAppUserForm* m_userForm = nullptr;

 private:
  void showValue(UInt32 value);
};
