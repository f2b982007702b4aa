// The HTTP client over libcurl's multi interface: every transfer is a GET of
// the stored request's URL, advanced only inside start and poll.
#pragma once

#include <curl/curl.h>

#include "KOR/vx_async_http.h"

class CVXAsyncHttpLinux : public CVXAsyncHttp {
 public:
  // A new client without handles, or null when memory runs out (or what an
  // installed factory makes). The only way clients are made.
  static CVXAsyncHttp* create();

  // Redirects followed before a transfer counts as failed.
  static constexpr long kMaxRedirects = 5;

  ~CVXAsyncHttpLinux() override;
  VXStatus init() override;
  VXStatus shutdown() override;
  VXStatus start() override;
  VXStatus close() override;
  VXStatus poll() override;

  CURLM* m_multi = nullptr;
  CURL* m_easy = nullptr;
  char m_errorText[CURL_ERROR_SIZE] = {};

 private:
  CVXAsyncHttpLinux() = default;
  static size_t receive(char* data, size_t size, size_t count, void* context);
  void releaseEasy();
  // Runs libcurl until it stops asking to be called again; true while the
  // transfer is still running.
  bool perform();
  // Sets m_state from the ended transfer; 0 for status 200, else -1.
  VXStatus checkResponse();

  CURLcode m_result = CURLE_OK;  // how the current or last transfer ended
};
