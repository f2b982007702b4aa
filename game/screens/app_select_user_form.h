// The list of local users (form 1191): pick the one who plays, or rename,
// delete or create one. Picking a user rebuilds the stack on that user's
// record, so the screens of their last session come back.
#pragma once

#include <string>

#include "KOR/vx_types.h"
#include "VXF/vxf_form.h"

class CAppApplication;

class CAppSelectUserForm : public CVXFForm {
 public:
  enum : UInt16 { kFormId = 1191 };

  CAppSelectUserForm();
  ~CAppSelectUserForm() override;

  // -50 without the application or its form handler.
  VXStatus load(UInt16 formId, UInt32 userData) override;
  Int16 onFormEvent(const VXFFormEvent* event) override;
  Int16 onControl(const VXFGadgetEvent* event) override;

  // The row of the list that is selected, -1 for none.
  Int16 selectedRow() const { return m_selectedRow; }

  CAppApplication* m_app = nullptr;

 private:
  // Every name in index order, the current user's row selected (row 0
  // without a current user).
  void fillList();
  void selectRow(Int16 row);
  // Label 20 with the selected user's name in place of its "#a".
  void showSelectedName();
  // The user of the row becomes current, with the screens they left.
  void selectUser(Int16 row);

  Int16 m_selectedRow = -1;
  // Label 20's text as the form resource gives it, "#a" still in it.
  std::string m_nameLabel;
};
