// The pipe's savings on the game's own frames: every saving leaves every
// pixel of the title, a board in play, a popup over a game, the mini game
// and the level-up screen as it was; a frame that would show the picture on
// the screen again is left out, and one that differs is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOR/vx_graphics_pipe_opengles.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_time.h"
#include "VXF/vxf_entry.h"
#include "VXF/vxf_graphics.h"
#include "game/screens/app_level_up_form.h"
#include "game/screens/app_mini_game_form.h"
#include "support/skeleton_test_support.h"
#include "support/vx_gl_test_support.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

VXPipeOptions allOff() {
  VXPipeOptions o;
  o.opaqueWithoutBlending = o.replaceWhite = o.skipCoveredClear = o.skipUnchangedFrames = false;
  return o;
}

class PipeFramesTest : public ScreenTest {
 protected:
  PipeFramesTest() : ScreenTest("pipeframes") {}
  void TearDown() override { vxPipeOptions() = VXPipeOptions(); }

  // The frame as it stands drawn again with the options (an expose, which
  // is always shown), as the screen then holds it.
  std::vector<UInt8> drawWith(const VXPipeOptions& options) {
    vxPipeOptions() = options;
    app()->redraw();
    return world.readScreen();
  }

  // The frame drawn with every saving off, then with each one alone and
  // with all of them: the same pixels each time.
  void expectSamePicturesEveryWay(const std::string& what) {
    const std::vector<UInt8> plain = drawWith(allOff());
    ASSERT_EQ(drawWith(allOff()), plain) << what << ": the frame draws the same twice";
    VXPipeOptions one[4] = {allOff(), allOff(), allOff(), allOff()};
    one[0].opaqueWithoutBlending = true;
    one[1].replaceWhite = true;
    one[2].skipCoveredClear = true;
    one[3].skipUnchangedFrames = true;
    const char* names[4] = {"opaque without blending", "replace in white", "no covered clear", "unchanged skip"};
    for (int i = 0; i < 4; ++i) {
      const std::vector<UInt8> frame = drawWith(one[i]);
      if (frame == plain) continue;
      const std::string path = vxTestGLFolder("pipeframes") + "/" + what + "-" + std::to_string(i) + ".png";
      vxTestWritePNG(path, 1024, 768, frame);
      ADD_FAILURE() << what << " with " << names[i] << " only differs: " << path;
    }
    EXPECT_TRUE(drawWith(VXPipeOptions()) == plain) << what << " with every saving";
  }
};

TEST_F(PipeFramesTest, EverySavingLeavesTheGamesFramesPixelForPixel) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  ASSERT_TRUE(runTitleTo(CAppTitleForm::kStateIdle));
  frames(20);
  expectSamePicturesEveryWay("title");

  CAppGameForm* game = openStandardGame();
  ASSERT_NE(game, nullptr);
  for (int i = 0; i < 40; ++i) {
    if (i % 8 == 0) game->moveCharacter(0);
    frames(1);
  }
  expectSamePicturesEveryWay("game");

  game->openPause();
  frames(10);
  ASSERT_NE(top(), game) << "the pause popup is over the game";
  expectSamePicturesEveryWay("pause");

  game = openStandardGame();
  ASSERT_NE(game, nullptr);
  game->openMiniGame();
  frames(20);
  ASSERT_NE(dynamic_cast<CAppMiniGameForm*>(top()), nullptr);
  expectSamePicturesEveryWay("minigame");

  game = openStandardGame();
  ASSERT_NE(game, nullptr);
  game->onLevelComplete();
  frames(60);
  ASSERT_NE(dynamic_cast<CAppLevelUpForm*>(top()), nullptr);
  expectSamePicturesEveryWay("levelup");
}

TEST_F(PipeFramesTest, AFrameIsLeftOutOnlyWhileItWouldShowThePictureOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  ASSERT_TRUE(runTitleTo(CAppTitleForm::kStateIdle));
  frames(20);
  CAppTitleForm* t = title();
  CVXFGraphics* g = app()->m_graphics;
  app()->redraw();
  const std::vector<UInt8> shown = world.readScreen();

  // Draws the title's frame as it stands through the application's draw:
  // whether it was left out, and whether it drew anything.
  struct Outcome {
    bool skipped;
    bool drew;
  };
  const auto drawFrame = [&]() {
    const UInt32 skips = vxPipeSkippedFrameCount();
    vxResetPipeDrawCallCount();
    g->markAllDirty();
    app()->draw();
    return Outcome{vxPipeSkippedFrameCount() != skips, vxPipeDrawCallCount() != 0};
  };

  Outcome o = drawFrame();
  EXPECT_TRUE(o.skipped && !o.drew) << "nothing moved";
  EXPECT_EQ(world.readScreen(), shown) << "the screen keeps the frame";

  // The sky one pixel to the right.
  const Int32 before = t->m_backgroundPos;
  const auto skyX = [&]() { return app()->m_scaleXDiv ? app()->m_scaleXDiv(t->m_backgroundPos) : t->m_backgroundPos; };
  const Int32 x0 = skyX();
  while (skyX() == x0) ++t->m_backgroundPos;
  o = drawFrame();
  EXPECT_TRUE(!o.skipped && o.drew) << "the sky moved by a pixel";
  EXPECT_NE(world.readScreen(), shown);
  t->m_backgroundPos = before;
  o = drawFrame();
  EXPECT_TRUE(!o.skipped && o.drew) << "and back";
  EXPECT_EQ(world.readScreen(), shown);

  // What the frame's record cannot see forces a draw of the same frame.
  struct Case {
    const char* what;
    void (*before)(CAppApplication*);
  };
  const Case cases[] = {
      {"an expose", [](CAppApplication* a) { a->m_graphics->mustShowNextFrame(); }},
      {"GL work outside the pipe (a texture upload)", [](CAppApplication*) { vxInvalidateRenderState(); }},
      {"a swap of another frame", [](CAppApplication*) { vxSwapBuffers(); }},
      {"the saving switched off", [](CAppApplication*) { vxPipeOptions().skipUnchangedFrames = false; }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(drawFrame().skipped) << "settled before " << c.what;
    c.before(app());
    o = drawFrame();
    EXPECT_TRUE(!o.skipped && o.drew) << c.what;
    EXPECT_EQ(world.readScreen(), shown) << c.what;
    vxPipeOptions() = VXPipeOptions();
  }
}

// Leaving frames out changes nothing the frames time: from the same start,
// at the program's pace of two hundredths a frame, the title's sky, the
// stack and the fast-frame count go frame by frame the same with and
// without the saving. (When the show's steps fall varies by a frame from
// one start to the next whatever is drawn, so only where it ends counts.)
TEST_F(PipeFramesTest, TheFramesGoOnTheSameWhetherTheyAreDrawnOrLeftOut) {
  struct Step {
    UInt32 state;  // not compared
    Int32 sky;
    Int32 fastFrames;
    UInt16 top;
    bool operator==(const Step& o) const { return sky == o.sky && fastFrames == o.fastFrames && top == o.top; }
  };
  const UInt32 kStep = 2;
  const auto run = [&](bool skip, UInt32* skipped) {
    vxPipeOptions().skipUnchangedFrames = skip;
    std::vector<Step> steps;
    EXPECT_EQ(world.start(), vxErrNone);
    EXPECT_TRUE(world.runPastLoadScreen());
    const UInt32 before = vxPipeSkippedFrameCount();
    UInt32 now = vxGetTicks();
    for (int i = 0; i < 300 && title(); ++i) {
      now += kStep;
      vxTestSetNow(now);
      vxfFrame();
      steps.push_back(Step{title()->m_state, title()->m_backgroundPos, app()->m_fastFrameCount, top()->m_formId});
    }
    *skipped = vxPipeSkippedFrameCount() - before;
    world.stop();
    return steps;
  };
  UInt32 skippedOff = 0, skippedOn = 0, warmUp = 0;
  // A first start writes the settings file a later start reads.
  run(false, &warmUp);
  const std::vector<Step> drawn = run(false, &skippedOff);
  const std::vector<Step> leftOut = run(true, &skippedOn);
  EXPECT_EQ(skippedOff, 0u);
  EXPECT_GT(skippedOn, 30u) << "many of the title's frames are the same as the one before";
  ASSERT_EQ(drawn.size(), 300u);
  EXPECT_TRUE(leftOut == drawn);
  EXPECT_NE(drawn.front().sky, drawn.back().sky) << "the sky drifts";
  EXPECT_EQ(drawn.back().state, UInt32(CAppTitleForm::kStateIdle));
}

}  // namespace
