// The base of the dialogs that act on one local user from the user list
// (rename, delete): both are opened with the user's index as their open
// value and show the user's name in their label before anything else.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_form.h"

class CAppApplication;

class CAppUserDialogForm : public CVXFForm {
 public:
  CAppApplication* m_app = nullptr;
  Int16 m_userIndex = -1;

 protected:
  // Loads the form, links the application and names the user of the open
  // value; -50 without the application or its form handler, reported at
  // the dialog's own lines.
  VXStatus loadForUser(UInt16 formId, UInt32 userData, Int32 lineNoApplication, Int32 lineNoFormHandler);
};
