// A tiny HTTP server on 127.0.0.1 for tests of the HTTP client and its
// owners: it listens on an ephemeral port in its own thread, records every
// request exactly as it arrived, and answers each with the canned reply set
// for its path (404 when none was set). Every wait is bounded, and the
// destructor stops the thread.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "KOR/vx_types.h"

class CVXAsyncHttp;

class VXTestHttpServer {
 public:
  VXTestHttpServer();
  ~VXTestHttpServer();
  VXTestHttpServer(const VXTestHttpServer&) = delete;
  VXTestHttpServer& operator=(const VXTestHttpServer&) = delete;

  bool ok() const { return m_listen >= 0; }
  UInt16 port() const { return m_port; }
  // "http://127.0.0.1:<port>"
  std::string baseURL() const;

  // The bytes sent for a request whose target (without its query) is path.
  void setReply(const std::string& path, const std::string& rawReply);
  // Requests to path are read and then never answered (until the server stops).
  void setHang(const std::string& path);

  // A whole reply with a Content-Length and "Connection: close".
  static std::string reply(int code, const std::string& body, const std::string& extraHeaders = "");

  // Every request received so far, each the exact bytes read for it.
  std::vector<std::string> requests() const;
  // The request line ("GET /x?y HTTP/1.1") of request i, or "" when absent.
  std::string requestLine(size_t i) const;

 private:
  void run();
  void serve(int fd);

  int m_listen = -1;
  UInt16 m_port = 0;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_mutex;
  std::map<std::string, std::string> m_replies;
  std::map<std::string, bool> m_hangs;
  std::vector<std::string> m_requests;
  std::vector<int> m_held;  // connections left unanswered
  std::thread m_thread;
};

// Polls the client while it is busy, at most timeoutMs of wall time, sleeping
// a millisecond between polls; the last poll's result (0 when it never ran).
VXStatus vxTestPollHttp(CVXAsyncHttp& client, int timeoutMs = 5000);
