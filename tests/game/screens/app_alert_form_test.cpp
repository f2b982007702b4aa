/*
 * Runs the one popup class under many form ids and checks what its buttons do to the rest of the
 * game. A press may close the popup alone, clear the stack down to the user record, open a title
 * or another message, or change stored settings and scores. Marking a popup as closing and
 * removing it are separate steps, so several tests run a frame before they look at the stack. In
 * those lists 1190 is the user record and 1000 the title.
 */
#include "game/screens/app_alert_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "KOR/vx_highscore_table.h"
#include "VXF/vxf_highscores.h"
#include "game/board/app_game_type.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

class AlertFormTest : public ScreenTest {
 protected:
  AlertFormTest() : ScreenTest("alert") {}

  // Opens a popup of the form id over what is on the stack.
  CAppAlertForm* popup(UInt16 id) {
    // A negative result means the screen did not open, and null then stops the calling test at its
    // own check.
    if (app()->openScreen(CAppApplication::kAlertClass, id, 0) < 0) return nullptr;
    return dynamic_cast<CAppAlertForm*>(handler()->findForm(id));
  }
};

TEST_F(AlertFormTest, ThePausePopupNeverOffersQuitAndOnlyItClosesOnBack) {
  // A pause form that carries a quit button, in a database that is looked
  // at before the game's own.
  const std::string manifest = world.folder() + "/pause.xml";
  // Button 1208 is the one that requests quitting. It is put into the form on purpose, so that its
  // absence later proves a removal.
  std::ofstream(manifest) << "<database name=\"x\" type=\"VRES\" creator=\"Qzmt\">\n"
                             "<form id=\"1409\" width=\"40%\" height=\"auto\">\n"
                             "  <label id=\"20\" x=\"centre\" text=\"3030\" font=\"809\"/>\n"
                             "  <button id=\"1406\" x=\"centre\" y=\"94\" text=\"3031\" font=\"809\"/>\n"
                             "  <button id=\"1208\" x=\"centre\" y=\"61\" text=\"3034\" font=\"809\"/>\n"
                             "</form>\n</database>\n";
  const std::string build = std::string(VX_TEST_BIN_DIR) + "/rescomp build " + manifest + " " + world.folder() +
                            "/Qzmt0Pause.pdb >/dev/null 2>&1";
  // The tool's output is discarded, so its exit status is the sign that the database was built.
  // This comes before startGame so that the file exists when the game starts.
  ASSERT_EQ(std::system(build.c_str()), 0);
  startGame();

  CAppAlertForm* pause = popup(1409);
  ASSERT_NE(pause, nullptr);
  EXPECT_NE(pause->getGadget(1406), nullptr);
  EXPECT_EQ(pause->getGadget(1208), nullptr) << "removed when the popup became active";

  CAppAlertForm* message = popup(1194);
  ASSERT_NE(message, nullptr);
  // The gesture is reported as handled although the popup stays, so it goes no further to the
  // pause form below.
  EXPECT_EQ(message->onBack(), vxfHandled);
  frames(1);
  EXPECT_EQ(top(), message) << "the back gesture leaves other popups open";
  EXPECT_EQ(pause->onBack(), vxfHandled);
  EXPECT_EQ(pause->m_closing, 1);
}

TEST_F(AlertFormTest, TheOnlineQuestionStoresAnyAnswerAndIsNotAskedAgain) {
  startGame();
  const struct {
    UInt16 gadget;
    UInt32 kind;
    UInt8 posts;
  } cases[] = {{1, vxfGadgetButton, 1}, {2, vxfGadgetButton, 0}, {7, vxfGadgetCheckbox, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gadget);
    // The setting starts as the opposite of the expected answer, so an answer that stored nothing
    // would fail.
    user()->m_postScoresOnline = c.posts ? 0 : 1;
    user()->m_showOnlineRequest = 1;
    CAppAlertForm* question = popup(1650);
    ASSERT_NE(question, nullptr);
    // The event is built by hand because the third case comes from a checkbox, not from a button
    // press.
    VXFGadgetEvent event;
    event.id = c.gadget;
    event.kind = c.kind;
    EXPECT_EQ(question->onControl(&event), vxfHandled);
    EXPECT_EQ(user()->m_postScoresOnline, c.posts);
    EXPECT_EQ(user()->m_showOnlineRequest, 0);
    EXPECT_EQ(question->m_closing, 1);
    frames(1);
  }
}

TEST_F(AlertFormTest, ClosingButtonsCloseThePopupAndOthersLeaveItOpen) {
  startGame();
  // The result and the closing are independent: 1406, 1472 and 1603 close the popup and still
  // report the press as not handled.
  const struct {
    UInt16 button;
    Int16 result;
    bool closes;
  } cases[] = {{1, vxfHandled, true},     {2, vxfHandled, true},       {1092, vxfHandled, true},
               {1232, vxfHandled, true},  {1406, vxfNotHandled, true}, {1472, vxfNotHandled, true},
               {1603, vxfNotHandled, true}, {4242, vxfNotHandled, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    CAppAlertForm* p = popup(1140);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(press(p, c.button), c.result);
    EXPECT_EQ(p->m_closing, c.closes ? 1 : 0);
    // An unknown button leaves the popup open, so it is closed by hand here to let the stack check
    // below hold for this case too.
    if (!c.closes) {
      p->invalidate();
      p->m_closing = 1;
    }
    frames(1);
    EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
  }
}

TEST_F(AlertFormTest, ResettingTheScoresRefillsTheTablesAndSaysSo) {
  startGame();
  CVXFHighscores* scores = app()->highscores();
  // A score far above the default best takes entry 0, so its disappearance shows that the table
  // was refilled.
  ASSERT_GE(scores->insertScore(0, 999999, "ME", 0), 0);
  ASSERT_STREQ(scores->getEntry(0, 0)->name, "ME");
  CAppAlertForm* help = popup(1130);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(press(help, 1131), vxfHandled);
  EXPECT_STRNE(scores->getEntry(0, 0)->name, "ME");
  EXPECT_EQ(scores->getEntry(0, 0)->score, 50000u) << "the default table's best";
  frames(1);
  // The help popup 1130 has gone, and the message 1140 stands in its place.
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000, 1140}));
}

TEST_F(AlertFormTest, RestartAndQuitButtons) {
  startGame();
  CAppAlertForm* restart = popup(1090);
  ASSERT_NE(restart, nullptr);
  EXPECT_EQ(press(restart, 1091), vxfHandled);
  EXPECT_EQ(app()->m_restartPending, 1);
  // No frame has run since the press, so the stack is cleared within the press itself.
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190})) << "everything above the user record closes";
  app()->m_restartPending = 0;

  CAppAlertForm* quit = popup(1140);
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(press(quit, 1208), vxfHandled);
  EXPECT_EQ(app()->m_quitRequested, 1);
}

TEST_F(AlertFormTest, LeavingAGameParksItUnlessItIsTheTutorial) {
  startGame();
  const struct {
    Int32 gameType;
    bool parked;
  } cases[] = {{appGameStandard, true}, {appGameTimed, true}, {appGameTutorial, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gameType);
    user()->m_gameType = c.gameType;
    // An older save would make the check below pass without any parking, so it is deleted first.
    user()->deleteSavedGame(c.gameType);
    CAppAlertForm* pause = popup(1409);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(press(pause, 1408), vxfNotHandled);
    EXPECT_EQ(user()->hasSavedGame(c.gameType), c.parked);
    EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
    ASSERT_NE(title(), nullptr);
    // The title starts from its first flash, which tells a newly opened one from the one that was
    // there before.
    EXPECT_EQ(title()->m_state, UInt32(CAppTitleForm::kStateFlash)) << "a new title";
    frames(1);
  }
}

TEST_F(AlertFormTest, TitleButtonsLeaveEverythingButTheUserRecordAndANewTitle) {
  startGame();
  // 1605 just goes to the title. 1231 tries to bring a game back, and with none to restore it adds
  // the message 1240.
  for (UInt16 button : {1605, 1231}) {
    SCOPED_TRACE(button);
    CAppAlertForm* p = popup(1601);
    ASSERT_NE(p, nullptr);
    press(p, button);
    frames(1);
    // A game that cannot be brought back says so over the title.
    const std::vector<UInt16> expected =
        button == 1231 ? std::vector<UInt16>{1190, 1000, 1240} : std::vector<UInt16>{1190, 1000};
    EXPECT_EQ(stack(), expected);
    if (button == 1231) {
      // The message is closed by hand, so the round ends with just the record and the title.
      top()->invalidate();
      top()->m_closing = 1;
      frames(1);
    }
  }
}

TEST_F(AlertFormTest, CancelClosesTheTransferScreenToo) {
  startGame();
  // A popup of the transfer screen's id stands for it.
  ASSERT_NE(popup(1550), nullptr);
  CAppAlertForm* problem = popup(1601);
  ASSERT_NE(problem, nullptr);
  // The press lands on the upper popup, yet 1550 beneath it has to close as well.
  EXPECT_EQ(press(problem, 1604), vxfNotHandled);
  frames(1);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
}

TEST_F(AlertFormTest, SetTextShowsTheStringInTheTextGadget) {
  startGame();
  CAppAlertForm* answer = popup(1600);
  ASSERT_NE(answer, nullptr);
  // The argument is the id of a string resource, and the text appears in gadget 20.
  answer->setText(2768);
  ASSERT_NE(answer->getGadgetText(20), nullptr);
  EXPECT_STREQ(answer->getGadgetText(20), "Your score did not make the online table this time.");
}

}  // namespace
