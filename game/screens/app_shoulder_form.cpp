/*
 * Translates page key events into gadget events built on the stack, so a derived screen needs only
 * its onControl to serve both the keys and its own buttons.
 */
#include "game/screens/app_shoulder_form.h"

#include "VXF/gadgets/vxf_gadget_params.h"

namespace {
const UInt32 kPressKind = 1;
}  // namespace

CAppShoulderForm::CAppShoulderForm() = default;

CAppShoulderForm::~CAppShoulderForm() = default;

Int16 CAppShoulderForm::onKey(const VXFKeyEvent* event) {
  if (!event || event->second == 0) return vxfNotHandled;
  if (event->key != kPageUpKey && event->key != kPageDownKey) return vxfNotHandled;
  VXFGadgetEvent press;
  press.id = event->key == kPageUpKey ? kPageUpGadget : kPageDownGadget;
  press.kind = kPressKind;
  return onControl(&press);
}
