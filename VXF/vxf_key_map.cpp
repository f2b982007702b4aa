/*
 * Keeps a list of key-to-button pairs that init empties and has the callback refill through bind,
 * and that lookups scan from the front; a key code appears at most once, while a button may have
 * several keys.
 */
#include "VXF/vxf_key_map.h"

VXFKeyMap::VXFKeyMap(const UInt16* deviceKeys, UInt16 count)
    : m_deviceKeyCount(deviceKeys ? count : 0),
      m_deviceKeys(deviceKeys, deviceKeys ? deviceKeys + count : deviceKeys) {}

VXFKeyMap::~VXFKeyMap() = default;

VXStatus VXFKeyMap::init(const VXAppConfig*, VXFKeyBindingCallback callback) {
  m_bindings.clear();
  if (!callback) return vxErrNone;
  const VXStatus status = callback(this);
  // Positive results from the callback are reduced to success; only negative ones reach the
  // caller.
  return status < 0 ? status : VXStatus(vxErrNone);
}

void VXFKeyMap::shutdown() { m_bindings.clear(); }

UInt8 VXFKeyMap::hasAlternateLayout() { return 0; }

UInt16 VXFKeyMap::deviceKey(UInt16 index) { return index < m_deviceKeys.size() ? m_deviceKeys[index] : 0; }

VXStatus VXFKeyMap::bind(UInt16 keyCode, UInt16 button) {
  for (Binding& b : m_bindings) {
    if (b.keyCode == keyCode) {
      // Rebinding a key replaces its button in place, so query never meets a stale pair.
      b.button = button;
      return vxErrNone;
    }
  }
  m_bindings.push_back({keyCode, button});
  return vxErrNone;
}

UInt16 VXFKeyMap::query(UInt16 keyCode) {
  for (const Binding& b : m_bindings) {
    if (b.keyCode == keyCode) return b.button;
  }
  return kNoButton;
}

UInt16 VXFKeyMap::keysForButton(UInt16 button, UInt16 max, UInt16* keys) {
  UInt16 n = 0;
  for (const Binding& b : m_bindings) {
    // Testing before the write keeps within max: three matching keys with max 2 give the first two
    // bound.
    if (n >= max || !keys) break;
    if (b.button == button) keys[n++] = b.keyCode;
  }
  return n;
}
