/*
 * Runs the online transfer screen against a local HTTP server, from the opening of the leaderboard
 * to the tables or the popup that follow. A test sets the server's reply first, then opens the
 * leaderboard and runs frames until a wanted state is reached, while the server answers on its own
 * thread. Results are read from the form stack, the forms' members, the player's record and the
 * request lines the server kept. The time limit is reached by moving the test clock, not by
 * waiting.
 */
#include "game/screens/app_downloading_form.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "KOR/vx_time.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_url.h"
#include "VXF/vxf_resource_manager.h"
#include "VXF/vxf_system.h"
#include "game/app_object_comms.h"
#include "game/screens/app_hscore_entry_form.h"
#include "game/screens/app_leaderboard_form.h"
#include "support/skeleton_test_support.h"
#include "support/vx_stuck_resolver.h"
#include "support/vx_test_http_server.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

// The same body answers the request for either table, so both tables show Ann and Bob. %MESSAGE%
// has to be replaced before sending, which tables() does.
const char kTables[] =
    "<highscores><scores count=\"2\">"
    "<item rank=\"1\" name=\"Ann\" score=\"9000\" level=\"12\"/>"
    "<item rank=\"2\" name=\"Bob\" score=\"800\" level=\"3\" highlight=\"yes\"/>"
    "</scores>%MESSAGE%</highscores>";

std::string tables(const std::string& message) {
  std::string body = kTables;
  // 9 is the length of the %MESSAGE% mark; an empty message simply removes it.
  body.replace(body.find("%MESSAGE%"), 9, message);
  return VXTestHttpServer::reply(200, body);
}

class TransferTest : public ScreenTest {
 protected:
  TransferTest() : ScreenTest("transfer") {}

  void SetUp() override {
    ASSERT_TRUE(server.ok());
    // The 1 replaces a value inherited from the shell. Tests below change or unset the variable
    // after startGame() and the next transfer follows the change, so the address is not fixed at
    // the start of the game.
    setenv(CAppObjectComms::kServerEnvironment, server.baseURL().c_str(), 1);
    startGame();
  }
  // The environment belongs to the whole process, so the address is taken out again for the tests
  // that run later.
  void TearDown() override { unsetenv(CAppObjectComms::kServerEnvironment); }

  CAppObjectComms* comms() { return user()->comms(); }
  // A form already marked as closing counts as gone, although the handler may still list it for a
  // frame. Look the transfer up again after running frames instead of keeping the pointer.
  CAppDownloadingForm* transfer() {
    CVXFForm* form = handler()->findForm(CAppDownloadingForm::kFormId);
    return form && !form->m_closing ? dynamic_cast<CAppDownloadingForm*>(form) : nullptr;
  }
  CAppLeaderboardForm* board() {
    return dynamic_cast<CAppLeaderboardForm*>(handler()->findForm(CAppLeaderboardForm::kFormId));
  }
  CAppLeaderboardForm* openBoard() {
    if (app()->openScreen(CAppLeaderboardForm::kClassName, CAppLeaderboardForm::kFormId, 0) < 0) return nullptr;
    return board();
  }

  // Frames, as the main loop runs them, while the server thread answers:
  // true once done holds (at most 1500 frames, well inside the time limit).
  bool runUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 1500; ++i) {
      if (done()) return true;
      world.frame();
      // Gives the server's thread time to answer; without the pause the frames could run out
      // before the reply is there.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The last frame ran after the last check in the loop, so the condition is asked once more.
    return done();
  }
  bool runUntilTop(UInt16 formId) {
    return runUntil([&] { return top() && top()->m_formId == formId; });
  }

  // Whether the form's gadget 20 shows string stringId.
  bool showsString(CVXFForm* form, UInt16 gadget, UInt16 stringId) {
    char expected[256] = {};
    form->m_resourceManager->copyString(stringId, expected, sizeof expected);
    const char* shown = form->getGadgetText(gadget);
    // An empty expected text counts as a failure, so a string id that yields nothing cannot match
    // a blank gadget.
    return expected[0] && shown && std::string(shown) == expected;
  }

  // The texts of the online pane's labels from 1501 on, in id order.
  std::vector<std::string> onlineLabels() {
    std::vector<std::string> texts;
    CVXFGadgetHandler* pane = dynamic_cast<CVXFGadgetHandler*>(board()->getGadget(1500));
    if (!pane) return texts;
    for (UInt16 id = 1501; id <= board()->m_lastRowId; ++id) {
      CVXFGadget* label = pane->getGadget(id);
      const char* text = label ? label->getText() : nullptr;
      // A missing label or text becomes "?" instead of being skipped, so the entry at position i
      // still belongs to id 1501 + i.
      texts.push_back(text ? text : "?");
    }
    return texts;
  }

  // Puts the game's clock past the transfer's time limit and runs its
  // update once.
  void passTimeLimit() {
    // The limit counts from the transfer's own start, so the clock is set relative to m_startTime.
    // The transfer must be open, since the pointer is used unchecked.
    vxTestSetNow(transfer()->m_startTime + CAppDownloadingForm::kTimeLimit + 1);
    transfer()->onUpdate();
  }

  VXTestHttpServer server;
};

TEST_F(TransferTest, TheLeaderboardFetchesBothTablesAndShowsTheMessageOnceADay) {
  user()->m_shownMOTDMessage = 12345;  // a message was last seen another day
  server.setReply("/remote", tables("<message text=\"New levels!\" href=\"http://127.0.0.1/news\"/>"));
  ASSERT_NE(openBoard(), nullptr);
  ASSERT_NE(transfer(), nullptr) << "the fetch starts as the leaderboard becomes active";
  EXPECT_TRUE(showsString(transfer(), 20, 2762));
  EXPECT_EQ(board()->m_mode, UInt32(CAppLeaderboardForm::kModeFetching));

  ASSERT_TRUE(runUntilTop(1560));
  EXPECT_EQ(transfer(), nullptr);
  EXPECT_EQ(board()->m_mode, UInt32(CAppLeaderboardForm::kModeOnline));
  // One transfer makes both requests one after the other: mode 0 for the first table, mode 1 for
  // the second.
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_NE(server.requestLine(0).find("act=view&"), std::string::npos);
  EXPECT_NE(server.requestLine(0).find("&mode=0&"), std::string::npos);
  EXPECT_NE(server.requestLine(1).find("&mode=1&"), std::string::npos);
  // Seven labels a table: a header, then rank, name and score for each of the two rows. The level
  // in the reply has no label of its own.
  const std::vector<std::string> rows = {"High scores", "1. ", "Ann", "9000", "2. ", "Bob", "800",
                                         "Timed game",  "1. ", "Ann", "9000", "2. ", "Bob", "800"};
  std::vector<std::string> shown = onlineLabels();
  ASSERT_EQ(shown.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i == 0 || i == 7) continue;  // the headers' texts are the language's
    EXPECT_EQ(shown[i], rows[i]) << "label " << 1501 + i;
  }

  CVXFForm* message = top();
  EXPECT_EQ(message->getGadget(20), nullptr) << "a message with an address shows as a link";
  CVXFGadgetURL* link = dynamic_cast<CVXFGadgetURL*>(message->getGadget(1561));
  ASSERT_NE(link, nullptr);
  EXPECT_STREQ(link->m_txtDisplay, "New levels!");
  EXPECT_EQ(link->m_showingLink, 1);
  EXPECT_TRUE(message->isGadgetVisible(1561));
  // Today is day 0 here, which is why the record was set to another value at the start: a stored 0
  // would count as shown today, as the second fetch below proves.
  EXPECT_EQ(user()->m_shownMOTDMessage, 0u) << "the world's clock stands on 1 January 1970";
  press(message, 1);
  frames(1);

  // The same day, a second fetch shows no message.
  CAppDownloadingForm* again = new CAppDownloadingForm();
  ASSERT_GE(handler()->openForm(CAppDownloadingForm::kFormId, again, 0), 0);
  // This request asks for one table, not two, so the server's count goes from 2 to 3.
  again->setRequest(appRequestViewTimed, 0, 0);
  ASSERT_TRUE(runUntil([&] { return transfer() == nullptr; }));
  frames(1);
  EXPECT_EQ(top()->m_formId, CAppLeaderboardForm::kFormId);
  EXPECT_EQ(server.requests().size(), 3u);
}

// The wall clock the next test sets, in seconds since 1970 (UTC).
int64_t gWallSeconds = 0;
// Reads the global at each call, so the test can move to the next day without installing another
// source.
VXClockTime wallClock() { return {gWallSeconds, 0}; }

TEST_F(TransferTest, TheMessageDayIsTheCalendarDayInUtc) {
  // 19 December 2026 is day 20806 since 1970; its last minute, then the
  // first minute of the next day.
  const int64_t lastMinute = 1797724770;   // 2026-12-19 23:59:30 UTC
  // The day is the seconds divided by 86400: 1797724770 gives 20806 with 86370 over, and sixty
  // seconds later the quotient is 20807.
  const int64_t nextMorning = 1797724830;  // 2026-12-20 00:00:30 UTC
  server.setReply("/remote", tables("<message text=\"Hello\" href=\"\"/>"));
  gWallSeconds = lastMinute;
  vxSetClockSource(wallClock);
  struct RestoreClock {
    // The destructor also runs when an ASSERT leaves the test early, so later tests do not inherit
    // the fixed clock.
    ~RestoreClock() { vxSetClockSource(nullptr); }
  } restore;

  openBoard();
  ASSERT_TRUE(runUntilTop(1560));
  EXPECT_EQ(user()->m_shownMOTDMessage, 20806u);
  press(top(), 1);
  frames(1);

  // A minute later by the calendar it is another day: the message again.
  gWallSeconds = nextMorning;
  CAppDownloadingForm* again = new CAppDownloadingForm();
  ASSERT_GE(handler()->openForm(CAppDownloadingForm::kFormId, again, 0), 0);
  again->setRequest(appRequestViewTimed, 0, 0);
  ASSERT_TRUE(runUntilTop(1560));
  EXPECT_EQ(user()->m_shownMOTDMessage, 20807u);
}

TEST_F(TransferTest, AMessageWithoutAnAddressShowsAsText) {
  user()->m_shownMOTDMessage = 12345;
  server.setReply("/remote", tables("<message text=\"Hello\" href=\"\"/>"));
  openBoard();
  ASSERT_TRUE(runUntilTop(1560));
  EXPECT_EQ(top()->getGadget(1561), nullptr);
  EXPECT_STREQ(top()->getGadgetText(20), "Hello");
}

TEST_F(TransferTest, AServerThatNeverAnswersTimesOutAndARetryGetsTheWholeLimitAgain) {
  server.setHang("/remote");
  openBoard();
  // Waits until the transfer is polling for its answer, so that the time limit strikes a request
  // that is under way.
  ASSERT_TRUE(runUntil([&] { return transfer() && transfer()->m_state == CAppDownloadingForm::kStatePoll; }));
  frames(3);
  ASSERT_NE(transfer(), nullptr);
  passTimeLimit();
  frames(1);
  ASSERT_EQ(top()->m_formId, 1601);
  EXPECT_TRUE(showsString(top(), 20, 2767));
  ASSERT_NE(transfer(), nullptr) << "the transfer stays under the popup for a retry";
  EXPECT_EQ(comms()->m_http, nullptr) << "the request that timed out is ended";

  press(top(), 1603);
  frames(1);
  ASSERT_NE(transfer(), nullptr);
  EXPECT_EQ(top(), transfer());
  // The clock still stands past the first attempt's limit. The retry can reach the polling state
  // and stay there only if it counts from a new start time.
  ASSERT_TRUE(runUntil([&] { return transfer()->m_state == CAppDownloadingForm::kStatePoll; }));
  frames(5);
  EXPECT_EQ(transfer()->m_state, UInt32(CAppDownloadingForm::kStatePoll)) << "still waiting, not timed out at once";
  // The two requests are the one that hung and the retry.
  EXPECT_TRUE(runUntil([&] { return server.requests().size() == 2; })) << "the retry asked again";
  EXPECT_EQ(transfer()->m_state, UInt32(CAppDownloadingForm::kStatePoll));

  // Cancel: the leaderboard shows its online headers without rows.
  passTimeLimit();
  frames(1);
  ASSERT_EQ(top()->m_formId, 1601);
  press(top(), 1604);
  frames(2);
  EXPECT_EQ(transfer(), nullptr);
  EXPECT_EQ(top(), board());
  EXPECT_EQ(board()->m_mode, UInt32(CAppLeaderboardForm::kModeOnline));
  EXPECT_EQ(onlineLabels().size(), 4u) << "two headers, each with the words of an empty table";
  EXPECT_EQ(comms()->m_http, nullptr);
}

TEST_F(TransferTest, AFailedSecondTableLeavesTheFirstInPlace) {
  server.setReply("/remote", tables(""));
  openBoard();
  // The condition also changes the reply: once the transfer has moved on to the timed table, the
  // server answers 404. The first table has arrived with its two rows by then, and the wait ends
  // at the problem popup.
  ASSERT_TRUE(runUntil([&] {
    CAppDownloadingForm* t = transfer();
    if (t && t->m_request == appRequestViewTimed) server.setReply("/remote", VXTestHttpServer::reply(404, ""));
    return top()->m_formId == 1601;
  }));
  EXPECT_EQ(comms()->rows(0)->count, 2u);
  EXPECT_EQ(comms()->rows(1)->count, 0u);
  press(top(), 1604);
  frames(2);
  // Seven labels for the first table (1 header and 2 rows of 3) and two for the second (1 header
  // and 1 text) make nine.
  EXPECT_EQ(onlineLabels().size(), 9u) << "the standard header and rows, the timed header and its words";
}

TEST_F(TransferTest, AFinishedGameIsPostedBeforeTheTablesAreFetched) {
  // With these values OK on the entry form leads straight to the leaderboard with the transfer
  // above it, as the stack check below shows.
  user()->m_postScoresOnline = 1;
  user()->m_showOnlineRequest = 0;
  user()->m_gameType = 0;
  ASSERT_GE(app()->openScreen(CAppApplication::kScoreEntryClass, CAppHScoreEntryForm::kFormId, 0), 0);
  CVXFForm* entry = top();
  entry->setGadgetText(CAppHScoreEntryForm::kNameEntry, "Ann B");
  server.setReply("/remote", VXTestHttpServer::reply(200, "NSG"));
  press(entry, CAppHScoreEntryForm::kOkButton);
  frames(1);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000, 1405, 1550}));
  EXPECT_TRUE(showsString(transfer(), 20, 2763));

  // The reply is not a table document, yet it counts as an answer from the server: popup 1600
  // comes up and the transfer closes, whereas popup 1601 keeps the transfer underneath for a
  // retry.
  ASSERT_TRUE(runUntilTop(1600));
  EXPECT_TRUE(showsString(top(), 20, 2768));
  EXPECT_EQ(transfer(), nullptr) << "a server's answer ends the transfer";
  ASSERT_EQ(server.requests().size(), 1u);
  // With position 0, rfind can match only at the very start, so this is a prefix test.
  EXPECT_EQ(server.requestLine(0).rfind("GET /remote?act=post&", 0), 0u);
  EXPECT_NE(server.requestLine(0).find("&mode=0&sc=0&lev=1&name=Ann%20B&"), std::string::npos)
      << server.requestLine(0);

  // The new reply has to be in place before the press: closing the popup lets the leaderboard
  // start its fetch, and until then the post is the single request.
  server.setReply("/remote", tables(""));
  press(top(), 1);
  ASSERT_TRUE(runUntil([&] { return board()->m_mode == CAppLeaderboardForm::kModeOnline; }));
  EXPECT_EQ(server.requests().size(), 3u) << "both tables fetched after the post";
}

TEST_F(TransferTest, AnEmptyTableAnswerLeavesTheOnlineTablesToTheFetch) {
  // A "scores" element without rows is the server's answer (popup 1600);
  // the leaderboard's activation afterwards neither shows the online
  // tables nor fetches again.
  server.setReply("/remote", VXTestHttpServer::reply(200, "<highscores><scores count=\"0\"/></highscores>"));
  openBoard();
  ASSERT_TRUE(runUntilTop(1600));
  EXPECT_TRUE(showsString(top(), 20, 2772));
  press(top(), 1);
  frames(3);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000, 1405}));
  EXPECT_EQ(board()->m_mode, UInt32(CAppLeaderboardForm::kModeFetching));
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(TransferTest, ATransferThatFindsNoClientClosesInsteadOfCrashing) {
  // A second player record on its way out above the live one: the screen's
  // own lookup of the record's client finds the leaving one and no client.
  CAppUserForm* leaving = new CAppUserForm();
  ASSERT_GE(handler()->openForm(CAppUserForm::kFormId, leaving, 0), 0);
  leaving->m_closing = 1;
  CAppDownloadingForm* form = new CAppDownloadingForm();
  ASSERT_GE(handler()->openForm(CAppDownloadingForm::kFormId, form, 0), 0);
  form->setRequest(appRequestViewBoth, 0, 0);
  // The missing client is noticed inside setRequest itself. The state goes straight to showing the
  // result, no request is sent, and the next frames close the form.
  EXPECT_EQ(form->m_state, UInt32(CAppDownloadingForm::kStateShowResult));
  frames(3);
  EXPECT_EQ(transfer(), nullptr);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(TransferTest, LeavingATransferWhoseHostNameLookupIsStuckTakesOneFrame) {
  vxstuck::Session stuck;
  // Overrides the address from SetUp, so the transfer has to look up a host name before it can
  // connect.
  setenv(CAppObjectComms::kServerEnvironment, (std::string("http://") + vxstuck::kStuckHostName).c_str(), 1);
  openBoard();
  ASSERT_TRUE(runUntil([&] { return vxstuck::lookupsStarted() == 1; }));
  frames(3);
  ASSERT_NE(transfer(), nullptr);
  EXPECT_EQ(transfer()->m_state, UInt32(CAppDownloadingForm::kStatePoll)) << "frames go on during the lookup";
  transfer()->onBack();
  // Taken after onBack(), so the span covers just the frame that removes the screen.
  const auto before = std::chrono::steady_clock::now();
  frames(1);  // the frame that removes the screen and ends its request
  const auto took = std::chrono::steady_clock::now() - before;
  // The verdict rests on whether the lookup was released, not on the measured time, so a slow
  // machine cannot fail the test. The duration is only printed.
  EXPECT_FALSE(vxstuck::released()) << "the frame waited for the lookup";
  EXPECT_EQ(transfer(), nullptr);
  EXPECT_EQ(comms()->m_http, nullptr);
  std::printf("the frame that ended the transfer took %.3f ms\n",
              std::chrono::duration<double, std::milli>(took).count());
}

TEST_F(TransferTest, WithoutAServerAddressTheProblemPopupComesAtOnce) {
  unsetenv(CAppObjectComms::kServerEnvironment);
  openBoard();
  // Without an address the transfer ends in the same popup and the same text as one that timed
  // out.
  ASSERT_TRUE(runUntilTop(1601));
  EXPECT_TRUE(showsString(top(), 20, 2767));
  // 1604 leaves the leaderboard open with its online headers; 1605 takes the leaderboard away as
  // well.
  press(top(), 1605);
  frames(2);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
}

TEST_F(TransferTest, LeavingTheTransferEndsItsRequest) {
  server.setHang("/remote");
  openBoard();
  // Waits for a request to exist first; otherwise the null check at the end would pass without
  // anything having been ended.
  ASSERT_TRUE(runUntil([&] { return comms()->m_http != nullptr && transfer()->m_state == 3; }));
  transfer()->onBack();
  frames(2);
  EXPECT_EQ(transfer(), nullptr);
  EXPECT_EQ(comms()->m_http, nullptr);
}

}  // namespace
