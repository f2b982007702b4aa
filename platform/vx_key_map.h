// SDL key symbols to the device's key codes, in one table.
#pragma once

#include <SDL.h>

#include "KOR/vx_types.h"

// The device key code of a pressed key: the navigation and editing keys by
// the table, typed characters as themselves (with the shift state applied);
// 0 for a key the device does not have (modifiers alone, function keys).
UInt16 vxMapSDLKey(const SDL_keysym& key);
