/*
 * Runs the real HTTP client against a server inside the test process and checks both sides: the
 * request bytes the server saw, and the client's status, state and body. Each test gets its own
 * server and a fresh, initialised client from the fixture. Most go through fetch, which carries a
 * transfer to its end; those that need one still in flight call start and poll themselves. The
 * last test replaces the server with a host name lookup that hangs.
 */
#include "KOR/vx_async_http_linux.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "support/vx_stuck_resolver.h"
#include "support/vx_test_http_server.h"

namespace {

// Copies out as many bytes as the body reports; for an empty body the read asks for 0 bytes.
std::string bodyOf(const CVXAsyncHttp& client) {
  std::string out(client.m_body.size(), '\0');
  client.m_body.read(0, UInt32(out.size()), &out[0]);
  return out;
}

class CVXAsyncHttpLinuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vxSetAsyncHttpFactory(nullptr);
    // A fatal failure in SetUp skips the test body, so the tests can rely on the server and
    // client.
    ASSERT_TRUE(server.ok());
    client.reset(CVXAsyncHttpLinux::create());
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(client->init(), 0);
  }

  // Starts a GET of path on the test server and polls it to its end; the
  // last result of start or poll.
  VXStatus fetch(const std::string& path) {
    client->setURL((server.baseURL() + path).c_str());
    VXStatus status = client->start();
    // A transfer may already be over when start returns. Then start's own status is the answer,
    // and polling is left out.
    if (client->m_busy) status = vxTestPollHttp(*client);
    return status;
  }

  // Declared before the client, so it is destroyed after it and outlives any transfer still
  // running.
  VXTestHttpServer server;
  std::unique_ptr<CVXAsyncHttp> client;
};

}  // namespace

TEST_F(CVXAsyncHttpLinuxTest, NewClientIsIdleAndEmpty) {
  EXPECT_EQ(client->m_busy, 0);
  EXPECT_EQ(client->m_state, vxHttpIdle);
  EXPECT_EQ(client->m_body.size(), 0u);
  // There is no URL yet either, which EmptyUrlStartsNothing depends on.
  EXPECT_TRUE(client->m_request.url.empty());
  EXPECT_EQ(client->notImplemented(), -1);
}

TEST_F(CVXAsyncHttpLinuxTest, FetchesTheBuiltUrlAsAPlainGet) {
  server.setReply("/data", VXTestHttpServer::reply(200, "hello body"));
  VXHttpRequest request;
  request.url = server.baseURL() + "/data";
  // Added as zz then aa, but expected in the order of their names, with the space as %20:
  // "aa=1&zz=2%202".
  CVXAsyncHttp::addParameter(request, "zz", "2 2", true);
  CVXAsyncHttp::addParameter(request, "aa", "1", true);
  // A method and a body are set on purpose: the request must still go out as a GET without them.
  request.method = 1;
  request.body = "never sent";
  ASSERT_EQ(client->setRequest(request), 0);
  EXPECT_EQ(client->setBody("also never sent"), -1);

  VXStatus status = client->start();
  EXPECT_EQ(status, 0);
  // Start may finish the transfer at once or leave it running; both are accepted.
  EXPECT_TRUE(client->m_busy == 0 || client->m_state == vxHttpRunning);
  EXPECT_EQ(vxTestPollHttp(*client), 0);

  EXPECT_EQ(client->m_busy, 0);
  EXPECT_EQ(client->m_state, vxHttpIdle);
  EXPECT_EQ(bodyOf(*client), "hello body");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requestLine(0), "GET /data?aa=1&zz=2%202 HTTP/1.1");
  const std::string raw = server.requests()[0];
  EXPECT_EQ(raw.find("never sent"), std::string::npos) << raw;
  EXPECT_EQ(raw.find("Content-Length"), std::string::npos) << raw;
  // The blank line that ends the head is 4 bytes long, so the request must stop right after it.
  EXPECT_EQ(raw.size(), raw.find("\r\n\r\n") + 4) << "bytes after the request head: " << raw;
}

TEST_F(CVXAsyncHttpLinuxTest, UrlWithoutParametersIsFetchedExactly) {
  server.setReply("/plain", VXTestHttpServer::reply(200, "x"));
  EXPECT_EQ(fetch("/plain"), 0);
  // No "?" is added when there are no parameters.
  EXPECT_EQ(server.requestLine(0), "GET /plain HTTP/1.1");
}

// One client goes through all the cases in turn, so a success after a failure also shows that the
// old state does not stick.
TEST_F(CVXAsyncHttpLinuxTest, EndStatesFollowTheFinalResponse) {
  struct Case {
    const char* name;
    std::string reply;
    VXHttpState state;
    VXStatus status;
    // Compared only in the cases that end idle; in the failed ones it is not checked.
    std::string body;
  } cases[] = {
      {"ok", VXTestHttpServer::reply(200, "fine"), vxHttpIdle, 0, "fine"},
      {"empty", VXTestHttpServer::reply(200, ""), vxHttpIdle, 0, ""},
      {"missing", VXTestHttpServer::reply(404, "gone"), vxHttpBadStatus, -1, "gone"},
      {"error", VXTestHttpServer::reply(500, ""), vxHttpBadStatus, -1, ""},
      {"moved", VXTestHttpServer::reply(302, "", "Location: /final\r\n"), vxHttpIdle, 0, "landed"},
      {"movedaway", VXTestHttpServer::reply(302, "", "Location: /nowhere\r\n"), vxHttpBadStatus, -1, ""},
      // A body cut short of its Content-Length still carries status 200.
      {"cut", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly this",
       vxHttpBadStatus, -1, "only this"},
      {"garbage", "not http at all\r\n\r\n", vxHttpBadStatus, -1, ""},
  };
  // The target of the "moved" case, so it is set before the loop.
  server.setReply("/final", VXTestHttpServer::reply(200, "landed"));
  for (const Case& c : cases) {
    server.setReply(std::string("/") + c.name, c.reply);
    EXPECT_EQ(fetch(std::string("/") + c.name), c.status) << c.name;
    EXPECT_EQ(client->m_busy, 0) << c.name;
    EXPECT_EQ(client->m_state, c.state) << c.name;
    if (c.state == vxHttpIdle) {
      EXPECT_EQ(bodyOf(*client), c.body) << c.name;
    }
    // Polling after the end repeats the same answer.
    EXPECT_EQ(client->poll(), c.status) << c.name;
    EXPECT_EQ(client->m_state, c.state) << c.name;
  }
}

TEST_F(CVXAsyncHttpLinuxTest, BodyAtTheCapIsKeptAndOneByteMoreFails) {
  // Exactly the largest body allowed; adding "b" goes one byte over, and the third reply is
  // 1,048,576 bytes.
  const std::string full(CVXAsyncHttp::kMaxBodySize, 'a');
  server.setReply("/full", VXTestHttpServer::reply(200, full));
  server.setReply("/over", VXTestHttpServer::reply(200, full + "b"));
  server.setReply("/huge", VXTestHttpServer::reply(200, std::string(1 << 20, 'c')));

  EXPECT_EQ(fetch("/full"), 0);
  EXPECT_EQ(client->m_state, vxHttpIdle);
  EXPECT_EQ(client->m_body.size(), CVXAsyncHttp::kMaxBodySize);

  for (const char* path : {"/over", "/huge"}) {
    EXPECT_EQ(fetch(path), -1) << path;
    EXPECT_EQ(client->m_state, vxHttpBadStatus) << path;
    // A failed transfer may keep part of the body, but never more than the cap.
    EXPECT_LE(client->m_body.size(), CVXAsyncHttp::kMaxBodySize) << path;
  }
}

TEST_F(CVXAsyncHttpLinuxTest, NoServerEndsInBadStatus) {
  // A port that was just free: nothing listens there.
  std::string url;
  {
    VXTestHttpServer gone;
    // The address is copied before the block ends, because the server is destroyed there.
    url = gone.baseURL() + "/x";
  }
  client->setURL(url.c_str());
  VXStatus status = client->start();
  // The refused connection may show up in start or in a later poll, so the status is taken from
  // whichever ends the transfer.
  if (client->m_busy) status = vxTestPollHttp(*client);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(client->m_state, vxHttpBadStatus);
}

TEST_F(CVXAsyncHttpLinuxTest, StartWhileRunningIsRefusedAndTheTransferGoesOn) {
  // This path keeps the transfer unfinished, so there is something running to refuse the second
  // start.
  server.setHang("/slow");
  client->setURL((server.baseURL() + "/slow").c_str());
  ASSERT_EQ(client->start(), 0);
  ASSERT_EQ(client->m_state, vxHttpRunning);
  // Let the request reach the server.
  for (int i = 0; i < 500 && server.requests().empty(); ++i) {
    client->poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(server.requests().size(), 1u);

  client->setURL((server.baseURL() + "/other").c_str());
  // The refusal shows only in the state: start still returns 0, and m_busy stays 1 for the first
  // transfer.
  EXPECT_EQ(client->start(), 0);
  EXPECT_EQ(client->m_state, vxHttpBusy);
  EXPECT_EQ(client->m_busy, 1);
  // About 40 ms of polling gives a wrongly started second request time to reach the server, where
  // the count below would show it.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(client->poll(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(client->m_state, vxHttpBusy);
  EXPECT_EQ(server.requests().size(), 1u) << "the running transfer was restarted";
}

TEST_F(CVXAsyncHttpLinuxTest, OwnerGivesUpWithCloseAndTheClientCanStartAgain) {
  server.setHang("/slow");
  server.setReply("/next", VXTestHttpServer::reply(200, "next"));
  client->setURL((server.baseURL() + "/slow").c_str());
  ASSERT_EQ(client->start(), 0);
  // The owner's own clock runs out: close never waits for the server.
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(client->close(), 0);
  // The server never finishes this reply, so a close that waited for it would go past the limit.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
  EXPECT_EQ(client->m_state, vxHttpClosed);
  EXPECT_EQ(client->m_busy, 0);
  EXPECT_EQ(client->poll(), 0);  // nothing left to advance

  // The same client is used again without another init.
  EXPECT_EQ(fetch("/next"), 0);
  EXPECT_EQ(bodyOf(*client), "next");
}

TEST_F(CVXAsyncHttpLinuxTest, SecondTransferReplacesTheBody) {
  server.setReply("/a", VXTestHttpServer::reply(200, "first reply"));
  // Shorter than the first reply on purpose: writing over the old body without clearing it would
  // leave "2ndst reply".
  server.setReply("/b", VXTestHttpServer::reply(200, "2nd"));
  EXPECT_EQ(fetch("/a"), 0);
  EXPECT_EQ(fetch("/b"), 0);
  EXPECT_EQ(bodyOf(*client), "2nd");
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(CVXAsyncHttpLinuxTest, EmptyUrlStartsNothing) {
  // No URL was set, so start fails at once and the state stays idle instead of turning to bad
  // status.
  EXPECT_EQ(client->start(), -1);
  EXPECT_EQ(client->m_busy, 0);
  EXPECT_EQ(client->m_state, vxHttpIdle);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CVXAsyncHttpLinuxTest, ShutdownReleasesHandlesAndStartMakesThemAgain) {
  server.setReply("/a", VXTestHttpServer::reply(200, "a"));
  EXPECT_EQ(fetch("/a"), 0);
  EXPECT_EQ(client->shutdown(), 0);
  // The fixture made the client with CVXAsyncHttpLinux::create, so the cast is valid; it is needed
  // to see the two handles.
  CVXAsyncHttpLinux* real = static_cast<CVXAsyncHttpLinux*>(client.get());
  EXPECT_EQ(real->m_multi, nullptr);
  EXPECT_EQ(real->m_easy, nullptr);
  EXPECT_EQ(client->m_state, vxHttpIdle);
  // Works without a new init, so start has to make the released handles again.
  EXPECT_EQ(fetch("/a"), 0);
}

TEST_F(CVXAsyncHttpLinuxTest, AFewRedirectsAreFollowedAndALoopEndsAsFailed) {
  // /hop1 .. /hop5 lead to /final: five redirects still land.
  server.setReply("/final", VXTestHttpServer::reply(200, "landed"));
  for (int i = 1; i <= 5; ++i) {
    // hop1 leads to hop2 and so on, and hop5 to /final: five redirects, hence six requests.
    const std::string next = i == 5 ? "/final" : "/hop" + std::to_string(i + 1);
    server.setReply("/hop" + std::to_string(i), VXTestHttpServer::reply(302, "", "Location: " + next + "\r\n"));
  }
  EXPECT_EQ(fetch("/hop1"), 0);
  EXPECT_EQ(client->m_state, vxHttpIdle);
  EXPECT_EQ(bodyOf(*client), "landed");
  EXPECT_EQ(server.requests().size(), 6u);

  // A redirect to itself: given up after the same few, not followed on.
  server.setReply("/loop", VXTestHttpServer::reply(302, "", "Location: /loop\r\n"));
  EXPECT_EQ(fetch("/loop"), -1);
  EXPECT_EQ(client->m_busy, 0) << "the transfer has ended";
  EXPECT_EQ(client->m_state, vxHttpBadStatus);
  // The server's count runs on from the first half: 6 requests, 1 for /loop itself, then one for
  // each redirect followed.
  EXPECT_EQ(server.requests().size(), 6u + 1u + CVXAsyncHttpLinux::kMaxRedirects);
}

TEST_F(CVXAsyncHttpLinuxTest, EndingATransferDoesNotWaitForAStuckHostNameLookup) {
  vxstuck::Session stuck;

  // Three ways to end a transfer: 0 closes it, 1 shuts the client down, 2 only deletes it.
  for (int way = 0; way < 3; ++way) {
    // Each round needs a new client, since the one before was deleted at its end.
    client.reset(CVXAsyncHttpLinux::create());
    ASSERT_EQ(client->init(), 0);
    client->setURL((std::string("http://") + vxstuck::kStuckHostName + "/remote").c_str());
    ASSERT_EQ(client->start(), 0) << way;
    EXPECT_EQ(client->m_busy, 1) << way;
    // Lookups add up over the rounds, so round 0 waits for 1 and round 2 for 3. Without this wait
    // the transfer could end before its lookup began, and the test would prove nothing.
    ASSERT_TRUE(vxstuck::waitForLookups(way + 1, 5000)) << "the lookup began, way " << way;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(client->poll(), 0) << "polls never wait for the lookup";

    const auto before = std::chrono::steady_clock::now();
    if (way == 0) client->close();
    if (way == 1) client->shutdown();
    // Runs in every round, so a client that was closed or shut down is also deleted while the
    // lookup hangs.
    client.reset();  // way 2: deleted as it is
    const auto took = std::chrono::steady_clock::now() - before;
    // The check is whether the lookup was let go, not how long the ending took; the time is only
    // printed, so a slow machine cannot fail the test by it.
    EXPECT_FALSE(vxstuck::released()) << "way " << way << ": ending the transfer waited for the lookup";
    std::printf("way %d: ended in %.3f ms while the lookup was stuck\n", way,
                std::chrono::duration<double, std::milli>(took).count());
  }
}
