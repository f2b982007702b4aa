/*
 * Checks how vxMapSDLKey turns SDL key events into the device's key codes. The cases are keysyms
 * filled in by hand, so the table needs neither a window nor an event queue.
 */
#include "platform/vx_key_map.h"

#include <gtest/gtest.h>

namespace {

// A unicode of 0 stands for a press that carries no text; the fields not set here stay zero.
SDL_keysym key(SDLKey symbol, Uint16 unicode = 0, SDLMod mod = KMOD_NONE) {
  SDL_keysym k{};
  k.sym = symbol;
  k.unicode = unicode;
  k.mod = mod;
  return k;
}

TEST(KeyMapTest, MapsKeysToTheDeviceCodes) {
  // An expected code of 0 means the press gives no key. Text can decide over the symbol: keypad 8
  // gives '8' with text and vxKeyUp without. The SDLK_WORLD_64 rows share one symbol, so their
  // results differ through the character alone.
  struct Case {
    const char* name;
    SDL_keysym key;
    UInt16 code;
  } cases[] = {
      {"up", key(SDLK_UP), vxKeyUp},
      {"down", key(SDLK_DOWN), vxKeyDown},
      {"left", key(SDLK_LEFT), vxKeyLeft},
      {"right", key(SDLK_RIGHT), vxKeyRight},
      {"escape is back", key(SDLK_ESCAPE, 27), vxKeyBack},
      {"delete", key(SDLK_DELETE, 127), vxKeyDelete},
      {"backspace", key(SDLK_BACKSPACE, 8), vxKeyBackspace},
      {"tab", key(SDLK_TAB, 9), vxKeyTab},
      {"shift tab", key(SDLK_TAB, 9, KMOD_LSHIFT), vxKeyBackTab},
      {"return", key(SDLK_RETURN, 13), vxKeyEnter},
      {"keypad enter", key(SDLK_KP_ENTER, 13), vxKeyEnter},
      {"menu", key(SDLK_MENU), vxKeyMenu},
      {"letter", key(SDLK_a, 'a'), 'a'},
      {"shifted letter", key(SDLK_a, 'A', KMOD_LSHIFT), 'A'},
      {"letter without text", key(SDLK_q), 'q'},
      {"digit", key(SDLK_7, '7'), '7'},
      {"punctuation", key(SDLK_COMMA, ','), ','},
      {"space", key(SDLK_SPACE, ' '), ' '},
      {"keypad digit with num lock", key(SDLK_KP8, '8'), '8'},
      {"keypad arrow without num lock", key(SDLK_KP8), vxKeyUp},
      {"shift alone", key(SDLK_LSHIFT), 0},
      {"function key", key(SDLK_F5), 0},
      {"accented letters are typed as their character", key(SDLK_WORLD_64, 0xE9), 0xE9},
      {"letters beyond Latin-1 too", key(SDLK_WORLD_64, 0x153), 0x153},
      {"a character whose code a device key uses is not typed", key(SDLK_WORLD_64, vxKeyMenu), 0},
      {"control characters are not typed", key(SDLK_WORLD_64, 0x85), 0},
  };
  // EXPECT goes on after a mismatch, so one run names each wrong row.
  for (const Case& c : cases) EXPECT_EQ(vxMapSDLKey(c.key), c.code) << c.name;
}

}  // namespace
