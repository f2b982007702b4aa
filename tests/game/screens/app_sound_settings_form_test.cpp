/*
 * Opens the options screen in a running application and checks that its sliders and boxes show the
 * audio and player settings and change them at once. A change is made in two steps, first the
 * gadget's value and then a press that makes the form read it. The later tests cover what depends
 * on the screens beneath, such as the song to restart and whether the start level is shown, and
 * the last one checks the volume conversion by itself.
 */
#include "game/screens/app_sound_settings_form.h"

#include <gtest/gtest.h>

#include <vector>

#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_audio_manager.h"
#include "game/board/app_game_type.h"
#include "game/screens/app_game_form.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

class SoundSettingsFormTest : public ScreenTest {
 protected:
  SoundSettingsFormTest() : ScreenTest("sound_settings") {}

  CAppSoundSettingsForm* openOptions() {
    EXPECT_GE(app()->openScreen(CAppApplication::kSoundSettingsClass, CAppSoundSettingsForm::kFormId, 0), 0);
    return dynamic_cast<CAppSoundSettingsForm*>(handler()->findForm(CAppSoundSettingsForm::kFormId));
  }
  // Sets a gadget as the player does, then tells the form.
  static void change(CVXFForm* form, UInt16 id, UInt32 value) {
    // The value must be set before the press, because the form reads the gadget when the press
    // arrives.
    form->setGadgetValue(id, value);
    press(form, id);
  }
};

TEST_F(SoundSettingsFormTest, SlidersAndBoxesShowAndChangeTheVolumesAtOnce) {
  startGame();
  CVXFAudioManager* audio = app()->m_audio;
  audio->setMusicVolume(256);
  audio->setEffectsVolume(512);
  CAppSoundSettingsForm* form = openOptions();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->getGadgetValue(1045), 50u);
  EXPECT_EQ(form->getGadgetValue(1042), 100u);
  EXPECT_EQ(form->getGadgetValue(1046), 1u);

  change(form, 1045, 25);
  EXPECT_EQ(audio->getMusicVolume(), 128);
  change(form, 1042, 99);
  // 99 x 512 / 100 is 506.88, and the fraction is dropped.
  EXPECT_EQ(audio->getEffectsVolume(), 506) << "99 x 512 / 100";
  // The box has the opposite sense of the mute flag: 0 in the box means muted.
  change(form, 1043, 0);
  EXPECT_EQ(audio->isEffectsMuted(), 1);
}

TEST_F(SoundSettingsFormTest, MusicOffStopsItAndOnRestartsTheScreensSong) {
  startGame();
  CAppSoundSettingsForm* form = openOptions();
  ASSERT_NE(form, nullptr);
  change(form, 1046, 0);
  EXPECT_EQ(app()->m_audio->isMusicMuted(), 1);
  // With the song cleared by hand, the 4000 expected below can only come from switching the music
  // on again.
  app()->setCurrentSong(CAppApplication::kNoSong);
  change(form, 1046, 1);
  EXPECT_EQ(app()->m_audio->isMusicMuted(), 0);
  EXPECT_EQ(app()->currentSong(), 4000) << "the title's music, with the title open";

  // This removes the title as well, so the song can no longer be chosen by an open title and
  // follows the game type instead.
  handler()->closeFormsAbove(1190, 0);
  frames(1);
  user()->m_gameType = appGameTimed;
  form = openOptions();
  change(form, 1046, 0);
  change(form, 1046, 1);
  EXPECT_EQ(app()->currentSong(), 4002);
}

TEST_F(SoundSettingsFormTest, TheStartLevelAndPostingAreThePlayersAndTheControlsFadeIn) {
  startGame();
  user()->m_startLevel = 10;
  CAppSoundSettingsForm* form = openOptions();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->getGadgetValue(1461), 1u);
  EXPECT_FALSE(form->isGadgetVisible(1042)) << "the controls come with the fade";
  frames(30);
  EXPECT_TRUE(form->isGadgetVisible(1042));
  EXPECT_TRUE(form->isGadgetVisible(1460));
  // The start level is a choice between gadgets: 1461 is set for level 10, and setting 1462 makes
  // it 5.
  change(form, 1462, 1);
  EXPECT_EQ(user()->m_startLevel, 5);
  change(form, 1035, 0);
  EXPECT_EQ(user()->m_postScoresOnline, 0);

  press(form, 1);
  frames(40);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
}

TEST_F(SoundSettingsFormTest, OverAGameTheStartLevelIsHiddenAndTheProgramEndsCleanly) {
  startGame();
  user()->m_runTutorial = 0;
  user()->m_gameType = appGameStandard;
  ASSERT_GE(app()->openScreen(CAppApplication::kGameClass, CAppGameForm::kFormId, 0), 0);
  frames(5);
  CAppSoundSettingsForm* form = openOptions();
  ASSERT_NE(form, nullptr);
  frames(30);
  EXPECT_FALSE(form->isGadgetVisible(1460));
  EXPECT_FALSE(form->isGadgetVisible(26));
  // The program's end removes the form after the fonts are gone; the
  // sanitizer build sees any read of them.
  world.stop();
}

TEST_F(SoundSettingsFormTest, VolumesConvertWith512AsFullScale) {
  // Both directions round down, so a trip there and back can lose a step. Volume 5 gives 500 /
  // 512, which is slider 0, and 6 gives 600 / 512, which is 1. Slider 1 gives volume 5, which
  // would read back as 0.
  const std::pair<UInt16, UInt16> toSlider[] = {{0, 0}, {5, 0}, {6, 1}, {256, 50}, {512, 100}};
  for (const auto& c : toSlider) EXPECT_EQ(CAppSoundSettingsForm::volumeToSlider(c.first), c.second) << c.first;
  const std::pair<UInt32, UInt16> toVolume[] = {{0, 0}, {1, 5}, {50, 256}, {100, 512}};
  for (const auto& c : toVolume) EXPECT_EQ(CAppSoundSettingsForm::sliderToVolume(c.first), c.second) << c.first;
}

}  // namespace
