/*
 * Follows the title screen through its states: a white flash, the pictures sliding in, the buttons
 * appearing, an idle menu, then a fade and a slide-out towards the screen a button chose. The
 * tests run frames until a wanted state is reached, or set state and positions by hand and call
 * the update directly. They also cover what the title shares with its surroundings: the user
 * record, parked games, the current song, the sky position handed to the next screen and the
 * sounds sent to the audio device.
 */
#include "game/screens/app_title_form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "KOR/vx_data_node.h"
#include "KOR/vx_sample.h"
#include "KOR/vx_sound.h"
#include "audio/au_audio_device.h"
#include "VXF/vxf_audio_manager.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_system.h"
#include "VXF/vxf_ui.h"
#include "game/board/app_game_type.h"
#include "game/screens/app_about_form.h"
#include "game/screens/app_leaderboard_form.h"
#include "game/screens/app_sound_settings_form.h"
#include "game/screens/app_trophy_room_form.h"
#include "support/audio_fake_device.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

// The order in which the menu shows its buttons. It also serves as the full set wherever a test
// checks that the whole menu is hidden.
const UInt16 kButtonOrder[] = {1404, 1401, 1001, 1005, 1002, 1003, 1004, 1402};

class TitleFormTest : public ScreenTest {
 protected:
  TitleFormTest() : ScreenTest("title") {}

  // The buttons in the order they became visible while the menu came up.
  std::vector<UInt16> buttonsAsTheyAppear() {
    // Looks at the buttons after every frame and notes an id the first time it is visible. Two
    // buttons that came up in the same frame would be listed in the order of kButtonOrder. The
    // limit of 400 frames ends the loop if the title never becomes idle.
    std::vector<UInt16> order;
    for (int i = 0; i < 400 && title()->m_state != CAppTitleForm::kStateIdle; ++i) {
      world.frame();
      for (UInt16 id : kButtonOrder) {
        bool seen = false;
        for (UInt16 s : order) seen = seen || s == id;
        if (!seen && title()->isGadgetVisible(id)) order.push_back(id);
      }
    }
    return order;
  }

  // Hides the menu and brings it back, as a screen opened from it does.
  void replayMenu() {
    // The event hides the buttons but leaves the state as it was; resumeMenu is what starts the
    // menu moving again.
    VXFFormEvent restored = {vxfFormAfterRestore, 0, 0, nullptr};
    title()->onFormEvent(&restored);
    title()->resumeMenu();
  }

  VXRect rectOf(UInt16 id) {
    VXRect r = {};
    title()->getGadgetRect(id, &r);
    return r;
  }

  void setWebLinkHost(const char* host) {
    std::unique_ptr<VXDataNode> node(getAppDataNode());
    ASSERT_NE(node, nullptr);
    // The direction is set before the exchange so that the text goes into the setting. The host
    // passes through a local buffer, which cuts it at 127 characters.
    node->setDirection(VXDataNode::kWrite);
    char text[128];
    snprintf(text, sizeof text, "%s", host);
    node->exchangeText("webLinkHost", text, "", 0);
  }
};

TEST_F(TitleFormTest, EntryFlashesSlidesInAndShowsTheButtonsOneByOne) {
  startGame();
  CAppTitleForm* t = title();
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
  for (UInt16 id : kButtonOrder) EXPECT_FALSE(t->isGadgetVisible(id)) << "button " << id << " starts hidden";
  // Startup may already have run some frames, so any state up to the slide-in will do. The
  // comparison relies on the states being numbered in the order they are passed through.
  EXPECT_LE(t->m_state, UInt32(CAppTitleForm::kStateSlideIn));

  // Without a web page set, the "more games" button stays hidden.
  EXPECT_EQ(buttonsAsTheyAppear(), (std::vector<UInt16>{1404, 1401, 1001, 1005, 1002, 1003, 1402}));
  EXPECT_EQ(t->m_flashAlpha, 0);
  EXPECT_EQ(t->m_logoY, 5);
  EXPECT_EQ(t->m_panelY, 768 - 150) << "the panel's bottom on the screen's";
  EXPECT_EQ(t->m_figureY, 768 - 330);
  for (Int16 a : t->m_stripAlpha) EXPECT_EQ(a, 255);
  const VXRect trophies = rectOf(1401);
  EXPECT_EQ(trophies.topLeft.x, 108) << "left of the play buttons while scores are posted";
  EXPECT_EQ(trophies.topLeft.y, 333);
}

TEST_F(TitleFormTest, WithAWebPageSetTheMoreGamesButtonAppearsToo) {
  startGame();
  // Set while the menu is still hidden, so that the title finds the host by the time it decides
  // about the button.
  setWebLinkHost("games.example.org");
  EXPECT_EQ(buttonsAsTheyAppear(), (std::vector<UInt16>{1404, 1401, 1001, 1005, 1002, 1003, 1004, 1402}));
}

TEST_F(TitleFormTest, WithoutOnlinePostingTheTutorialStaysHiddenAndTheLeaderboardIsRefused) {
  startGame();
  ASSERT_TRUE(runTitleTo(CAppTitleForm::kStateIdle));
  user()->m_postScoresOnline = 0;
  // The posting setting changed while the menu was already up, so the menu is played again to be
  // laid out under the new setting.
  replayMenu();
  ASSERT_TRUE(runTitleTo(CAppTitleForm::kStateIdle));
  CAppTitleForm* t = title();
  EXPECT_FALSE(t->isGadgetVisible(1005));
  EXPECT_TRUE(t->isGadgetVisible(1404));
  const VXRect trophies = rectOf(1401);
  // (1024 - 200) / 2 is 412, against 108 when scores are posted and the play buttons stand beside
  // it.
  EXPECT_EQ(trophies.topLeft.x, (1024 - 200) / 2) << "centred by the width of its picture";
  EXPECT_EQ(trophies.topLeft.y, 333);

  // A refused press must leave no trace: no fade begins, no target is kept and the button stays
  // visible.
  press(t, 1404);
  EXPECT_EQ(t->m_state, UInt32(CAppTitleForm::kStateIdle));
  EXPECT_EQ(t->m_target, CAppTitleForm::kNoTarget);
  EXPECT_TRUE(t->isGadgetVisible(1404));

  // The about command needs no online posting.
  VXFCommandEvent about = {0, vxfCommandChosen, 1015};
  EXPECT_EQ(t->onCommand(&about), vxfHandled);
  EXPECT_EQ(t->m_state, UInt32(CAppTitleForm::kStateFadeOut));
  EXPECT_EQ(t->m_target, 1100);
  for (UInt16 id : kButtonOrder) EXPECT_FALSE(t->isGadgetVisible(id)) << "button " << id;
}

TEST_F(TitleFormTest, PlayButtonsChooseTheGameTypeAndTeachFirstTheFirstTime) {
  startGame();
  ASSERT_TRUE(runTitleTo(CAppTitleForm::kStateIdle));
  // With the tutorial flag set, a play button starts the tutorial and keeps the wanted game for
  // afterwards: 1002 gives the tutorial now and the timed game next. With the flag clear it starts
  // that game directly. Button 1005 starts the tutorial either way and leads back to the title.
  const struct {
    UInt16 button;
    UInt8 runTutorial;
    Int32 gameType;
    Int32 afterTutorial;  // -1: left as it was
  } cases[] = {
      {1001, 1, appGameTutorial, appGameStandard},
      {1002, 1, appGameTutorial, appGameTimed},
      {1001, 0, appGameStandard, -1},
      {1002, 0, appGameTimed, -1},
      {1005, 1, appGameTutorial, appGameTitleAfterTutorial},
      {1005, 0, appGameTutorial, appGameTitleAfterTutorial},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.button) + " tutorial " + std::to_string(c.runTutorial));
    CAppTitleForm* t = title();
    // The cases share one title, and the press before has left it fading out with a target. Both
    // are put back by hand so that the next press is accepted.
    t->m_state = CAppTitleForm::kStateIdle;
    t->m_target = CAppTitleForm::kNoTarget;
    user()->m_runTutorial = c.runTutorial;
    // A value that is none of the expected game types, so a case that must not touch the field can
    // be told from one that writes it.
    user()->m_gameTypeAfterTutorial = 99;
    // The press reports not handled although the title acts on it, so the effect has to be read
    // from the state and the user record.
    EXPECT_EQ(press(t, c.button), vxfNotHandled);
    EXPECT_EQ(user()->m_runTutorial, 0);
    EXPECT_EQ(user()->m_gameType, c.gameType);
    EXPECT_EQ(user()->m_gameTypeAfterTutorial, c.afterTutorial < 0 ? 99 : c.afterTutorial);
    EXPECT_EQ(t->m_state, UInt32(CAppTitleForm::kStateFadeOut)) << "the title hands over with its fade";
    EXPECT_EQ(t->m_target, 1010);
  }
}

// A classic game parked from its pause popup, and what the classic game
// button does with it: after a language change the game comes back; a park
// that cannot come back is said so once and dropped, and the button then
// starts a fresh game.
TEST_F(TitleFormTest, TheClassicGameButtonTakesBackAParkedGameOrDropsOneThatCannotCome) {
  startGame();
  // Builds a park in a fixed order: clear the stack down to the user form, open the screen, save
  // that stack as the standard game, then put a fresh title in its place. The frame after closing
  // lets the old forms go before the new one opens.
  const auto park = [this](const char* className, UInt16 formId) {
    handler()->closeFormsAbove(1190, 0);
    frames(1);
    ASSERT_EQ(app()->openScreen(className, formId, 0), vxErrNone);
    ASSERT_EQ(user()->saveGameForMode(appGameStandard), vxErrNone);
    ASSERT_NE(CAppTitleForm::openFresh(handler()), nullptr);
    frames(1);
  };
  const auto pressClassic = [this]() {
    ASSERT_TRUE(runTitleTo(CAppTitleForm::kStateIdle));
    // Cleared before the press, as otherwise the button would start the tutorial instead of
    // looking for the parked game.
    user()->m_runTutorial = 0;
    press(title(), 1001);
  };
  // Frames until a form with the id is on the stack and not closing.
  const auto runUntilOpen = [this](UInt16 id) {
    for (int i = 0; i < 400; ++i) {
      // A form that is closing can still be found by its id for a while, so it does not count as
      // open.
      CVXFForm* form = handler()->findForm(id);
      if (form && !form->m_closing) return true;
      world.frame();
    }
    return false;
  };

  park(CAppApplication::kGameClass, 1010);
  world.stop();
  std::string text = world.readSettings();
  // The prefix searched for is 24 characters long, so at + 24 is the first character of the value,
  // and four characters are replaced there. Stepping on by one keeps the search from finding the
  // same place again. The text is edited while the application is stopped, and the next start
  // reads it.
  for (size_t at = 0; (at = text.find("<startupLanguage value=\"", at)) != std::string::npos; ++at)
    text.replace(at + 24, 4, "0407");
  world.writeSettings(text);
  startGame();
  ASSERT_TRUE(user()->hasSavedGame(appGameStandard));
  pressClassic();
  ASSERT_TRUE(runUntilOpen(1010)) << "the parked game came back";
  EXPECT_EQ(handler()->findForm(1240), nullptr);
  EXPECT_FALSE(user()->hasSavedGame(appGameStandard)) << "taken back, the park is empty";

  // Only a screen that is never made from a saved stack.
  park(CAppApplication::kAboutClass, 1100);
  pressClassic();
  ASSERT_TRUE(runUntilOpen(1240)) << "the popup says the game is lost";
  EXPECT_EQ(handler()->findForm(1010), nullptr);
  // The park is emptied even though it could not be restored. Otherwise the next press would meet
  // the same popup again instead of starting a game.
  EXPECT_FALSE(user()->hasSavedGame(appGameStandard));
  press(top(), 1232);
  frames(1);
  pressClassic();
  ASSERT_TRUE(runUntilOpen(1010)) << "a fresh game";
  EXPECT_EQ(handler()->findForm(1240), nullptr);
}

TEST_F(TitleFormTest, AScreenThatCannotOpenBringsTheMenuBack) {
  // Without the database of the screens around the game, about, the trophy
  // room and the options cannot open; the menu must not stay hidden.
  std::remove((world.folder() + "/QzmtSettings.pdb").c_str());
  startGame();
  for (UInt16 button : {1402, 1401, 1003}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(runTitleTo(CAppTitleForm::kStateIdle));
    press(title(), button);
    ASSERT_EQ(title()->m_state, UInt32(CAppTitleForm::kStateFadeOut));
    // The failed open shows at the end of the slide-out, so the title is first followed into that
    // state and then back to the slide-in. Waiting for the idle state alone would not prove that
    // it ever left.
    ASSERT_TRUE(runTitleTo(CAppTitleForm::kStateSlideOut));
    ASSERT_TRUE(runTitleTo(CAppTitleForm::kStateSlideIn, 200)) << "the slide-out ended in a resumed menu";
    ASSERT_TRUE(runTitleTo(CAppTitleForm::kStateIdle));
    EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
    EXPECT_TRUE(title()->isGadgetVisible(button));
    EXPECT_EQ(title()->m_flashAlpha, 0) << "no second flash";
  }
}

TEST_F(TitleFormTest, TheScreensItOpensGoOnWithItsSky) {
  startGame();
  user()->m_postScoresOnline = 1;
  const struct {
    UInt16 button;
    UInt16 formId;
  } cases[] = {{1404, 1405}, {1003, 1040}, {1402, 1100}, {1401, 1400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(runTitleTo(CAppTitleForm::kStateIdle));
    press(title(), c.button);
    ASSERT_TRUE(runTitleTo(CAppTitleForm::kStateSlideOut));
    // Frames until the screen opens; the sky is handed over before the
    // title's own sky moves in that frame.
    CVXFForm* opened = nullptr;
    Int32 sky = 0;
    for (int i = 0; i < 200 && !opened; ++i) {
      sky = title()->m_backgroundPos;
      frames(1);
      opened = handler()->findForm(c.formId);
    }
    ASSERT_NE(opened, nullptr);
    // A sky at 0 could match a form that was never given a position, so the comparison needs a
    // value other than 0.
    ASSERT_NE(sky, 0);
    // Stays at -1 if the opened form is none of the four types below, and then the comparison
    // fails.
    Int32 handed = -1;
    if (auto* f = dynamic_cast<CAppLeaderboardForm*>(opened)) handed = f->m_backgroundPos;
    if (auto* f = dynamic_cast<CAppSoundSettingsForm*>(opened)) handed = f->m_backgroundPos;
    if (auto* f = dynamic_cast<CAppAboutForm*>(opened)) handed = f->m_backgroundPos;
    if (auto* f = dynamic_cast<CAppTrophyRoomForm*>(opened)) handed = f->m_backgroundPos;
    EXPECT_EQ(handed, sky);
    // The opened screen is removed by force, so it does not bring the menu back itself. The title
    // is resumed by hand for the next case.
    handler()->closeFormsAbove(CAppTitleForm::kFormId, 0);
    title()->resumeMenu();
    frames(1);
  }
}

// A popup that needs no resource, as the player screens stand over a title
// rebuilt beneath them.
class CoverForm : public CVXFForm {
 public:
  VXStatus load(UInt16 formId, UInt32) override {
    m_formId = formId;
    return vxErrNone;
  }
};

TEST_F(TitleFormTest, ATitleOpenedUnderAPopupShowsItsSkyInsteadOfAWhiteFlash) {
  startGame();
  // The cover has to go up while the flash is still running, or the test would prove nothing about
  // it.
  ASSERT_EQ(title()->m_state, UInt32(CAppTitleForm::kStateFlash));
  CoverForm* cover = new CoverForm();
  ASSERT_EQ(handler()->openForm(1300, cover, 0), vxErrNone);
  frames(5);
  CAppTitleForm* t = title();
  EXPECT_EQ(t->m_flashAlpha, 0) << "the white flash stayed behind the popup";
  EXPECT_EQ(t->m_state, UInt32(CAppTitleForm::kStateSlideIn));
  // A negative position means that the logo is still above the top of the screen, where the
  // slide-in starts.
  EXPECT_LT(t->m_logoY, 0) << "nothing else moves behind the popup";
  for (UInt16 id : kButtonOrder) EXPECT_FALSE(t->isGadgetVisible(id)) << "button " << id;

  // Once the popup closes, the pictures slide in and the menu comes up.
  cover->m_closing = 1;
  // Setting the closing flag is enough for the handler to drop the cover in the frames that
  // follow, so the pointer is not used after this.
  ASSERT_TRUE(runTitleTo(CAppTitleForm::kStateIdle));
  EXPECT_EQ(t->m_flashAlpha, 0);
  EXPECT_EQ(t->m_logoY, 5);
}

TEST_F(TitleFormTest, AFrameLongerThanTwentyHundredthsMovesAsTwenty) {
  startGame();
  CAppTitleForm* t = title();
  t->m_state = CAppTitleForm::kStateFlash;
  t->m_flashAlpha = 255;
  t->m_backgroundPos = 10000;
  // The delta is written straight into the metrics and onUpdate is called without a frame, since
  // running a frame would measure the time anew.
  app()->m_metrics->m_frameDelta = 100;
  t->onUpdate();
  // At 5 per hundredth the alpha falls by 100 to 155, and at 6 per hundredth the sky moves by 120
  // to 9880. The full 100 hundredths would have used up the whole flash in one step.
  EXPECT_EQ(t->m_flashAlpha, 255 - 5 * 20);
  EXPECT_EQ(t->m_backgroundPos, 10000 - 6 * 20);

  t->m_state = CAppTitleForm::kStateSlideIn;
  t->m_logoY = -300;
  t->onUpdate();
  // The same delta still applies: 10 x 20 moves the logo from -300 to -100. Without the limit it
  // would have passed its resting place at 5.
  EXPECT_EQ(t->m_logoY, -300 + 10 * 20);
}

TEST_F(TitleFormTest, TheSkyWrapsAroundItsOwnWidth) {
  startGame();
  CAppTitleForm* t = title();
  t->m_backgroundPos = 3;
  app()->m_metrics->m_frameDelta = 1;
  t->onUpdate();
  // One hundredth moves the sky by 6, from 3 to -3. It then starts at the full width of 26624, and
  // the 3 units of overshoot are dropped.
  EXPECT_EQ(t->m_backgroundPos, 1024 * 26) << "the sky's width in fine units";
}

TEST_F(TitleFormTest, TheBackGestureNeverLeavesTheTitle) {
  startGame();
  EXPECT_EQ(title()->onBack(), vxfHandled);
  // The key also goes through the handler, to show that neither the title nor the handler closes
  // the form or asks the program to quit.
  handler()->handleKey(vxKeyBack, 0, 0);
  frames(2);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
  EXPECT_FALSE(app()->m_quitRequested);
}

TEST_F(TitleFormTest, TheTitleMusicStartsUnlessItPlaysOrMusicIsMuted) {
  startGame();
  EXPECT_EQ(app()->currentSong(), 4000);
  // The song must end as the title's unless music is muted, in which case the current song stays
  // as it was. A different song, 4001, is replaced.
  const struct {
    UInt16 before;
    UInt8 muted;
    UInt16 after;
  } cases[] = {{CAppApplication::kNoSong, 0, 4000}, {CAppApplication::kNoSong, 1, CAppApplication::kNoSong},
               {4001, 0, 4000}, {4000, 0, 4000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " muted " + std::to_string(c.muted));
    app()->setCurrentSong(c.before);
    app()->m_audio->setMusicMuted(c.muted);
    ASSERT_NE(CAppTitleForm::openFresh(handler()), nullptr);
    EXPECT_EQ(app()->currentSong(), c.after);
    frames(1);
    EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
  }
}

TEST_F(TitleFormTest, ATitleWithoutItsUserRecordDoesNotOpen) {
  startGame();
  // The user form goes too, and the title depends on it. Opening must then fail and leave nothing
  // on the stack.
  handler()->closeAllForms();
  frames(1);
  ASSERT_TRUE(stack().empty());
  EXPECT_EQ(handler()->openForm(CAppTitleForm::kFormId, new CAppTitleForm(), 0), vxErrNoContext);
  EXPECT_TRUE(stack().empty());
}

// The sounds the fake device was asked to play, by sound id.
std::vector<UInt16> playedSounds() {
  // A play is recorded with a pointer to its sample data, not with a sound id. The id is found by
  // comparing that pointer with the entries of the sound table for 4000 to 4127. Without a fake
  // device or a table the list is empty.
  std::vector<UInt16> ids;
  if (!gAuTestFakeDevice || !gVXSoundTable) return ids;
  for (const AuTestFakeDevice::Play& play : gAuTestFakeDevice->m_plays) {
    for (UInt16 id = 4000; id < 4128; ++id) {
      const VXSample* sample = gVXSoundTable[id - vxSoundFirstId];
      if (sample && sample->m_data == play.sample) ids.push_back(id);
    }
  }
  return ids;
}

size_t countOf(const std::vector<UInt16>& ids, UInt16 id) {
  size_t n = 0;
  for (UInt16 i : ids) n += i == id ? 1 : 0;
  return n;
}

TEST_F(TitleFormTest, TheMenuSoundsAsItComesUpAndClicksWhereverAButtonIs) {
  auTestResetFakeDevice();
  // The factory must be in place before the game starts, because the audio device is made during
  // startup.
  AuAudioDevice::setFactory(auTestFakeDeviceFactory);
  startGame();
  ASSERT_NE(gAuTestFakeDevice, nullptr);
  ASSERT_FALSE(gAuTestFakeDevice->m_plays.empty());
  EXPECT_EQ(playedSounds().front(), 4000) << "the title's music first";
  EXPECT_EQ(gAuTestFakeDevice->m_plays.front().voice, 4);

  ASSERT_TRUE(runTitleTo(CAppTitleForm::kStateIdle));
  EXPECT_EQ(countOf(playedSounds(), 4010), 5u) << "the first five buttons sound as they appear";

  // Hidden buttons still click where they are; elsewhere nothing does.
  VXFFormEvent restored = {vxfFormAfterRestore, 0, 0, nullptr};
  // Sent without resumeMenu, so the buttons are hidden while the state remains idle. That
  // separates the click from the press: the sound is heard, but no fade begins.
  title()->onFormEvent(&restored);
  const VXRect r = rectOf(1001);
  handler()->handlePen(vxPenDown, Int16(r.topLeft.x + r.extent.x / 2), Int16(r.topLeft.y + r.extent.y / 2), 0);
  handler()->handlePen(vxPenUp, Int16(r.topLeft.x + r.extent.x / 2), Int16(r.topLeft.y + r.extent.y / 2), 0);
  EXPECT_EQ(countOf(playedSounds(), 4011), 1u);
  handler()->handlePen(vxPenDown, 512, 200, 0);
  EXPECT_EQ(countOf(playedSounds(), 4011), 1u);
  EXPECT_EQ(title()->m_state, UInt32(CAppTitleForm::kStateIdle)) << "a hidden button takes no press";
  // The application is stopped before the fake device is reset, so that it is no longer using the
  // device by then.
  world.stop();
  auTestResetFakeDevice();
}

TEST(TitleWebLink, OnlyAPlainHostMakesALink) {
  // A host may carry dots and a port, but an empty one or one with a slash, a space, a semicolon
  // or an at sign is refused. Such characters could change where the link leads or what follows
  // it.
  const struct {
    const char* host;
    const char* url;  // null: no link
  } cases[] = {
      {"games.example.org", "http://games.example.org/getmore?plat=touchpad&pk=quibbix"},
      {"127.0.0.1:8080", "http://127.0.0.1:8080/getmore?plat=touchpad&pk=quibbix"},
      {"", nullptr},
      {"evil.org/x?", nullptr},
      {"a b", nullptr},
      {"host;reboot", nullptr},
      {"user@host", nullptr},
  };
  for (const auto& c : cases) {
    char url[128];
    EXPECT_EQ(CAppTitleForm::makeWebLink(c.host, url, sizeof url), c.url != nullptr) << c.host;
    // The buffer starts out uninitialized, so this also proves that a refusal writes an empty
    // string.
    EXPECT_STREQ(url, c.url ? c.url : "") << c.host;
  }
  char small[16];
  EXPECT_FALSE(CAppTitleForm::makeWebLink("games.example.org", small, sizeof small)) << "a link that does not fit";
  EXPECT_STREQ(small, "");
}

}  // namespace
