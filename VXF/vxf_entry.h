// The entry functions: the only door between the core's platform layer and
// start-up shell and the framework. Each forwards to the one current
// application object; the core passes numbers and gets statuses back.
#pragma once

#include "KOR/vx_app_config.h"
#include "KOR/vx_types.h"

class CVXFApplication;

// Fills the start-up configuration through the game; its result.
VXStatus vxfConfigure(VXAppConfig* config);
// Makes the application through the game's factory and initialises it: -9
// when none was made, else the init status.
VXStatus vxfCreateApplication();
Int16 vxfFirstStart();
// The application's tick and, unless it failed, its draw: the tick status.
Int16 vxfFrame();
Int16 vxfPen(UInt32 type, Int16 x, Int16 y, UInt32 finger);
Int16 vxfKey(UInt32 key, UInt32 second, UInt32 third);
Int16 vxfActivate(UInt32 active);
Int16 vxfRedraw();
// Exits and deletes the application: exit's status, 0 without one.
VXStatus vxfDestroyApplication();
VXStatus vxfRequestRestart();
Int16 vxfPostCommand(UInt16 command);
VXStatus vxfSuspend();
VXStatus vxfFocus(UInt32 focused);
Int16 vxfErrorAlertHook();

// The current application, null before it is made and after it is deleted.
CVXFApplication* vxfGetApplication();

// Replaces the game's factory (tests); null restores it.
typedef CVXFApplication* (*VXFApplicationFactory)();
void vxfSetApplicationFactory(VXFApplicationFactory factory);
