// The asynchronous HTTP client: the owner fills in a request, starts it and
// then polls once per frame until the transfer has ended. No call blocks and
// no thread is started. A transfer counts as successful only with HTTP status
// 200 and a whole body.
#pragma once

#include <cstdint>
#include <string>

#include "KOR/vx_chunk_buffer.h"
#include "KOR/vx_http_request.h"
#include "KOR/vx_types.h"

enum VXHttpState : UInt32 {
  vxHttpIdle = 0,       // new, or the last transfer ended with status 200
  vxHttpClosed = 1,     // close was called
  vxHttpRunning = 2,    // a transfer is in progress
  vxHttpBusy = 3,       // start was refused while a transfer was running
  vxHttpBadStatus = 8,  // the last transfer ended without status 200 or failed
};

class CVXAsyncHttp {
 public:
  // Reply bodies longer than this end the transfer as failed, so a runaway
  // server cannot fill memory and a cut body is never taken for a whole one.
  static constexpr UInt32 kMaxBodySize = 64 * 1024;

  virtual ~CVXAsyncHttp();
  // Sets up the transfer machinery: 0, or -1 when it cannot be made.
  virtual VXStatus init() = 0;
  virtual VXStatus shutdown() = 0;
  virtual VXStatus setURL(const char* url);
  virtual VXStatus notImplemented();
  // Keeps the body with the request; -1, as bodies are never sent.
  virtual VXStatus setBody(const char* body);
  virtual VXStatus setRequest(const VXHttpRequest& request);
  // 0 when started (or ended at once with status 200), -1 otherwise.
  virtual VXStatus start() = 0;
  virtual VXStatus close() = 0;
  // 0 while running and after success, -1 after a failed transfer.
  virtual VXStatus poll() = 0;

  // Letters and digits stay; every other byte becomes "%" and two lower-case
  // hexadecimal digits.
  static std::string escapeURL(const std::string& text);
  // parameters[key] := value, both escaped first when escape is set.
  static void addParameter(VXHttpRequest& request, const std::string& key, const std::string& value,
                           bool escape);
  static void addParameter(VXHttpRequest& request, const std::string& key, int64_t value, bool escape);
  // The URL and, with parameters, "?" and key=value pairs in key order joined
  // by "&", inserted as stored.
  static std::string buildURL(const VXHttpRequest& request);

  UInt8 m_busy = 0;
  VXHttpState m_state = vxHttpIdle;
  CVXChunkBuffer m_body;
  VXHttpRequest m_request;

 protected:
  CVXAsyncHttp() = default;
  CVXAsyncHttp(const CVXAsyncHttp&) = delete;
  CVXAsyncHttp& operator=(const CVXAsyncHttp&) = delete;
};

// Where CVXAsyncHttpLinux::create takes its clients from: tests install a
// fake; null restores the libcurl client.
typedef CVXAsyncHttp* (*VXAsyncHttpFactory)();
void vxSetAsyncHttpFactory(VXAsyncHttpFactory factory);
VXAsyncHttpFactory vxGetAsyncHttpFactory();
