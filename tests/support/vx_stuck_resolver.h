// A host-name lookup that never answers, for tests of what happens while a
// transfer waits for one. The test programs carry their own getaddrinfo:
// a lookup of kStuckHostName blocks until the test releases it and then
// fails; every other name goes to the system's resolver unchanged.
#pragma once

#include <thread>

namespace vxstuck {

extern const char kStuckHostName[];

// How many lookups of the stuck name have begun so far.
int lookupsStarted();
// Waits up to timeoutMs for the count of begun lookups to reach count.
bool waitForLookups(int count, int timeoutMs);
// Waits up to timeoutMs for release; whether it came.
bool waitForRelease(int timeoutMs);
// Lets every stuck lookup return (failing) now and from then on.
void release();
// Whether release has been called since the last rearm.
bool released();
// Stuck lookups block again (tests start with this).
void rearm();

// For one test: stuck lookups block from construction on; should nothing
// release them within timeoutMs (the code under test waits for one), they
// are let go so that the test fails instead of hanging. The destructor lets
// them go and waits for that.
class Session {
 public:
  explicit Session(int timeoutMs = 10000);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

 private:
  std::thread m_watchdog;
};

}  // namespace vxstuck
