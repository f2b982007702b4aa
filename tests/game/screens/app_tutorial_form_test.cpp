/*
 * Checks the pages that the tutorial lays over its game: the opening page that returns to it, the
 * final page that leads on to the next game or the title, and a page that comes back from a saved
 * stack. The tests prepare the user record, open the game screen and let frames run until the page
 * stands on top. They then press its button and look at the stack.
 */
#include "game/screens/app_tutorial_form.h"

#include <gtest/gtest.h>

#include <string>

#include "VXF/vxf_resource_manager.h"

#include "game/board/app_game_type.h"
#include "game/screens/app_alert_form.h"
#include "game/screens/app_game_form.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

class TutorialFormTest : public ScreenTest {
 protected:
  TutorialFormTest() : ScreenTest("tutorial") {}

  // The record must be filled in before the screen opens, since the game type there decides what
  // is played. Whatever a previous case left above the user form is closed first. The frames
  // afterwards give the opening page time to appear.
  CAppGameForm* openTutorial(Int32 after) {
    user()->m_runTutorial = 0;
    user()->m_gameType = appGameTutorial;
    user()->m_gameTypeAfterTutorial = after;
    handler()->closeFormsAbove(CAppUserForm::kFormId, 0);
    EXPECT_GE(app()->openScreen(CAppApplication::kGameClass, CAppGameForm::kFormId, 0), 0);
    frames(3);
    return dynamic_cast<CAppGameForm*>(handler()->findForm(CAppGameForm::kFormId));
  }
  std::string textOf(UInt16 gadget) {
    const char* text = page()->getGadgetText(gadget);
    return text ? text : "";
  }
  // Fetches the expected text by its id, so the checks do not depend on the wording. A page must
  // be open, because its resource manager is used.
  std::string stringText(UInt16 id) {
    char text[256] = {};
    page()->m_resourceManager->copyString(id, text, sizeof text);
    return text;
  }
  CAppTutorialForm* page() { return dynamic_cast<CAppTutorialForm*>(handler()->findForm(CAppTutorialForm::kFormId)); }
};

TEST_F(TutorialFormTest, OpeningPageReturnsToTheTutorial) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppGameForm* game = openTutorial(appGameTitleAfterTutorial);
  ASSERT_NE(game, nullptr);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->m_level, CAppTutorialForm::kOpeningPage);
  EXPECT_EQ(textOf(CAppTutorialForm::kTitleText), stringText(2400));
  EXPECT_EQ(press(page(), 1), vxfHandled);
  frames(2);
  EXPECT_EQ(top(), game);
}

TEST_F(TutorialFormTest, FinalPageLeadsOnToTheChosenGameOrTheTitle) {
  // A standard game replaces the tutorial in the user record. When the title comes next, the
  // record keeps the tutorial type.
  const struct {
    Int32 after;
    UInt16 topId;
    Int32 gameType;
  } cases[] = {{appGameStandard, CAppGameForm::kFormId, appGameStandard},
               {appGameTitleAfterTutorial, 1000, appGameTutorial}};
  ASSERT_NO_FATAL_FAILURE(startGame());
  for (const auto& c : cases) {
    CAppGameForm* game = openTutorial(c.after);
    ASSERT_NE(game, nullptr);
    // Takes away the opening page, so that the page found after the game ends must be the final
    // one.
    handler()->closeFormsAbove(CAppGameForm::kFormId, 0);
    frames(2);
    // The last level is done: the board ends the tutorial game.
    game->m_level = 8;
    game->onGameOver();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->m_level, CAppTutorialForm::kFinalPage);
    EXPECT_EQ(textOf(CAppTutorialForm::kBodyText), stringText(2421));
    EXPECT_EQ(press(page(), 1), vxfHandled);
    frames(3);
    const std::vector<UInt16> ids = stack();
    // Checked before the first two ids are read, as a shorter stack would be read past its end.
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[0], CAppUserForm::kFormId);
    EXPECT_EQ(ids[1], c.topId) << "after type " << c.after;
    EXPECT_EQ(user()->m_gameType, c.gameType);
  }
}

TEST_F(TutorialFormTest, RestoredPageClosesThePause) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  ASSERT_NE(openTutorial(appGameTitleAfterTutorial), nullptr);
  ASSERT_GE(app()->openScreen(CAppApplication::kAlertClass, CAppAlertForm::kPausePopup, 0), 0);
  VXFFormEvent restoring = {vxfFormBeforeRestore, 0, 0, nullptr};
  // The event is sent to the page by hand, with the pause popup open above it. The popup is then
  // gone after the next frames.
  page()->onFormEvent(&restoring);
  frames(2);
  EXPECT_EQ(handler()->findForm(CAppAlertForm::kPausePopup), nullptr);
}

}  // namespace
