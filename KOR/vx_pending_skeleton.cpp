// Do-nothing stand-ins for services that are built elsewhere in the program;
// each stands in until the real one lands and is then deleted.
#include "KOR/vx_pending_skeleton.h"

VXStatus vxGraphicsInit() { return vxErrNone; }

VXStatus vxGraphicsShutdown() { return vxErrNone; }

VXStatus vxSelectScreenTarget() { return vxErrNone; }
