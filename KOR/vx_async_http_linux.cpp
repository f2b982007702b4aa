#include "KOR/vx_async_http_linux.h"

#include <cstring>
#include <new>

CVXAsyncHttp* CVXAsyncHttpLinux::create() {
  if (VXAsyncHttpFactory factory = vxGetAsyncHttpFactory()) return factory();
  return new (std::nothrow) CVXAsyncHttpLinux();
}

CVXAsyncHttpLinux::~CVXAsyncHttpLinux() { shutdown(); }

VXStatus CVXAsyncHttpLinux::init() {
  if (!m_multi) m_multi = curl_multi_init();
  return m_multi ? VXStatus(vxErrNone) : VXStatus(vxErrFailed);
}

VXStatus CVXAsyncHttpLinux::shutdown() {
  releaseEasy();
  if (m_multi) {
    curl_multi_cleanup(m_multi);
    m_multi = nullptr;
  }
  return vxErrNone;
}

void CVXAsyncHttpLinux::releaseEasy() {
  if (!m_easy) return;
  // An easy handle is taken out of the multi handle before it is freed, so
  // the multi handle never refers to a freed transfer.
  if (m_multi) curl_multi_remove_handle(m_multi, m_easy);
  curl_easy_cleanup(m_easy);
  m_easy = nullptr;
}

size_t CVXAsyncHttpLinux::receive(char* data, size_t size, size_t count, void* context) {
  CVXAsyncHttpLinux* self = static_cast<CVXAsyncHttpLinux*>(context);
  const size_t n = size * count;
  if (n == 0) return 0;
  // Taking fewer bytes than offered makes libcurl end the transfer with a
  // write error, which checkResponse reports as a failure.
  if (n > kMaxBodySize - self->m_body.size()) return 0;
  UInt8* block = new (std::nothrow) UInt8[n];
  if (!block) return 0;
  std::memcpy(block, data, n);
  self->m_body.append(UInt32(n), block);
  return n;
}

bool CVXAsyncHttpLinux::perform() {
  int running = 0;
  while (curl_multi_perform(m_multi, &running) == CURLM_CALL_MULTI_PERFORM) {
  }
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == m_easy) m_result = message->data.result;
  }
  return running > 0;
}

VXStatus CVXAsyncHttpLinux::checkResponse() {
  long code = 0;
  if (m_result != CURLE_OK) {
    // A transfer cut off after its status line (dropped connection, body too
    // long) keeps the server's 200; its body is not whole, so it failed.
    m_state = vxHttpBadStatus;
  } else if (curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK) {
    m_state = code == 200 ? vxHttpIdle : vxHttpBadStatus;
  }
  return m_state == vxHttpIdle ? VXStatus(vxErrNone) : VXStatus(vxErrFailed);
}

VXStatus CVXAsyncHttpLinux::start() {
  if (!m_multi) init();
  if (!m_multi) return vxErrFailed;
  if (m_busy) {
    m_state = vxHttpBusy;
    return vxErrNone;
  }
  const std::string url = buildURL(m_request);
  if (url.empty()) return vxErrFailed;

  releaseEasy();
  m_easy = curl_easy_init();
  if (!m_easy) return vxErrFailed;
  std::memset(m_errorText, 0, sizeof m_errorText);
  curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CVXAsyncHttpLinux::receive);
  curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(m_easy, CURLOPT_NOPROGRESS, 1L);
  curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_errorText);
  curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
  // A server that keeps sending the client on (a loop, or an endless chain)
  // ends the transfer as failed instead of holding it for good.
  curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, long(kMaxRedirects));
#if LIBCURL_VERSION_NUM >= 0x075700
  // Ending a transfer whose host-name lookup still runs must not wait for
  // the lookup: the resolver thread is let go and cleans up after itself
  // when the lookup returns, so a resolver that never answers cannot
  // freeze the frame that closes the transfer.
  curl_easy_setopt(m_easy, CURLOPT_QUICK_EXIT, 1L);
#endif

  if (curl_multi_add_handle(m_multi, m_easy) != CURLM_OK) {
    releaseEasy();
    return vxErrFailed;
  }
  m_busy = 1;
  m_state = vxHttpIdle;
  m_result = CURLE_OK;
  m_body.clear();

  if (perform()) {
    m_state = vxHttpRunning;
    return vxErrNone;
  }
  m_busy = 0;
  return checkResponse();
}

VXStatus CVXAsyncHttpLinux::close() {
  releaseEasy();
  m_state = vxHttpClosed;
  m_busy = 0;
  return vxErrNone;
}

VXStatus CVXAsyncHttpLinux::poll() {
  if (!m_easy) return vxErrNone;
  if (m_busy && perform()) return vxErrNone;
  m_busy = 0;
  return checkResponse();
}
