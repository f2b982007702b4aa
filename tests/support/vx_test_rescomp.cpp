/*
 * Runs the rescomp binary through a shell pipe and collects its output and exit status.
 */
#include "support/vx_test_rescomp.h"

#include <sys/wait.h>

#include <cstdio>

VXTestRescompRun vxTestRescomp(const std::string& args) {
  const std::string command = std::string(VX_TEST_BIN_DIR) + "/rescomp " + args + " 2>&1";
  VXTestRescompRun run{-1, ""};
  FILE* p = popen(command.c_str(), "r");
  if (!p) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) run.output.append(buffer, n);
  const int rc = pclose(p);
  // A run ended by a signal has no exit code and gives -1.
  run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return run;
}
