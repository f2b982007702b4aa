/*
 * Serves canned HTTP replies on the loopback address from a background thread, handling
 * connections one after another and logging what each client sent. The constructor binds and
 * starts the thread; run accepts, and serve reads the request, picks the reply for its path and
 * sends it. m_mutex guards the replies, the hang table and the request log, which tests use while
 * the thread runs.
 */
#include "support/vx_test_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "KOR/vx_async_http.h"

namespace {

const size_t kMaxRequestBytes = 64 * 1024;

void setTimeouts(int fd) {
  timeval tv{2, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

}  // namespace

VXTestHttpServer::VXTestHttpServer() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // On failure m_listen stays -1, so ok() is false and no thread starts.
  if (fd < 0) return;
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname then reads back which one it was.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return;
  }
  m_listen = fd;
  m_port = ntohs(addr.sin_port);
  m_thread = std::thread(&VXTestHttpServer::run, this);
}

VXTestHttpServer::~VXTestHttpServer() {
  m_stop = true;
  // The join must come before m_held is walked, since the server thread adds to it without a lock.
  if (m_thread.joinable()) m_thread.join();
  for (int fd : m_held) ::close(fd);
  if (m_listen >= 0) ::close(m_listen);
}

std::string VXTestHttpServer::baseURL() const { return "http://127.0.0.1:" + std::to_string(m_port); }

void VXTestHttpServer::setReply(const std::string& path, const std::string& rawReply) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_replies[path] = rawReply;
}

void VXTestHttpServer::setHang(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_hangs[path] = true;
}

std::string VXTestHttpServer::reply(int code, const std::string& body, const std::string& extraHeaders) {
  const char* reason = code == 200 ? "OK" : code == 302 ? "Found" : code == 404 ? "Not Found" : "Status";
  // Each line in extraHeaders must end in \r\n itself, because the \r\n after it is the blank line
  // that closes the head.
  return "HTTP/1.1 " + std::to_string(code) + " " + reason + "\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

std::vector<std::string> VXTestHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

std::string VXTestHttpServer::requestLine(size_t i) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (i >= m_requests.size()) return "";
  // Without a line end, find gives npos and substr returns the whole request.
  return m_requests[i].substr(0, m_requests[i].find("\r\n"));
}

void VXTestHttpServer::run() {
  while (!m_stop) {
    pollfd p{m_listen, POLLIN, 0};
    // The short wait lets the loop notice m_stop within about 20 ms even when no client connects.
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept(m_listen, nullptr, nullptr);
    if (fd < 0) continue;
    setTimeouts(fd);
    serve(fd);
  }
}

void VXTestHttpServer::serve(int fd) {
  // Read the request head; a GET has nothing after it, and whatever else came
  // in the same reads is kept so tests can see it.
  std::string request;
  char buffer[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // The size is tested before each read, so the last one can take the request past the limit by
  // less than one buffer.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes &&
         std::chrono::steady_clock::now() < deadline && !m_stop) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    // A closed or failed connection ends the reading, but what came so far is still logged and
    // answered.
    if (n <= 0) break;
    request.append(buffer, size_t(n));
  }
  // Give a body, if the client wrongly sent one, a moment to arrive.
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 20) > 0) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) request.append(buffer, size_t(n));
  }

  std::string target;
  const size_t sp1 = request.find(' ');
  if (sp1 != std::string::npos) {
    const size_t sp2 = request.find(' ', sp1 + 1);
    // "GET /a?b=1 HTTP/1.1" gives the target "/a?b=1" and, below, the path "/a". Without a first
    // space both stay empty.
    target = request.substr(sp1 + 1, sp2 == std::string::npos ? std::string::npos : sp2 - sp1 - 1);
  }
  const std::string path = target.substr(0, target.find('?'));

  std::string out;
  bool hang = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Logged before any reply goes out, so a client that has its answer can already find its
    // request. The reply is copied under the lock and sent without it.
    m_requests.push_back(request);
    hang = m_hangs.count(path) != 0;
    auto it = m_replies.find(path);
    out = it != m_replies.end() ? it->second : reply(404, "");
  }
  if (hang) {
    // The socket stays open, so the client sees a silent connection rather than a closed one.
    m_held.push_back(fd);
    return;
  }
  size_t sent = 0;
  while (sent < out.size() && !m_stop) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished client
    // into an error instead of a SIGPIPE.
    ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += size_t(n);
  }
  ::close(fd);
}

VXStatus vxTestPollHttp(CVXAsyncHttp& client, int timeoutMs) {
  VXStatus status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (client.m_busy && std::chrono::steady_clock::now() < deadline) {
    status = client.poll();
    // No sleep follows the poll that finishes the transfer.
    if (client.m_busy) usleep(1000);
  }
  return status;
}
