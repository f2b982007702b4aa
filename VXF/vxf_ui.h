// Stands between the application and the form stack: makes and owns the
// form handler and forwards every UI operation to it.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class CVXFFormHandler;

class CVXFUI : public CVXFObject {
 public:
  explicit CVXFUI(CVXFObject* parent);
  ~CVXFUI() override;

  // Makes the form handler: 0, or vxErrNoMemory.
  VXStatus init();
  void draw();
  void updateForms();
  Int16 handlePen(UInt32 type, Int16 x, Int16 y, UInt32 finger);
  Int16 handleKey(UInt16 key, UInt16 second, UInt8 navFlag);
  void setAllActive(UInt32 active);
  Int16 postCommand(UInt16 command);
  Int16 signalTopForm();
  // Closes every form and deletes the form handler.
  VXStatus closeAll();

  CVXFFormHandler* formHandler() const { return m_formHandler; }

 private:
  CVXFFormHandler* m_formHandler = nullptr;
};
