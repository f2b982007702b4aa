// Stand-ins for the sound interface's loaders that the resource manager
// calls when the display profile changes; they stand in until the real ones
// land and are deleted then.
#include "KOR/vx_types.h"

// With no sounds loaded there is nothing to unload or load.
VXStatus vxSoundLoadAll() { return 0; }
void vxSoundUnloadAll() {}
