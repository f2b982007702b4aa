// The screen that renames a local user (form 1192), opened from the user
// list with the user's index as its open value. The stored record follows
// the new name's storage key.
#pragma once

#include "KOR/vx_types.h"
#include "game/screens/app_user_dialog_form.h"

class CAppRenameUserForm : public CAppUserDialogForm {
 public:
  enum : UInt16 { kFormId = 1192 };

  CAppRenameUserForm();
  ~CAppRenameUserForm() override;

  // -50 without the application or its form handler.
  VXStatus load(UInt16 formId, UInt32 userData) override;
  Int16 onControl(const VXFGadgetEvent* event) override;
  // The back gesture does nothing here.
  Int16 onBack() override;

 private:
  void rename();
};
