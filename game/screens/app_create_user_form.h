// The screen that makes a new local user (form 1195): a name typed into
// entry 1210 becomes a user with a fresh record, who is current at once.
// Opened without its cancel button when the last user was deleted, since
// the game always needs a user.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_form.h"

class CAppApplication;
class CAppPreferences;

class CAppCreateUserForm : public CVXFForm {
 public:
  enum : UInt16 { kFormId = 1195, kCancelGadget = 2 };
  // Pending message codes of refused names.
  enum : Int32 { kMessageListRefused = 3, kMessageBadName = 6, kMessageNameTaken = 7, kMessageListFull = 8 };
  enum : UInt32 { kMaxNameLength = 31 };

  CAppCreateUserForm();
  ~CAppCreateUserForm() override;

  // -50 without the application or its form handler.
  VXStatus load(UInt16 formId, UInt32 userData) override;
  Int16 onControl(const VXFGadgetEvent* event) override;

  // The pending message that refuses the name for user index except (-1:
  // a new user), or 0 when the name may be used: empty or too long, the
  // name of another user, or a name whose storage key another user has.
  static Int32 refusedNameMessage(const CAppPreferences* prefs, const char* name, Int16 except);
  // Button 10, which erases the last letter, is greyed while the entry
  // holds none.
  static void greyWhileEmpty(CVXFForm* form, UInt16 entryId);

  CAppApplication* m_app = nullptr;

 private:
  // False when the name was refused before anything changed.
  bool createUser();
};
