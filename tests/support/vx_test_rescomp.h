// Runs the built rescomp with arguments, as a test sees a tool: its exit
// status and everything it printed.
#pragma once

#include <string>

struct VXTestRescompRun {
  int status;  // the exit status; -1 when it did not run or exit
  std::string output;
};

VXTestRescompRun vxTestRescomp(const std::string& args);
