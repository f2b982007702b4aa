#include "KOR/vx_settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

VXStatus vxMakePath(const char* path) {
  if (!path || !*path) return vxErrNone;
  char buffer[1024];
  std::strncpy(buffer, path, sizeof buffer - 1);
  buffer[sizeof buffer - 1] = 0;
  size_t n = std::strlen(buffer);
  if (n > 1 && buffer[n - 1] == '/') buffer[--n] = 0;
  for (size_t i = 1; i <= n; ++i) {
    if (buffer[i] != '/' && buffer[i] != 0) continue;
    char saved = buffer[i];
    buffer[i] = 0;
    ::mkdir(buffer, 0700);  // an existing directory is fine
    buffer[i] = saved;
  }
  return vxErrNone;
}

VXStatus vxReportHighscore() { return vxErrNone; }
