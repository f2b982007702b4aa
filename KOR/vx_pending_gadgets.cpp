// Stands in until the forms land (see vx_pending_gadgets.h).
#include "KOR/vx_pending_gadgets.h"

namespace {
const LayoutTable* gLayoutTable = nullptr;
}

CVXFForm::CVXFForm() { setKind(vxfKindForm, this); }
CVXFForm::~CVXFForm() = default;
VXFEventResult CVXFForm::onControl(const VXFGadgetEvent*) { return vxfNotHandled; }
VXFEventResult CVXFForm::onFormEvent(const VXFFormEvent*) { return vxfNotHandled; }
bool CVXFForm::isActive() { return m_inactiveCount == 0; }

const LayoutTable* vxfGetLayoutTable() { return gLayoutTable; }
void vxfSetLayoutTable(const LayoutTable* table) { gLayoutTable = table; }

UInt32 vxfTextEntryKeyboardState(CVXFGadget*) { return 0; }
bool vxfKeyboardShiftOn(CVXFGadget*) { return false; }
