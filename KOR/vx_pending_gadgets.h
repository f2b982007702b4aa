// Stands in until the keyboard and text entry gadgets land: what the gadget
// handler asks of them.
#pragma once

#include "KOR/vx_types.h"

class CVXFGadget;

// CVXFGadgetTextEntry::keyboardState and the keyboard gadget's shift state:
// no keyboard wanted, no shift.
UInt32 vxfTextEntryKeyboardState(CVXFGadget* textEntry);
bool vxfKeyboardShiftOn(CVXFGadget* keyboard);
