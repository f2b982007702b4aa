/*
 * Checks that the control settings screen shows the stored percentage unchanged, edits it through
 * a slider in steps of four, and stores it when OK is pressed.
 */
#include "game/screens/app_control_settings_form.h"

#include <gtest/gtest.h>

#include "tests/game/screens/screen_test_world.h"

namespace {

class ControlSettingsFormTest : public ScreenTest {
 protected:
  ControlSettingsFormTest() : ScreenTest("control_settings") {}
};

TEST_F(ControlSettingsFormTest, TheValueShowsExactlyAndIsKeptInStepsOfFour) {
  startGame();
  // 402 is no multiple of four: the label keeps 402 while the slider gets 402 / 4 = 100. Moving
  // the slider to 60 gives 60 * 4 = 240.
  user()->m_tilePercentages[0] = 402;
  ASSERT_GE(app()->openScreen("frmctrl", CAppControlSettingsForm::kFormId, 0), 0);
  CVXFForm* form = handler()->findForm(CAppControlSettingsForm::kFormId);
  ASSERT_NE(form, nullptr);
  EXPECT_STREQ(form->getGadgetText(21), "402");
  EXPECT_EQ(form->getGadgetValue(1069), 100u);
  form->setGadgetValue(1069, 60);
  press(form, 1069);
  EXPECT_STREQ(form->getGadgetText(21), "240");
  EXPECT_EQ(user()->m_tilePercentages[0], 402) << "only OK keeps it";
  press(form, 1);
  EXPECT_EQ(user()->m_tilePercentages[0], 240);
  EXPECT_EQ(form->m_closing, 1);
}

}  // namespace
