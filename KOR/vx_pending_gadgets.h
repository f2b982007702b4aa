// Stands in until the forms land: the form's event record, the part of the
// form class that the gadget handler talks to, and the current layout table.
// Only what the gadgets use is declared; the real form replaces all of it.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

struct LayoutTable;
struct VXFGadgetEvent;

struct VXFFormEvent {
  UInt32 type;
  UInt16 gadgetId;
  UInt16 length;
  UInt8* data;
};

class CVXFForm : public CVXFObject {
 public:
  CVXFForm();
  ~CVXFForm() override;
  virtual VXFEventResult onControl(const VXFGadgetEvent* event);
  virtual VXFEventResult onFormEvent(const VXFFormEvent* event);
  bool isActive();

  VXRect m_clientRect = {{0, 0}, {0, 0}};
  UInt16 m_inactiveCount = 0;
};

// The display profile's table that gadget records index; null until set.
const LayoutTable* vxfGetLayoutTable();
void vxfSetLayoutTable(const LayoutTable* table);

class CVXFGadget;

// Stand in for CVXFGadgetTextEntry::keyboardState and the keyboard gadget's
// shift state until those gadget classes land: no keyboard wanted, no shift.
UInt32 vxfTextEntryKeyboardState(CVXFGadget* textEntry);
bool vxfKeyboardShiftOn(CVXFGadget* keyboard);
