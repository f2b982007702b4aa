// The screen that deletes a local user and the stored record (form 1193),
// opened from the user list with the user's index as its open value. When
// the last user goes, a new one must be created at once.
#pragma once

#include "KOR/vx_types.h"
#include "game/screens/app_user_dialog_form.h"

class CAppDeleteUserForm : public CAppUserDialogForm {
 public:
  enum : UInt16 { kFormId = 1193 };

  CAppDeleteUserForm();
  ~CAppDeleteUserForm() override;

  // -50 without the application or its form handler.
  VXStatus load(UInt16 formId, UInt32 userData) override;
  Int16 onControl(const VXFGadgetEvent* event) override;

 private:
  void deleteUser();
};
