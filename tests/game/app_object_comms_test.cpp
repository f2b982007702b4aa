/*
 * Drives the online score client against a local HTTP server: posting a score, fetching a table,
 * and turning the outcome into a popup. A request is started with postScore or requestScores,
 * polled until it no longer answers 1, and then judged by m_result, the score rows and the message
 * fields. showResult comes after that and closeRequest last. Most tests run the whole game and
 * borrow the client of its user form, while a few use a bare client or list. The server address is
 * shared through an environment variable, which the tests unset again.
 */
#include "game/app_object_comms.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <string>
#include <thread>

#include "KOR/vx_async_http.h"
#include "KOR/vx_platform.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_resource_manager.h"
#include "VXF/vxf_system.h"
#include "game/app_application.h"
#include "game/app_user_form.h"
#include "game/screens/app_alert_form.h"
#include "support/app_game_world.h"
#include "support/vx_test_http_server.h"

namespace {

// Polls as the transfer screen does, once per frame, for at most five
// seconds of wall time: the last answer.
UInt32 pollToEnd(CAppObjectComms* comms) {
  // An answer of 1 means the request is still running. It is also what a request that never ends
  // returns, so a caller expecting 0 or 2 fails instead of hanging.
  UInt32 answer = 1;
  for (int i = 0; i < 5000 && answer == 1; ++i) {
    answer = comms->poll();
    if (answer == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return answer;
}

TEST(AppObjectComms, TheUserFormsClientFindsTheApplicationAndItsFormWhenLoaded) {
  AppGameWorld world("comms");
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  CAppUserForm* user = world.app()->userForm();
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->comms()->application(), world.app());
  EXPECT_EQ(user->comms()->userForm(), user);
  EXPECT_EQ(user->comms()->m_http, nullptr);
  // No request was made, so this checks that closing works without an HTTP client.
  user->comms()->closeRequest();
}

TEST(AppObjectComms, OutsideAUserFormItFindsNoForm) {
  // The parent has no parent of its own, so the search for a user form runs out at once and must
  // leave both pointers null.
  CVXFObject parent(nullptr);
  CAppObjectComms comms(&parent);
  comms.attach();
  EXPECT_EQ(comms.application(), nullptr);
  EXPECT_EQ(comms.userForm(), nullptr);
}

TEST(AppScoreList, RowsGoBeforeTheSentinelInArrivalOrder) {
  AppScoreList list;
  AppScoreRow row = {};
  for (Int16 rank = 1; rank <= 3; ++rank) {
    row.rank = rank;
    ASSERT_TRUE(appAppendScoreRow(&list, row));
  }
  ASSERT_EQ(list.count, 3u);
  const AppScoreNode* node = list.head;
  for (Int16 rank = 1; rank <= 3; ++rank, node = node->next) EXPECT_EQ(node->row.rank, rank);
  // The walk has passed three rows and now stands on the tail, which count leaves out; code that
  // reads rows must stop here.
  ASSERT_EQ(node, list.tail) << "a cleared sentinel ends the list";
  EXPECT_EQ(node->row.rank, 0);
  EXPECT_EQ(node->next, nullptr);
  appResetScoreList(&list);
  EXPECT_EQ(list.count, 0u);
  EXPECT_EQ(list.head, list.tail);
  appFreeScoreList(&list);
}

// The real game with its client pointed at a server of the test's own.
class CommsTest : public ::testing::Test {
 protected:
  CommsTest() : world("commsnet") {}

  void SetUp() override {
    ASSERT_TRUE(server.ok());
    // The environment address takes precedence over the one in the settings, so no request of the
    // fixture leaves the test's server.
    setenv(CAppObjectComms::kServerEnvironment, server.baseURL().c_str(), 1);
    ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
    // The client belongs to the user form, so this pointer is good only until world.stop().
    comms = world.app()->userForm()->comms();
  }
  void TearDown() override {
    // The variable belongs to the whole process and would otherwise redirect the tests that run
    // later.
    unsetenv(CAppObjectComms::kServerEnvironment);
    world.stop();
  }

  UInt32 finish() { return pollToEnd(comms); }

  // The post of a standard game's score of 1200 at level 7, to its end.
  Int32 post(const std::string& reply) {
    server.setReply("/remote", reply);
    // A non-zero return means that no request was started; the reason is then already in m_result
    // and there is nothing to poll.
    if (comms->postScore(0, 1200, 7, "Ann") != 0) return comms->m_result;
    finish();
    return comms->m_result;
  }

  Int32 view(Int32 mode, const std::string& body) {
    // Unlike post, which takes a complete reply, this takes only the body and wraps it in a 200
    // status.
    server.setReply("/remote", VXTestHttpServer::reply(200, body));
    if (comms->requestScores(mode) != 0) return comms->m_result;
    finish();
    return comms->m_result;
  }

  // The popup showResult opened and whether its text is string stringId.
  std::pair<UInt16, bool> popupShown(UInt16 stringId) {
    CVXFForm* top = world.app()->formHandler()->topForm();
    if (!dynamic_cast<CAppAlertForm*>(top)) return {0, false};
    // The text is looked up by id rather than spelled out here, so rewording the string leaves the
    // tests valid. An empty string never counts as a match, or a failed lookup could pass against
    // a popup without text.
    char expected[256] = {};
    top->m_resourceManager->copyString(stringId, expected, sizeof expected);
    const char* shown = top->getGadgetText(CAppAlertForm::kTextGadget);
    return {top->m_formId, expected[0] && shown && std::string(shown) == expected};
  }

  // The version goes through the client's own escaping, so the expected request lines hold
  // whatever version the build carries.
  static std::string escapedVersion() {
    char version[16] = {};
    vxGetAppVersion(version, sizeof version);
    return CVXAsyncHttp::escapeURL(version);
  }

  // Declared before the world, so the server is built first and destroyed last, and outlives the
  // client that talks to it.
  VXTestHttpServer server;
  AppGameWorld world;
  CAppObjectComms* comms = nullptr;
};

TEST_F(CommsTest, RequestsCarryEveryFieldInOrderWithEveryValueEscaped) {
  CAppUserForm* user = world.app()->userForm();
  // The space, slash and plus each need escaping; a bare plus in a query is commonly read as a
  // space.
  strCopy(user->m_userId, "id 7/+");
  server.setReply("/remote", VXTestHttpServer::reply(200, "OK"));
  // A name that would add a field of its own if it were sent as it is.
  ASSERT_EQ(comms->postScore(1, 98765, 300, "x&sc=9 \xC3\xA9\x01"), 0);
  EXPECT_EQ(finish(), 0u);
  ASSERT_EQ(comms->requestScores(0), 0);
  finish();
  ASSERT_EQ(comms->requestScores(1), 0);
  finish();

  // Ending the expected text with the protocol makes each comparison cover the whole request line,
  // so an additional field fails it too.
  const std::string tail = "&plat=webOS&dev=Touchpad&ver=" + escapedVersion() + " HTTP/1.1";
  // The level of 300 arrives as its low eight bits, 300 - 256 = 44. The & and = in the name become
  // %26 and %3d, so its "sc=9" stays part of the name and the real score is sent once.
  EXPECT_EQ(server.requestLine(0), "GET /remote?act=post&pkey=quibbix&uid=id%207%2f%2b&mode=1&sc=98765&lev=44"
                                   "&name=x%26sc%3d9%20%c3%a9%01" + tail);
  EXPECT_EQ(server.requestLine(1),
            "GET /remote?act=view&pkey=quibbix&uid=id%207%2f%2b&mode=0&numscores=5&focus=1" + tail);
  EXPECT_EQ(server.requestLine(2),
            "GET /remote?act=view&pkey=quibbix&uid=id%207%2f%2b&mode=1&numscores=5&focus=1" + tail);
}

TEST_F(CommsTest, APostIsJudgedByTheFirstWordOfTheReply) {
  // Success and failure share popup 1601 and text 2767, so the result code is what tells them
  // apart. In the last two cases the first word is OK and the post still fails: one has status
  // 404, the other a body two bytes over the cap.
  const struct {
    const char* name;
    std::string reply;
    Int32 result;
    UInt16 popup;
    UInt32 text;
    UInt32 closes;
  } cases[] = {
      {"ok", VXTestHttpServer::reply(200, "OK"), appCommsSuccess, 1601, 2767, 0},
      {"ok line", VXTestHttpServer::reply(200, "\r\n OK\n"), appCommsSuccess, 1601, 2767, 0},
      {"not good", VXTestHttpServer::reply(200, "NSG"), appCommsNotGood, 1600, 2768, 1},
      {"not good, then ok", VXTestHttpServer::reply(200, "NSG OK"), appCommsNotGood, 1600, 2768, 1},
      {"refused", VXTestHttpServer::reply(200, "CSF"), appCommsRejected, 1600, 2769, 1},
      {"refused too", VXTestHttpServer::reply(200, "WTF\n"), appCommsRejected, 1600, 2769, 1},
      {"a page with ok in it", VXTestHttpServer::reply(200, "<html>OK</html>"), appCommsFailed, 1601, 2767, 0},
      {"okay is not ok", VXTestHttpServer::reply(200, "OKAY"), appCommsFailed, 1601, 2767, 0},
      {"empty", VXTestHttpServer::reply(200, ""), appCommsFailed, 1601, 2767, 0},
      {"not found", VXTestHttpServer::reply(404, "OK"), appCommsFailed, 1601, 2767, 0},
      {"over the cap", VXTestHttpServer::reply(200, "OK" + std::string(CVXAsyncHttp::kMaxBodySize, ' ')),
       appCommsFailed, 1601, 2767, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(post(c.reply), c.result);
    // showResult works from the result the post just left, and its return value tells the transfer
    // screen whether to close (1) or stay (0).
    EXPECT_EQ(comms->showResult(), c.closes);
    EXPECT_EQ(popupShown(UInt16(c.text)), std::make_pair(c.popup, true));
    comms->closeRequest();
  }
}

TEST_F(CommsTest, ARedirectIsFollowedToItsAnswer) {
  server.setReply("/moved", VXTestHttpServer::reply(200, "OK"));
  EXPECT_EQ(post(VXTestHttpServer::reply(302, "", "Location: /moved\r\n")), appCommsSuccess);
  // Request 0 was the post itself, so the followed address is request 1; the space after /moved
  // rules out a longer path.
  EXPECT_EQ(server.requestLine(1).rfind("GET /moved ", 0), 0u) << server.requestLine(1);
}

TEST(AppObjectCommsNoServer, AClosedPortOrNoAddressEndsAsAConnectionProblem) {
  std::string closed;
  {
    // The server lives only for this block, which leaves an address whose port nobody is listening
    // on any more.
    VXTestHttpServer gone;
    closed = gone.baseURL();
  }
  AppGameWorld world("commsoff");
  ASSERT_EQ(world.start(), vxErrNone);
  CAppObjectComms* comms = world.app()->userForm()->comms();
  for (const std::string& address : {closed, std::string()}) {
    SCOPED_TRACE(address);
    setenv(CAppObjectComms::kServerEnvironment, address.c_str(), 1);
    // Cleared on each pass, so the second address cannot pass on the failure left by the first.
    comms->m_result = appCommsNone;
    // The failure may show at once, with no request started, or later through a poll answer of 2;
    // both routes must end in the same result and popup.
    if (comms->requestScores(0) == 0) {
      EXPECT_EQ(pollToEnd(comms), 2u);
    }
    EXPECT_EQ(comms->m_result, appCommsFailed);
    EXPECT_EQ(comms->showResult(), 0u) << "the transfer screen stays for a retry";
    EXPECT_EQ(world.app()->formHandler()->topForm()->m_formId, 1601);
    comms->closeRequest();
  }
  unsetenv(CAppObjectComms::kServerEnvironment);
}

// Only the second row carries a highlight attribute, so the two rows cover both its presence and
// its absence.
const char kTwoRowsAndAMessage[] =
    "<?xml version=\"1.0\"?><highscores>"
    "<scores count=\"2\">"
    "<item rank=\"1\" name=\"Ann\" score=\"9000\" level=\"12\" country=\"NZ\" device=\"Touchpad\"/>"
    "<item rank=\"2\" name=\"Bob\" score=\"800\" level=\"3\" country=\"FR\" device=\"Pre\" highlight=\"yes\"/>"
    "</scores>"
    "<message text=\"New levels!\" href=\"http://127.0.0.1/news\"/>"
    "</highscores>";

TEST_F(CommsTest, ATableReplyGivesItsRowsAndTheMessageOfTheDay) {
  ASSERT_EQ(view(1, kTwoRowsAndAMessage), appCommsSuccess);
  // The index is the mode that was requested: a fetch for mode 1 fills table 1 and leaves table 0
  // alone.
  const AppScoreList* rows = comms->rows(1);
  ASSERT_EQ(rows->count, 2u);
  const AppScoreRow& first = rows->head->row;
  EXPECT_EQ(first.rank, 1);
  EXPECT_STREQ(first.name, "Ann");
  EXPECT_EQ(first.score, 9000u);
  EXPECT_EQ(first.level, 12);
  EXPECT_STREQ(first.country, "NZ");
  EXPECT_STREQ(first.device, "Touchpad");
  EXPECT_EQ(first.highlight, 0);
  EXPECT_STREQ(rows->head->next->row.name, "Bob");
  EXPECT_EQ(rows->head->next->row.highlight, 1);
  EXPECT_EQ(comms->rows(0)->count, 0u) << "the standard table is not touched";
  EXPECT_EQ(comms->m_hasMessage, 1);
  EXPECT_STREQ(comms->m_messageText, "New levels!");
  EXPECT_STREQ(comms->m_messageHref, "http://127.0.0.1/news");
}

TEST_F(CommsTest, TableRepliesThatAreEmptyOrUnreadableEndInTheirPopups) {
  const struct {
    const char* name;
    const char* body;
    Int32 result;
    UInt16 popup;
    UInt32 text;
  } cases[] = {
      {"empty scores", "<r><scores count=\"0\"></scores><message text=\"a\" href=\"b\"/></r>", appCommsEmptyTable, 1600,
       2772},
      {"not closed", "<r><scores><item rank=\"1\"/></r>", appCommsUnreadable, 1601, 2770},
      {"no element", "just text", appCommsUnreadable, 1601, 2770},
      {"empty body", "", appCommsUnreadable, 1601, 2770},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(view(0, c.body), c.result);
    // The unclosed reply does contain one item, so rows read before the error must be dropped as
    // well.
    EXPECT_EQ(comms->rows(0)->count, 0u);
    comms->showResult();
    EXPECT_EQ(popupShown(UInt16(c.text)), std::make_pair(c.popup, true));
    comms->closeRequest();
  }
  // The first case has a complete message behind its empty scores, which would have set this flag
  // if parsing had gone on.
  EXPECT_EQ(comms->m_hasMessage, 0) << "nothing after an empty table is read";
}

TEST_F(CommsTest, EachRowIsReadOnItsOwnAndCutToItsFields) {
  // The elements other and note must be skipped: if note counted as a row, rank 9 would stand
  // second instead of rank 2.
  std::string body = "<r><other/><scores>"
                     "<item rank=\"1\" name=\"Ann\" score=\"50\" level=\"4\" country=\"NZ\" device=\"d\" "
                     "highlight=\"yes\"/>"
                     "<note rank=\"9\"/>"
                     "<item rank=\"2\" highlight=\"yesss\" name=\"a name much longer than the field\" "
                     "country=\"a long country\"/>"
                     "<item rank=\"3\" highlight=\"no\" name=\"123456789012345678901\xC3\xA9\"/>";
  // More rows than a table shows are dropped.
  for (int i = 4; i <= 9; ++i) body += "<item rank=\"" + std::to_string(i) + "\"/>";
  // Items 1 to 9 have been added by now, more than the table keeps.
  body += "</scores><message text=\"only text\"/></r>";
  ASSERT_EQ(view(0, body), appCommsSuccess);
  const AppScoreList* rows = comms->rows(0);
  ASSERT_EQ(rows->count, UInt32(CAppObjectComms::kTableRows));
  const AppScoreRow& second = rows->head->next->row;
  EXPECT_EQ(second.rank, 2);
  // The name is cut to 21 bytes and the country below to 9, which leaves "a long co".
  EXPECT_STREQ(second.name, "a name much longer th");
  EXPECT_STREQ(second.country, "a long co");
  // The value was "yesss", so a highlight does not need the exact word "yes".
  EXPECT_EQ(second.highlight, 1);
  EXPECT_EQ(second.score, 0u) << "a missing score is not the row before's";
  EXPECT_EQ(second.level, 0);
  EXPECT_STREQ(second.device, "");
  const AppScoreRow& third = rows->head->next->next->row;
  // The 21 digits already fill the name; half of the two-byte letter after them would leave
  // invalid UTF-8.
  EXPECT_STREQ(third.name, "123456789012345678901") << "a letter that does not fit whole is left out";
  EXPECT_EQ(third.highlight, 0);
  EXPECT_EQ(comms->m_hasMessage, 0) << "a message without an address is ignored";
}

TEST_F(CommsTest, EveryRequestStartsWithAFreshClientAndAnEmptyTable) {
  ASSERT_EQ(view(0, kTwoRowsAndAMessage), appCommsSuccess);
  CVXAsyncHttp* first = comms->m_http;
  ASSERT_NE(first, nullptr);
  server.setHang("/remote");
  ASSERT_EQ(comms->requestScores(0), 0);
  // The server is not answering, so the rows of the earlier fetch can only have been cleared by
  // requestScores itself, not by a reply.
  EXPECT_EQ(comms->rows(0)->count, 0u) << "a new fetch empties the table first";
  EXPECT_EQ(comms->poll(), 1u);
  // Closing in the middle of a request must drop the client without waiting for the reply.
  comms->closeRequest();
  EXPECT_EQ(comms->m_http, nullptr);
  EXPECT_EQ(comms->poll(), 0u) << "nothing to poll once closed";
}

TEST(AppObjectCommsSetting, TheServerAddressComesFromTheSettingsFileUnlessTheEnvironmentNamesOne) {
  VXTestHttpServer server;
  ASSERT_TRUE(server.ok());
  unsetenv(CAppObjectComms::kServerEnvironment);
  AppGameWorld world("commsset");
  ASSERT_EQ(world.start(), vxErrNone);
  EXPECT_EQ(CAppObjectComms::serverAddress(), "") << "no address by default";
  world.stop();

  // The group as a player writes it into the file.
  std::string settings = world.readSettings();
  const size_t vxf = settings.find("<VXF>");
  ASSERT_NE(vxf, std::string::npos);
  // The offset of 5 is the length of "<VXF>", which makes the new group its first child. The
  // address gets a trailing slash on purpose, since the client must strip it before adding its
  // path.
  settings.insert(vxf + 5, "<online><m_serverURL ver=\"0\">" + server.baseURL() + "/</m_serverURL></online>");
  // Written while the game is stopped: the next start reads the file, and a running game would
  // save over it when it stops.
  world.writeSettings(settings);

  ASSERT_EQ(world.start(), vxErrNone);
  EXPECT_EQ(CAppObjectComms::serverAddress(), server.baseURL()) << "without its trailing slash";
  CAppObjectComms* comms = world.app()->userForm()->comms();
  server.setReply("/remote", VXTestHttpServer::reply(200, "OK"));
  ASSERT_EQ(comms->postScore(0, 10, 1, "Ann"), 0);
  EXPECT_EQ(pollToEnd(comms), 0u);
  EXPECT_EQ(server.requestLine(0).rfind("GET /remote?act=post&", 0), 0u);

  // The new address counts at once, without a restart, so the environment is looked up on each
  // call.
  setenv(CAppObjectComms::kServerEnvironment, "http://127.0.0.1:1", 1);
  EXPECT_EQ(CAppObjectComms::serverAddress(), "http://127.0.0.1:1");
  unsetenv(CAppObjectComms::kServerEnvironment);
  world.stop();
  EXPECT_NE(world.readSettings().find(server.baseURL()), std::string::npos) << "the setting is kept when saved";
}

}  // namespace

namespace {

// Texts whose terminator is the last byte before a page that cannot be read.
class GuardedText {
 public:
  // Maps two pages, bars access to the second and sets the text against the end of the first. With
  // pages of 4096 bytes, a text of 3 bytes starts at 4092, its terminator is at 4095, and reading
  // byte 4096 faults. If the mapping fails or the text does not fit one page, c_str() stays null,
  // which the caller has to check.
  explicit GuardedText(const std::string& text) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    m_size = 2 * page;
    void* block = mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED || text.size() + 1 > page) return;
    m_block = static_cast<char*>(block);
    mprotect(m_block + page, page, PROT_NONE);
    m_text = m_block + page - (text.size() + 1);
    std::memcpy(m_text, text.c_str(), text.size() + 1);
  }
  ~GuardedText() {
    if (m_block) munmap(m_block, m_size);
  }
  // Points into the mapping, so it must not be used after this object is gone.
  const char* c_str() const { return m_text; }

 private:
  char* m_block = nullptr;
  char* m_text = nullptr;
  size_t m_size = 0;
};

}  // namespace

TEST(AppObjectCommsReply, ATableReplyEndingInsideAUtf8SequenceIsReadWithinItsBounds) {
  // Each ends in the first byte of a two, three or four byte sequence, in a
  // name, an attribute and a text; none may be read past its terminator.
  const char* replies[] = {
      "<r><scores><item name=\"Ann\"/></scores>\xc6",
      "<r><scores><item name=\"Ann\"/></scores><m\xe4",
      "<r><scores><item name=\"\xf0",
      "<r><message text=\"a\" href=\"b\"/>x\xc3",
      "\xef",
  };
  for (const char* reply : replies) {
    GuardedText guarded(reply);
    ASSERT_NE(guarded.c_str(), nullptr);
    CAppObjectComms comms(nullptr);
    // No request was made to set the kind, and parseReply depends on it to know which reply it is
    // reading.
    comms.m_requestKind = CAppObjectComms::kViewStandard;
    const Int32 result = comms.parseReply(guarded.c_str());
    // Either result will do for these broken replies; the real check is that parsing returns,
    // since trusting the length a lead byte promises would run into the barred page and crash.
    EXPECT_TRUE(result == appCommsSuccess || result == appCommsUnreadable) << reply;
  }
}
