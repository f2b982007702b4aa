// The game's start-up configuration.
#pragma once

#include "KOR/vx_app_config.h"
#include "KOR/vx_types.h"

// Fills the record for this game: creator code and image table sizes; 0.
VXStatus fillAppConfig(VXAppConfig* config);
