// The controls service: owns the key map that turns the device's keys into
// the game's logical buttons, has the game bind its defaults, and describes
// the keys of a button as text. Nothing here makes one in this program.
#pragma once

#include "VXF/vxf_object.h"

class VXFKeyMap;

class CVXFControls : public CVXFObject {
 public:
  // Room for five key texts joined by "/".
  enum : UInt16 { kDescriptionSize = 64, kNoKeysStringId = 25 };

  explicit CVXFControls(CVXFObject* parent);
  ~CVXFControls() override;

  // Takes ownership of keyMap (a previous one is shut down and deleted).
  void setKeyMap(VXFKeyMap* keyMap);
  VXFKeyMap* keyMap() const { return m_keyMap; }

  // Stores the flag and has the key map bind the game's defaults; the key
  // map's negative result, else 0.
  VXStatus init(UInt8 flag);
  VXStatus shutdown();
  // The button keyCode is bound to; 0 without a key map.
  Int16 query(UInt16 keyCode);
  // The keys bound to button joined by "/", or string 25 when there are
  // none; empty without a key map or an application. text holds size bytes
  // and is always terminated.
  char* describeButton(char* text, UInt16 size, UInt16 button);
  Int32 passValue(Int32 value);

  UInt8 flag() const { return m_flag; }

 private:
  VXFKeyMap* m_keyMap = nullptr;
  UInt8 m_flag = 0;
};

// The text of one key code: the character of a printable key, the name of a
// navigation key, else the code in hexadecimal. buffer holds size bytes.
void vxfKeyText(UInt16 keyCode, char* buffer, UInt16 size);
