/*
 * Wraps one owned key map: setKeyMap hands it over, init has it bind the keys, and query and
 * describeButton read it until shutdown deletes it. Without a key map the calls still work and
 * give empty or neutral results.
 */
#include "VXF/vxf_controls.h"

#include <cstdio>
#include <cstring>

#include "KOR/vx_app_config.h"
#include "VXF/vxf_resource_handle.h"
#include "VXF/vxf_resource_manager.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_key_map.h"
#include "VXF/vxf_game_hooks.h"

namespace {

const UInt16 kMaxKeys = 5;
// The string resource holds at most 19 characters and a terminator.
const UInt16 kNoKeysTextSize = 20;

struct NamedKey {
  UInt16 code;
  const char* name;
};
const NamedKey kNamedKeys[] = {
    {vxKeyEnter, "Enter"}, {vxKeyTab, "Tab"},       {vxKeyBackTab, "BackTab"}, {vxKeyUp, "Up"},
    {vxKeyDown, "Down"},   {vxKeyLeft, "Left"},     {vxKeyRight, "Right"},     {vxKeyBackspace, "Bksp"},
    {vxKeyDelete, "Del"},  {vxKeyBack, "Back"},     {vxKeyForward, "Fwd"},     {vxKeyMenu, "Menu"},
    {' ', "Space"},
};

}  // namespace

void vxfKeyText(UInt16 keyCode, char* buffer, UInt16 size) {
  if (!buffer || size == 0) return;
  // Names are tried before characters, so a space reads "Space" and not a blank. Of the rest, 0x41
  // gives "A" and 0x7F gives "0x7F".
  for (const NamedKey& k : kNamedKeys) {
    if (k.code == keyCode) {
      std::snprintf(buffer, size, "%s", k.name);
      return;
    }
  }
  if (keyCode > ' ' && keyCode < 0x7F) {
    std::snprintf(buffer, size, "%c", char(keyCode));
  } else {
    std::snprintf(buffer, size, "0x%X", unsigned(keyCode));
  }
}

CVXFControls::CVXFControls(CVXFObject* parent) : CVXFObject(parent) { setKind(vxfKindControls, this); }

CVXFControls::~CVXFControls() { shutdown(); }

void CVXFControls::setKeyMap(VXFKeyMap* keyMap) {
  // Setting the same map again must do nothing, since shutdown would delete the very map about to
  // be stored.
  if (keyMap == m_keyMap) return;
  shutdown();
  m_keyMap = keyMap;
}

VXStatus CVXFControls::init(UInt8 flag) {
  m_flag = flag;
  if (!m_keyMap) return vxErrNone;
  const VXStatus status = m_keyMap->init(&gVXAppConfig, bindDefaultKeys);
  return status < 0 ? status : VXStatus(vxErrNone);
}

// Clearing the pointer makes a second call harmless, as when the destructor follows an explicit
// shutdown. A new map is needed before init can bind keys again.
VXStatus CVXFControls::shutdown() {
  if (m_keyMap) {
    m_keyMap->shutdown();
    delete m_keyMap;
    m_keyMap = nullptr;
  }
  return vxErrNone;
}

Int16 CVXFControls::query(UInt16 keyCode) { return m_keyMap ? Int16(m_keyMap->query(keyCode)) : 0; }

char* CVXFControls::describeButton(char* text, UInt16 size, UInt16 button) {
  if (!text || size == 0) return text;
  text[0] = 0;
  CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  if (!m_keyMap || !app) return text;
  UInt16 keys[kMaxKeys];
  const UInt16 count = m_keyMap->keysForButton(button, kMaxKeys, keys);
  if (count == 0) {
    if (app->m_resources) {
      // The smaller of the buffer and the string's full size is passed, so a short buffer is not
      // overrun.
      app->m_resources->copyString(kNoKeysStringId, text, size < kNoKeysTextSize ? size : kNoKeysTextSize);
    }
    return text;
  }
  size_t used = 0;
  for (UInt16 i = 0; i < count && i < kMaxKeys; ++i) {
    char name[16];
    vxfKeyText(keys[i], name, sizeof name);
    // snprintf returns the length it wanted, not what it wrote. With 4 bytes left, "/Up" returns 3
    // and fits, while "/Tab" returns 4 and ends the loop with a cut but terminated text. used
    // therefore stays below size, and the subtraction can't wrap.
    const int n = std::snprintf(text + used, size - used, "%s%s", i ? "/" : "", name);
    if (n < 0 || size_t(n) >= size - used) break;  // the caller's buffer is full
    used += size_t(n);
  }
  return text;
}

Int32 CVXFControls::passValue(Int32 value) {
  findAncestor(vxfKindApplication);
  return value;
}
