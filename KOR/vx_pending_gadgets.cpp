// Stands in until the text entry and keyboard gadgets land.
#include "KOR/vx_pending_gadgets.h"

UInt32 vxfTextEntryKeyboardState(CVXFGadget*) { return 0; }
bool vxfKeyboardShiftOn(CVXFGadget*) { return false; }
