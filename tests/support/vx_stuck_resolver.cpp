/*
 * Replaces getaddrinfo in the test program so that lookups of one host name block until a test
 * lets them go. One mutex and one condition variable cover the start count and the release flag,
 * which blocked lookups, waiting tests and the Session watchdog share.
 */
#include "support/vx_stuck_resolver.h"

#include <dlfcn.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace vxstuck {

const char kStuckHostName[] = "stuck.invalid";

namespace {

std::mutex gMutex;
std::condition_variable gChanged;
int gStarted = 0;
bool gReleased = false;

typedef int (*LookupFunction)(const char*, const char*, const struct addrinfo*, struct addrinfo**);

}  // namespace

int lookupsStarted() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gStarted;
}

bool waitForLookups(int count, int timeoutMs) {
  std::unique_lock<std::mutex> lock(gMutex);
  // The predicate is checked before sleeping and after each wake, so a count already reached
  // returns at once.
  return gChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return gStarted >= count; });
}

bool waitForRelease(int timeoutMs) {
  std::unique_lock<std::mutex> lock(gMutex);
  return gChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [] { return gReleased; });
}

void release() {
  std::lock_guard<std::mutex> lock(gMutex);
  gReleased = true;
  gChanged.notify_all();
}

bool released() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gReleased;
}

void rearm() {
  std::lock_guard<std::mutex> lock(gMutex);
  gReleased = false;
  gStarted = 0;
}

Session::Session(int timeoutMs) {
  rearm();
  m_watchdog = std::thread([timeoutMs] {
    // Only a timeout makes the watchdog release; an earlier release just ends the thread.
    if (!waitForRelease(timeoutMs)) release();
  });
}

Session::~Session() {
  // Releasing first wakes the watchdog, so the join does not sit out the timeout.
  release();
  m_watchdog.join();
}

}  // namespace vxstuck

// Takes the place of the C library's lookup for the whole test program (the
// program's own symbol comes first for every library it loads).
extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** result) {
  if (node && std::strcmp(node, vxstuck::kStuckHostName) == 0) {
    std::unique_lock<std::mutex> lock(vxstuck::gMutex);
    ++vxstuck::gStarted;
    vxstuck::gChanged.notify_all();
    vxstuck::gChanged.wait(lock, [] { return vxstuck::gReleased; });
    return EAI_AGAIN;
  }
  // RTLD_NEXT finds the definition after this one; calling getaddrinfo by name would recurse.
  static const vxstuck::LookupFunction system =
      reinterpret_cast<vxstuck::LookupFunction>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return system ? system(node, service, hints, result) : EAI_FAIL;
}
