// The game's default key bindings, which the controls service has the key
// map bind at start-up through bindDefaultKeys (declared with the framework's
// other game hooks): device keys 0 and 1 to buttons 0 and 1; keys 2, 3 and 4
// (7, 8 and 6 on the alternate layout) to buttons 2, 3 and 8; on a five-key
// device also the digits 2, 8, 4, 6 and 5 to buttons 0, 1, 2, 3 and 8.
// Always 0.
#pragma once

#include "VXF/vxf_game_hooks.h"
