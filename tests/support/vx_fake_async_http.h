// A scripted stand-in for the HTTP client, for owners' tests that need no
// sockets: installed as the client factory, it records every client made and
// every URL started, and ends each transfer as the next scripted outcome says.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "KOR/vx_async_http.h"

struct VXFakeHttpOutcome {
  int polls = 0;  // polls that report "running" before the end
  int status = 200;
  std::string body;
};

class VXFakeAsyncHttp : public CVXAsyncHttp {
 public:
  // Installs the fake as the factory and clears the record and the script.
  static void install();
  // Restores the real client.
  static void uninstall();

  static int created;                       // clients made
  static int live;                          // clients not yet deleted
  static std::vector<std::string> started;  // built URLs, in start order
  static std::deque<VXFakeHttpOutcome> script;

  ~VXFakeAsyncHttp() override;
  VXStatus init() override { return 0; }
  VXStatus shutdown() override { return 0; }
  VXStatus start() override;
  VXStatus close() override;
  VXStatus poll() override;

 private:
  VXFakeAsyncHttp() = default;
  static CVXAsyncHttp* make();
  VXStatus finish();

  VXFakeHttpOutcome m_outcome;
};
