// Stand-ins for functions of other parts of the core that the resource
// manager and the display metrics call; each stands in until the real one
// lands and is deleted then.
#include "KOR/vx_app_config.h"
#include "KOR/vx_types.h"

// Sound interface: with no sounds loaded there is nothing to unload or load.
VXStatus vxSoundLoadAll() { return 0; }
void vxSoundUnloadAll() {}

// Platform layer: the quit flag and the native rectangle (240 x 320 until a
// video mode is set).
void vxRequestQuit() {}
Int16 vxGetNativeWidth() { return 240; }
Int16 vxGetNativeHeight() { return 320; }
Int32 vxGetOrientationMode() { return gVXAppConfig.m_orientationMode; }
