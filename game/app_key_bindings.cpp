#include "game/app_key_bindings.h"

#include "VXF/vxf_key_map.h"

namespace {
const UInt16 kFiveKeyDevice = 5;
}  // namespace

VXStatus bindDefaultKeys(VXFKeyMap* keyMap) {
  if (!keyMap) return vxErrNone;
  keyMap->bind(keyMap->deviceKey(0), 0);
  keyMap->bind(keyMap->deviceKey(1), 1);
  // Devices with the alternate layout have their direction keys elsewhere.
  if (keyMap->hasAlternateLayout()) {
    keyMap->bind(keyMap->deviceKey(7), 2);
    keyMap->bind(keyMap->deviceKey(8), 3);
    keyMap->bind(keyMap->deviceKey(6), 8);
  } else {
    keyMap->bind(keyMap->deviceKey(2), 2);
    keyMap->bind(keyMap->deviceKey(3), 3);
    keyMap->bind(keyMap->deviceKey(4), 8);
  }
  // A five-key device also takes the keypad digits.
  if (keyMap->m_deviceKeyCount == kFiveKeyDevice) {
    const char digits[] = {'2', '8', '4', '6', '5'};
    const UInt16 buttons[] = {0, 1, 2, 3, 8};
    for (int i = 0; i < 5; ++i) keyMap->bind(UInt16(digits[i]), buttons[i]);
  }
  return vxErrNone;
}
