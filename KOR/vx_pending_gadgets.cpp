// Stands in until the keyboard and text entry gadgets land (see
// vx_pending_gadgets.h).
#include "KOR/vx_pending_gadgets.h"

UInt32 vxfTextEntryKeyboardState(CVXFGadget*) { return 0; }
bool vxfKeyboardShiftOn(CVXFGadget*) { return false; }
