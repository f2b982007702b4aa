// Stands in until the text entry and keyboard gadgets land. The form, its
// event record and the current layout table are the real ones.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_object.h"

class CVXFGadget;

// Stand in for CVXFGadgetTextEntry::keyboardState and the keyboard gadget's
// shift state until those gadget classes land: no keyboard wanted, no shift.
UInt32 vxfTextEntryKeyboardState(CVXFGadget* textEntry);
bool vxfKeyboardShiftOn(CVXFGadget* keyboard);
