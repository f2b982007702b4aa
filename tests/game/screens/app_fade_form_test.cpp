/*
 * Checks the fade screen in both its uses, chosen by the first argument of setup(), which the
 * tests call after opening the form. With 0 a picture over the screen below grows more transparent
 * from frame to frame until the form closes itself. With 1 the current game is abandoned: its
 * statistics are cleared according to the game type and the menu returns.
 */
#include "game/screens/app_fade_form.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "game/app_stats_block.h"
#include "game/board/app_game_type.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

class FadeFormTest : public ScreenTest {
 protected:
  FadeFormTest() : ScreenTest("fade") {}

  CAppFadeForm* openFade() {
    CAppFadeForm* fade = new (std::nothrow) CAppFadeForm();
    if (handler()->openForm(CAppFadeForm::kFormId, fade, 0) < 0) return nullptr;
    return fade;
  }

  void fillStats() {
    // Different non-zero values, 100 in block 0 and 102 in block 2, show exactly which blocks were
    // cleared.
    for (UInt32 i = 0; i < CAppUserForm::kStatsBlocks; ++i) user()->m_stats[i].points = 100 + i;
  }
};

TEST_F(FadeFormTest, AFadeInCoversTheScreenBelowWithThePictureAndGivesWay) {
  startGame();
  CAppFadeForm* fade = openFade();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->m_centreX, 512);
  EXPECT_EQ(fade->m_centreY, 384);
  world.frame();  // the frames from here on are five hundredths apart
  fade->setup(0, 0);
  EXPECT_EQ(fade->m_alpha, 255);
  EXPECT_EQ(fade->m_closing, 0);

  // Five hundredths a frame at 8 a hundredth: 40 less each frame, and the
  // frame that would take it to 0 or below closes it.
  std::vector<int> alphas;
  for (int i = 0; i < 10 && !fade->m_closing; ++i) {
    world.frame();
    alphas.push_back(fade->m_alpha);
  }
  // 255 - 40 is 215, and so on down to 15. The seventh frame would reach -25, so it marks the form
  // as closing and leaves alpha at 15, which therefore appears twice. The limit of 10 in the loop
  // ends the test if the fade fails to close.
  EXPECT_EQ(alphas, (std::vector<int>{215, 175, 135, 95, 55, 15, 15}));
  EXPECT_EQ(fade->m_closing, 1);
  frames(1);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
}

TEST_F(FadeFormTest, AbandoningClearsTheGameSoFarAndBringsTheMenuBack) {
  startGame();
  const struct {
    Int32 gameType;
    UInt32 clearedFirst;  // blocks cleared: first and first + 1
  } cases[] = {{appGameStandard, 0}, {appGameTimed, 3}, {appGameTutorial, 99}, {appGameAutoMove, 99}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gameType);
    user()->m_gameType = c.gameType;
    fillStats();
    CAppFadeForm* fade = openFade();
    ASSERT_NE(fade, nullptr);
    fade->setup(1, 0);
    for (UInt32 i = 0; i < CAppUserForm::kStatsBlocks; ++i) {
      // A standard game clears blocks 0 and 1, a timed game blocks 3 and 4; the other blocks must
      // keep their values.
      const bool cleared = i == c.clearedFirst || i == c.clearedFirst + 1;
      EXPECT_EQ(user()->m_stats[i].points, cleared ? 0u : 100 + i) << "block " << i;
    }
    EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(title()->m_state, UInt32(CAppTitleForm::kStateSlideIn)) << "the menu comes back without the flash";
    frames(1);
  }
}

TEST_F(FadeFormTest, TheGiveUpButtonAbandonsThroughTheFade) {
  startGame();
  user()->m_gameType = appGameStandard;
  fillStats();
  ASSERT_EQ(app()->openScreen(CAppApplication::kAlertClass, 1409, 0), vxErrNone);
  ScreenTest::press(top(), 1407);
  frames(1);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
  EXPECT_EQ(user()->m_stats[0].points, 0u);
  EXPECT_EQ(user()->m_stats[2].points, 102u) << "finished games keep their statistics";
}

TEST_F(FadeFormTest, TheBackGestureIsSwallowed) {
  startGame();
  CAppFadeForm* fade = openFade();
  ASSERT_NE(fade, nullptr);
  fade->setup(0, 0);
  // Reported as handled although nothing happens, so going back neither cuts the fade short nor
  // reaches another screen.
  EXPECT_EQ(fade->onBack(), vxfHandled);
  EXPECT_EQ(fade->m_closing, 0);
}

}  // namespace
