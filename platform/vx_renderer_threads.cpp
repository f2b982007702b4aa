/*
 * Caps the renderer's threads through the environment: 4 processors leave it alone, 5 or more set
 * 4.
 */
#include "platform/vx_renderer_threads.h"

#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace {
const long kRendererThreads = 4;
const char* const kThreadsVariable = "LP_NUM_THREADS";
}  // namespace

int vxRendererThreadsFor(long processors) { return processors > kRendererThreads ? int(kRendererThreads) : 0; }

void vxChooseRendererThreads() {
  if (getenv(kThreadsVariable)) return;
  // sysconf gives -1 on failure, which yields 0 and sets nothing.
  const int threads = vxRendererThreadsFor(sysconf(_SC_NPROCESSORS_ONLN));
  if (threads > 0) setenv(kThreadsVariable, std::to_string(threads).c_str(), 0);
}
