#include "platform/vx_key_map.h"

namespace {

struct KeyMapping {
  SDLKey symbol;
  UInt16 code;
};

const KeyMapping kKeyTable[] = {
    {SDLK_UP, vxKeyUp},         {SDLK_DOWN, vxKeyDown},     {SDLK_LEFT, vxKeyLeft},
    {SDLK_RIGHT, vxKeyRight},   {SDLK_KP8, vxKeyUp},        {SDLK_KP2, vxKeyDown},
    {SDLK_KP4, vxKeyLeft},      {SDLK_KP6, vxKeyRight},     {SDLK_ESCAPE, vxKeyBack},
    {SDLK_DELETE, vxKeyDelete}, {SDLK_KP_PERIOD, vxKeyDelete}, {SDLK_BACKSPACE, vxKeyBackspace},
    {SDLK_TAB, vxKeyTab},       {SDLK_RETURN, vxKeyEnter},  {SDLK_KP_ENTER, vxKeyEnter},
    {SDLK_MENU, vxKeyMenu},
};

bool isPrintable(UInt32 c) { return c >= 0x20 && c < 0x7F; }

// Typed characters: ASCII, and the characters beyond it (a text entry
// stores them as UTF-8), leaving out the codes the device's own keys use.
bool isTypedCharacter(UInt32 c) {
  if (isPrintable(c)) return true;
  return c >= 0xA0 && c < 0xF000 && c != vxKeyMenu && c != 0x130 && c != vxKeyBackTab;
}

}  // namespace

UInt16 vxMapSDLKey(const SDL_keysym& key) {
  if (key.sym == SDLK_TAB && (key.mod & KMOD_SHIFT)) return vxKeyBackTab;
  // A keypad key with num lock on types its character; otherwise it is a
  // navigation key.
  if (isTypedCharacter(key.unicode)) return key.unicode;
  for (const KeyMapping& mapping : kKeyTable) {
    if (mapping.symbol == key.sym) return mapping.code;
  }
  if (isPrintable(UInt32(key.sym))) return UInt16(key.sym);
  return 0;
}
