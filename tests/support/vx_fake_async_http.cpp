/*
 * Plays scripted HTTP outcomes through the client's usual start and poll calls. Each accepted
 * start records its URL and takes the next outcome, which ends at once or after its polls run out.
 * Counters and script are static, shared by all clients, and cleared by install.
 */
#include "support/vx_fake_async_http.h"

#include <cstring>

int VXFakeAsyncHttp::created = 0;
int VXFakeAsyncHttp::live = 0;
std::vector<std::string> VXFakeAsyncHttp::started;
std::deque<VXFakeHttpOutcome> VXFakeAsyncHttp::script;

void VXFakeAsyncHttp::install() {
  created = 0;
  live = 0;
  started.clear();
  script.clear();
  vxSetAsyncHttpFactory(&VXFakeAsyncHttp::make);
}

void VXFakeAsyncHttp::uninstall() { vxSetAsyncHttpFactory(nullptr); }

CVXAsyncHttp* VXFakeAsyncHttp::make() {
  ++created;
  ++live;
  return new VXFakeAsyncHttp();
}

VXFakeAsyncHttp::~VXFakeAsyncHttp() { --live; }

VXStatus VXFakeAsyncHttp::start() {
  if (m_busy) {
    m_state = vxHttpBusy;
    return 0;
  }
  const std::string url = buildURL(m_request);
  // A request without a URL uses up no outcome.
  if (url.empty()) return -1;
  started.push_back(url);
  if (!script.empty()) {
    m_outcome = script.front();
    script.pop_front();
  } else {
    // With the script empty, the transfer fails within start.
    m_outcome = VXFakeHttpOutcome{0, 0, ""};  // no server: no status
  }
  m_busy = 1;
  m_state = vxHttpIdle;
  m_body.clear();
  if (m_outcome.polls > 0) {
    m_state = vxHttpRunning;
    return 0;
  }
  return finish();
}

VXStatus VXFakeAsyncHttp::close() {
  m_busy = 0;
  m_state = vxHttpClosed;
  return 0;
}

VXStatus VXFakeAsyncHttp::poll() {
  if (!m_busy) return m_state == vxHttpIdle ? 0 : -1;
  // With polls at 2, two calls report running and the third finishes.
  if (m_outcome.polls-- > 0) return 0;
  return finish();
}

VXStatus VXFakeAsyncHttp::finish() {
  m_busy = 0;
  if (!m_outcome.body.empty()) {
    UInt8* block = new UInt8[m_outcome.body.size()];
    std::memcpy(block, m_outcome.body.data(), m_outcome.body.size());
    m_body.append(UInt32(m_outcome.body.size()), block);
  }
  // Any status but 200 fails, though its body is kept.
  m_state = m_outcome.status == 200 ? vxHttpIdle : vxHttpBadStatus;
  return m_state == vxHttpIdle ? 0 : -1;
}
