// The game's start-up configuration: fillAppConfig (declared with the
// framework's other game hooks) fills the record for this game, its creator
// code and image table sizes, and returns 0.
#pragma once

#include "VXF/vxf_game_hooks.h"
