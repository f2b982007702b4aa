// Services of the core that other parts of the program provide, declared
// here until their own headers land (see vx_pending_skeleton.cpp).
#pragma once

#include "KOR/vx_types.h"

// Settings and core preferences.
VXStatus vxOpenSettings();
void vxReadCorePrefs();
void vxWriteCorePrefs();
VXStatus vxCloseSettings();

// Graphics state.
VXStatus vxGraphicsInit();
VXStatus vxGraphicsShutdown();
VXStatus vxSelectScreenTarget();
