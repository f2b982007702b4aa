#include "bench/bench_support.h"

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "KOR/vx_app_config.h"
#include "KOR/vx_startup.h"
#include "VXF/vxf_entry.h"

namespace {

const UInt16 kStartupPhases = 10;

}  // namespace

long benchMemoryKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, std::strlen(field), field) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
  }
  return -1;
}

std::string benchDefaultAppFolder(const char* argv0) {
  const std::string exe(argv0);
  const size_t slash = exe.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : exe.substr(0, slash);
  return dir + "/../bin/app";
}

std::string benchMakeRunFolder(const std::string& from, const char* label) {
  std::string pattern = std::string("/tmp/") + label + ".XXXXXX";
  if (!mkdtemp(&pattern[0])) return "";
  DIR* dir = opendir(from.c_str());
  if (!dir) return "";
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::ifstream in(from + "/" + name, std::ios::binary);
    std::ofstream out(pattern + "/" + name, std::ios::binary);
    out << in.rdbuf();
  }
  closedir(dir);
  return pattern;
}

bool benchRemoveRunFolder(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  bool removed = true;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (unlink((folder + "/" + name).c_str()) != 0) removed = false;
  }
  closedir(dir);
  return rmdir(folder.c_str()) == 0 && removed;
}

bool benchStartProgram(const char* label) {
  vxResetAppConfig();
  vxResetStartupState();
  vxfConfigure(&gVXAppConfig);
  for (UInt16 phase = 0; phase < kStartupPhases; ++phase) {
    const VXStatus status = vxStartupPhase(phase);
    if (status < 0) {
      std::printf("%s: start-up phase %u failed with %d\n", label, unsigned(phase), int(status));
      return false;
    }
  }
  return true;
}
