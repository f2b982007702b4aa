/*
 * Opens the about screen over a running title and checks its text, its two ways of closing and its
 * redraw cost. The ordinary close first fades out and marks the form as closing when the fade is
 * done, while the other button marks it at once. Both wake the title's menu, and the form leaves
 * the stack on the following frame.
 */
#include "game/screens/app_about_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VXF/vxf_graphics.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

class AboutFormTest : public ScreenTest {
 protected:
  AboutFormTest() : ScreenTest("about") {}

  CAppAboutForm* openAbout() {
    EXPECT_GE(app()->openScreen(CAppApplication::kAboutClass, CAppAboutForm::kFormId, 0), 0);
    return dynamic_cast<CAppAboutForm*>(handler()->findForm(CAppAboutForm::kFormId));
  }
};

TEST_F(AboutFormTest, TheVersionFollowsTheAboutTextDirectly) {
  char out[32];
  CAppAboutForm::makeAboutText("Version ", "1.2.3", out, sizeof out);
  EXPECT_STREQ(out, "Version 1.2.3");
  // The size includes the terminating zero, so 4 leaves room for three characters.
  CAppAboutForm::makeAboutText("v", "1.2.3", out, 4);
  EXPECT_STREQ(out, "v1.");

  startGame();
  CAppAboutForm* about = openAbout();
  ASSERT_NE(about, nullptr);
  // The long text in 1105 has to repeat whatever version the title label shows, so no version
  // number is written into the test.
  const std::string title = about->getGadgetText(1101);
  EXPECT_EQ(title.rfind("Version ", 0), 0u) << title;
  const std::string text = about->getGadgetText(1105);
  EXPECT_EQ(text.rfind(title + ". ", 0), 0u) << "the token replaced by the same text: " << text;
  EXPECT_EQ(about->getGadgetValue(1102), 987u);
}

TEST_F(AboutFormTest, CloseFadesOutAndBringsTheMenuBack) {
  startGame();
  ASSERT_TRUE(runTitleTo(CAppTitleForm::kStateIdle));
  CAppAboutForm* about = openAbout();
  // Idle is set by hand after the about screen is open, so a different state later can only come
  // from closing it.
  title()->m_state = CAppTitleForm::kStateIdle;
  press(about, 1);
  EXPECT_EQ(about->m_fadingOut, 1);
  EXPECT_EQ(about->m_closing, 0) << "not before the fade";
  // The bound of 60 frames ends the loop if the fade never finishes, and the check below then
  // fails.
  for (int i = 0; i < 60 && about->m_closing == 0; ++i) frames(1);
  EXPECT_EQ(about->m_closing, 1);
  EXPECT_NE(title()->m_state, UInt32(CAppTitleForm::kStateIdle)) << "the menu comes in again";
  frames(1);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
}

TEST_F(AboutFormTest, OnceFadedInAFrameMarksNothing) {
  startGame();
  ASSERT_TRUE(runTitleTo(CAppTitleForm::kStateIdle));
  CAppAboutForm* about = openAbout();
  ASSERT_NE(about, nullptr);
  CVXFGraphics* graphics = app()->m_graphics;
  ASSERT_NE(graphics, nullptr);
  // A tick without a draw, so that the areas marked for redrawing can be examined before they are
  // painted.
  app()->tick();
  EXPECT_TRUE(graphics->isRectDirty(0, 0, 1024, 768)) << "the fade redraws the screen";
  for (int i = 0; i < 100 && about->m_alpha < 255; ++i) frames(1);
  ASSERT_EQ(about->m_alpha, 255);
  frames(2);
  for (int i = 0; i < 3; ++i) {
    app()->tick();
    EXPECT_FALSE(graphics->isRectDirty(0, 0, 1024, 768)) << "tick " << i << " after the fade";
    // Drawing completes the frame, so each round judges the marks of its own tick.
    app()->draw();
  }
  EXPECT_EQ(app()->m_fastFrameCount, 0) << "frames stay fast while the screen is open";
  // Pressing close starts the alpha moving again, and with it the redraws of the whole screen.
  press(about, 1);
  app()->tick();
  EXPECT_TRUE(graphics->isRectDirty(0, 0, 1024, 768)) << "the fade-out redraws again";
}

TEST_F(AboutFormTest, CloseNowSkipsTheFadeAndBringsTheMenuBack) {
  startGame();
  ASSERT_TRUE(runTitleTo(CAppTitleForm::kStateIdle));
  CAppAboutForm* about = openAbout();
  ASSERT_NE(about->getGadget(1106), nullptr) << "the form carries the button";
  title()->m_state = CAppTitleForm::kStateIdle;
  press(about, 1106);
  EXPECT_EQ(about->m_closing, 1) << "at once, no fade";
  EXPECT_EQ(about->m_fadingOut, 0);
  EXPECT_NE(title()->m_state, UInt32(CAppTitleForm::kStateIdle)) << "the title's hidden menu comes in again";
  frames(1);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
}

}  // namespace
