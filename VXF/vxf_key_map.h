// Maps the device's keys to the game's logical buttons. The device keys are
// a fixed list of key codes given at construction; a start-up callback binds
// the defaults through bind, and any number of key codes may share a button.
#pragma once

#include <vector>

#include "KOR/vx_types.h"

struct VXAppConfig;
class VXFKeyMap;

// Binds the default keys through the key map; 0, negative on failure.
typedef VXStatus (*VXFKeyBindingCallback)(VXFKeyMap* keyMap);

class VXFKeyMap {
 public:
  enum : UInt16 { kNoButton = 0xFFFF };

  VXFKeyMap(const UInt16* deviceKeys, UInt16 count);
  virtual ~VXFKeyMap();

  // Clears the bindings and has the callback bind the defaults; the
  // callback's negative result is returned.
  virtual VXStatus init(const VXAppConfig* config, VXFKeyBindingCallback callback);
  // Forgets every binding.
  virtual void shutdown();
  // Non-zero when the device's keys follow the alternate layout.
  virtual UInt8 hasAlternateLayout();
  // The key code of device key index; 0 past the last device key.
  virtual UInt16 deviceKey(UInt16 index);
  // Binds keyCode to button; a key code already bound moves to the button.
  virtual VXStatus bind(UInt16 keyCode, UInt16 button);
  // The button keyCode is bound to, or kNoButton.
  virtual UInt16 query(UInt16 keyCode);
  // Writes at most max key codes bound to button, in binding order; the count.
  virtual UInt16 keysForButton(UInt16 button, UInt16 max, UInt16* keys);

  // The number of device keys, which the default-binding callback reads.
  UInt16 m_deviceKeyCount;

 protected:
  struct Binding {
    UInt16 keyCode;
    UInt16 button;
  };
  std::vector<UInt16> m_deviceKeys;
  std::vector<Binding> m_bindings;
};
