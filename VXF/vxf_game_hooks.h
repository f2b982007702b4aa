// What the framework asks of the game it runs. The game defines these three
// functions; the framework declares them here so that it never includes a
// header of the game.
#pragma once

#include "KOR/vx_app_config.h"
#include "KOR/vx_types.h"

class CVXFApplication;
class VXFKeyMap;

// Fills the start-up configuration before the start-up phases run.
VXStatus fillAppConfig(VXAppConfig* config);
// Makes the game's application object (null when out of memory).
CVXFApplication* createApplication();
// Binds the game's default keys into a fresh key map.
VXStatus bindDefaultKeys(VXFKeyMap* keyMap);
