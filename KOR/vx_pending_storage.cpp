// Stands in for the platform layer's application folder until the real one
// lands: the folder named by VX_APP_DIR, else the current folder.
#include <cstdio>
#include <cstdlib>

#include "KOR/vx_types.h"

VXStatus vxGetCallingPath(char* buffer, UInt32 size) {
  const char* dir = std::getenv("VX_APP_DIR");
  if (!dir || !*dir) dir = ".";
  int n = std::snprintf(buffer, size, "%s", dir);
  return (n < 0 || UInt32(n) >= size) ? VXStatus(vxErrFailed) : VXStatus(vxErrNone);
}
