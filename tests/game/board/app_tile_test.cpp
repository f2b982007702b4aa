/*
 * Drives a tile through its life without a board: setup from a cell code, slides, animations,
 * bonus bursts, drawing and a save and restore round trip, checking fields after hand-fed time
 * steps and pixels read back from the frame. A fixed random source picks the picture variants, so
 * that expected blob numbers are exact. Time is in hundredths of a second, and the slide tests
 * play the board's part by fetching the slide offset before they call update. Where dirty marks
 * are checked, the screen is cleaned just before the step under test, so that a mark can come only
 * from that step.
 */
#include "game/board/app_tile.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

#include "KOR/vx_data_node.h"
#include "KOR/vx_random.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "game/board/app_fragment.h"
#include "support/gameobj_test_support.h"

namespace {

// The variant is added to a kind's first picture: with 5 the plain tile shows 628 and a bounce
// tile 652, which becomes 649 once the value is 2.
UInt32 gRandomValue = 5;
UInt32 fixedRandom() { return gRandomValue; }

class TileTest : public GameObjTest {
 protected:
  void SetUp() override {
    GameObjTest::SetUp();
    gRandomValue = 5;  // every picture variant is 5
    vxSetRandomSource(fixedRandom);
  }
  void TearDown() override {
    // Takes the fixed source out again, since it is set globally and would otherwise reach tests
    // that run after this one.
    vxSetRandomSource(nullptr);
    GameObjTest::TearDown();
  }

  std::unique_ptr<CAppTile> makeTile(Int32 code, Int16 x = 200, Int16 y = 300, Int32 bonus = CAppTile::kNoBonus) {
    std::unique_ptr<CAppTile> tile(new CAppTile(m_app));
    tile->setup(code, x, y, 45, bonus);
    return tile;
  }

  // Draws the tile as the board does (tile, then its bonus) on a clean
  // frame where the whole screen needs drawing, and reads the frame.
  void drawTile(CAppTile& tile) {
    clearFrame();
    m_graphics->markAllDirty();
    tile.draw(false);
    tile.drawBonus(false);
    readFrame();
  }

  bool anythingDrawn(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (drawnAt(x, y)) return true;
    return false;
  }

  // Saves the tile and restores what was saved into a new tile.
  std::unique_ptr<CAppTile> saveAndRestore(CAppTile& tile, UInt32 randomAtRestore) {
    TiXmlElement element("tile0");
    VXDataNode writer(&element, VXDataNode::kWrite);
    // Saving is not passive: it settles a running slide and drops the fragments of the tile being
    // saved, which callers check on the original.
    EXPECT_EQ(tile.serialise(&writer), 0);
    // Changed between saving and loading, so a picture kept from the save can be told from one
    // drawn afresh. The value stays changed after the return, so a caller that loops has to set it
    // again.
    gRandomValue = randomAtRestore;
    std::unique_ptr<CAppTile> restored(new CAppTile(m_app));
    VXDataNode reader(&element, VXDataNode::kRead);
    EXPECT_EQ(restored->serialise(&reader), 0);
    return restored;
  }
};

TEST_F(TileTest, ANewTileHasItsDefaults) {
  CAppTile tile(m_app);
  EXPECT_STREQ(tile.name(), "tile");
  EXPECT_EQ(tile.m_stepAnimTime, 45);
  EXPECT_EQ(tile.m_size, 86);
  EXPECT_EQ(tile.m_bonus, 18);
  EXPECT_EQ(tile.m_animMode, appAnimIdle);
  EXPECT_EQ(tile.m_blobID, 0);
  EXPECT_EQ(tile.m_state, appTileNormal);
}

TEST_F(TileTest, EachCellCodeGetsItsPicturesPointsAndFrames) {
  // For codes 3 and 8 the overlay is 678 plus the code and the direction is the code less one,
  // while code 12 counts from other bases: 693 + 3 = 696 with direction 3. Points and powered
  // points differ only for codes 19, 20 and 21.
  struct Case {
    Int32 code;
    UInt16 blob, overlay, fall, points, powered;
    UInt8 frames;
    Int32 direction;
  } cases[] = {
      {0, 628, 0, 708, 100, 100, 0, 0},    {3, 636, 681, 718, 250, 250, 0, 2},    {8, 636, 686, 718, 250, 250, 0, 7},
      {12, 676, 696, 768, 500, 500, 0, 3}, {17, 652, 690, 738, 1000, 1000, 0, 0}, {18, 660, 691, 748, 1500, 1500, 0, 0},
      {19, 668, 692, 758, 0, 1000, 0, 0},  {20, 701, 0, 778, 500, 2500, 0, 0},    {21, 0, 0, 0, 0, 500, 0, 0},
      {22, 644, 687, 728, 0, 0, 3, 0},     {23, 628, 0, 708, 100, 100, 0, 0},     {25, 628, 0, 708, 100, 100, 0, 0},
  };
  for (const Case& c : cases) {
    auto tile = makeTile(c.code);
    EXPECT_EQ(tile->m_blobID, c.blob) << "code " << c.code;
    EXPECT_EQ(tile->m_overlayBlobID, c.overlay) << "code " << c.code;
    EXPECT_EQ(tile->m_fallStartID, c.fall) << "code " << c.code;
    EXPECT_EQ(tile->m_points, c.points) << "code " << c.code;
    EXPECT_EQ(tile->m_poweredPoints, c.powered) << "code " << c.code;
    EXPECT_EQ(tile->m_animFrames, c.frames) << "code " << c.code;
    EXPECT_EQ(tile->m_direction, c.direction) << "code " << c.code;
    EXPECT_EQ(tile->m_animMode, appAnimIdle) << "code " << c.code;
    // A gap has picture 0 and so no size to compare.
    if (c.blob >= 623) {
      EXPECT_EQ(tile->m_blobWidth, kGameObjTileW) << "code " << c.code;
      EXPECT_EQ(tile->m_blobHeight, kGameObjTileH) << "code " << c.code;
    }
  }
}

TEST_F(TileTest, BonusesComeFromLevelCodesKindsAndBonusCells) {
  // The bonus column is what the level passes in, the kind is what the tile keeps. Values from 19
  // to 28 are translated, such as 21 to kind 4, while 3, 9 and 12 already are kinds. Codes 25 to
  // 27 bring their own kind when 18, no bonus, is passed, and a code 0 tile ignores the 5 it is
  // given.
  struct Case {
    Int32 code, bonus;
    Int32 kind;
    UInt16 picture, points;
  } cases[] = {
      {23, 19, 1, 788, 2500},   {23, 20, 2, 797, 2500},   {23, 21, 4, 800, 4000},   {23, 22, 6, 805, 4000},
      {23, 23, 7, 801, 5000},   {23, 24, 8, 798, 5000},   {23, 25, 10, 806, 5000},  {23, 26, 11, 807, 10000},
      {23, 27, 13, 799, 25000}, {23, 28, 14, 791, 25000}, {23, 9, 9, 789, 5000},    {23, 12, 12, 790, 10000},
      {23, 3, 3, 796, 2500},    {25, 18, 16, 793, 1000},  {26, 18, 17, 795, 30000}, {27, 18, 15, 792, 1000},
      {23, 18, 18, 0, 0},       {0, 5, 18, 0, 0},
  };
  for (const Case& c : cases) {
    auto tile = makeTile(c.code, 200, 300, c.bonus);
    EXPECT_EQ(tile->m_bonus, c.kind) << "code " << c.code << " bonus " << c.bonus;
    EXPECT_EQ(tile->m_bonusBlobID, c.picture) << "code " << c.code << " bonus " << c.bonus;
    EXPECT_EQ(tile->m_bonusPoints, c.points) << "code " << c.code << " bonus " << c.bonus;
  }
}

TEST_F(TileTest, ABonusCellSetUpWithoutABonusKeepsTheKindItHad) {
  auto tile = makeTile(23, 200, 300, 5);
  // Passing 18 means no new bonus, not the removal of the old one: a tile object that is set up
  // again keeps kind 5 with its picture and points. A caller that wants the bonus gone has to
  // clear it itself.
  tile->setup(23, 200, 300, 45, 18);
  EXPECT_EQ(tile->m_bonus, 5);
  EXPECT_EQ(tile->m_bonusBlobID, 804);
  EXPECT_EQ(tile->m_bonusPoints, 4000);
}

TEST_F(TileTest, HitAreaIsTheSquareBelowTheHitOffsetWithInclusiveEdges) {
  auto tile = makeTile(0, 100, 200);  // hit area 100..186 across, 241..327 down
  // Both edges count, so a size of 86 covers 87 columns and rows: 100 + 86 = 186 still hits and
  // 187 misses. The top lies 41 below the tile's y, so a point at y 200, the tile's own position,
  // misses.
  struct Case {
    Int16 x, y;
    bool hit;
  } cases[] = {
      {100, 241, true},  {186, 327, true},  {150, 280, true},  {99, 241, false},
      {100, 240, false}, {187, 300, false}, {150, 328, false}, {150, 200, false},
  };
  for (const Case& c : cases) EXPECT_EQ(tile->hitTest(c.x, c.y), c.hit) << c.x << ", " << c.y;
}

TEST_F(TileTest, SpentTilesBreakOrTurnPlainKeepingTheirPicture) {
  auto push = makeTile(3);
  // Spending changes the type, overlay and points at once but leaves the base and fall pictures,
  // so a spent push tile would still fall with the pictures from 718. Its points drop from 250 to
  // the plain 100.
  push->spend();
  EXPECT_EQ(push->m_type, 0);
  EXPECT_EQ(push->m_overlayBlobID, 0);
  EXPECT_EQ(push->m_blobID, 636) << "the push tile's picture stays";
  EXPECT_EQ(push->m_fallStartID, 718);
  EXPECT_EQ(push->m_points, 100);

  auto crumble = makeTile(20);
  // The type becomes 24 as soon as the break starts, before its seven frames have run, so code
  // that asks for the type already sees a used crumble tile during the animation.
  crumble->spend();
  EXPECT_EQ(crumble->m_type, 24);
  EXPECT_EQ(crumble->m_state, appTileBreaking);
  EXPECT_EQ(crumble->m_animMode, appAnimRunning);
  EXPECT_EQ(crumble->m_animFrames, 7);

  auto bounce = makeTile(17);
  bounce->spend();
  EXPECT_EQ(bounce->m_type, 17) << "other codes are untouched";
  EXPECT_EQ(bounce->m_overlayBlobID, 690);
}

struct SlideRow {
  Int16 x;
  UInt8 sliding;
};

// Slides the tile in frames of 10 hundredths, as the board does: the row's
// offset first, then the update.
void expectSlide(CAppTile& tile, const std::vector<SlideRow>& rows, const char* what) {
  int frame = 0;
  for (const SlideRow& row : rows) {
    ++frame;
    // The argument is evaluated before update runs, which gives the order the slide needs: the
    // offset for this step is worked out first and update then applies it.
    tile.update(10, tile.getSlideOffset(10));
    EXPECT_EQ(tile.m_x, row.x) << what << ", frame " << frame;
    EXPECT_EQ(tile.m_sliding, row.sliding) << what << ", frame " << frame;
  }
}

TEST_F(TileTest, ARowSlidesLinearlyInFineUnitsAndEndsOnItsTarget) {
  // 86 pixels are 2236 fine units over 45 hundredths.
  auto right = makeTile(0, 100, 300);
  // A pixel is 26 fine units, as 2236 / 86 shows. After 10 of 45 hundredths about 496 units are
  // done, 19 whole pixels, so x is 119. The fifth step would pass the end at 50 hundredths, and
  // the tile stops on 186 instead.
  right->startSlide(186);
  expectSlide(*right, {{119, 1}, {138, 1}, {157, 1}, {176, 1}, {186, 0}}, "to the right");

  auto left = makeTile(0, 186, 300);
  // The offset is cut toward zero, so leftward steps mirror the rightward ones: 186 - 19 = 167,
  // not 166.
  left->startSlide(100);
  EXPECT_EQ(left->m_slideDistance, -2236);
  expectSlide(*left, {{167, 1}, {148, 1}, {129, 1}, {110, 1}, {100, 0}}, "to the left");

  auto idle = makeTile(0, 100, 300);
  EXPECT_EQ(idle->getSlideOffset(10), 0) << "no slide runs";
}

TEST_F(TileTest, ARowFarOffScreenStandsStillThenJumpsToItsTarget) {
  // The sliding flag stays 1 for the whole duration although x doesn't change, so code that waits
  // for a row to settle waits as long for a hidden tile as for a visible one. The move is made in
  // one piece at the end.
  auto farLeft = makeTile(0, -300, 300);  // beyond three tiles left of the screen
  farLeft->startSlide(-214);
  expectSlide(*farLeft, {{-300, 1}, {-300, 1}, {-300, 1}, {-300, 1}, {-214, 0}}, "far left");

  auto farRight = makeTile(0, 2048, 300);  // twice the screen width
  farRight->startSlide(2134);
  expectSlide(*farRight, {{2048, 1}, {2048, 1}, {2048, 1}, {2048, 1}, {2134, 0}}, "far right");
}

TEST_F(TileTest, MovingOrAnimatingKeepsFramesFast) {
  auto tile = makeTile(0, 100, 300);
  // 7 is just a nonzero count: update either leaves it alone or sets it back to 0, which keeps the
  // frame pace fast.
  m_app->m_fastFrameCount = 7;
  tile->update(10, 0);
  EXPECT_EQ(m_app->m_fastFrameCount, 7) << "a still tile leaves the frame pace alone";
  tile->startSlide(186);
  tile->update(10, tile->getSlideOffset(10));
  EXPECT_EQ(m_app->m_fastFrameCount, 0);
  m_app->m_fastFrameCount = 7;
  tile->startFall();
  tile->update(2, 0);
  EXPECT_EQ(m_app->m_fastFrameCount, 0);
}

TEST_F(TileTest, EachFrameOfAFallLastsMoreThanTenHundredthsAndThenTheTileIsGone) {
  // A frame changes once its timer exceeds 10, and the excess is dropped: 5 updates of 2 make 10
  // and still show frame 0, the sixth makes 12 and moves on. Ten frames therefore take 60 updates,
  // not 50. The tile is gone at the end of that first cycle, yet the animation runs through a
  // second one before it turns idle at 120.
  struct Row {
    int frames;  // updates of 2 hundredths so far
    UInt16 frame;
    Int32 state;
    Int32 mode;
  } rows[] = {
      {5, 0, appTileFalling, appAnimRunning},  {6, 1, appTileFalling, appAnimRunning},
      {59, 9, appTileFalling, appAnimRunning}, {60, 0, appTileGone, appAnimRunning},
      {119, 9, appTileGone, appAnimRunning},   {120, 0, appTileGone, appAnimIdle},
  };
  auto tile = makeTile(17);
  tile->startFall();
  EXPECT_EQ(tile->m_blobID, 738);
  int done = 0;
  for (const Row& row : rows) {
    for (; done < row.frames; ++done) tile->update(2, 0);
    EXPECT_EQ(tile->m_animFrame, row.frame) << "after " << done << " updates";
    EXPECT_EQ(tile->m_state, row.state) << "after " << done << " updates";
    EXPECT_EQ(tile->m_animMode, row.mode) << "after " << done << " updates";
  }

  auto quick = makeTile(0);
  quick->startFall();
  // A step of 11 passes the limit by itself, so here one update moves on one frame.
  for (int i = 0; i < 9; ++i) quick->update(11, 0);
  EXPECT_EQ(quick->m_state, appTileFalling) << "99 hundredths are not enough";
  quick->update(11, 0);
  EXPECT_EQ(quick->m_state, appTileGone) << "10 frames of 11 hundredths";
}

TEST_F(TileTest, BreakingAndTransformingEndInTheirStates) {
  auto crumble = makeTile(20);
  crumble->spend();
  // Seven steps of 11 finish the break, and the state returns to normal while the mode stays
  // running. Code must therefore look at the state for the end of the break and at the mode for
  // the end of the animation.
  for (int i = 0; i < 7; ++i) crumble->update(11, 0);
  EXPECT_EQ(crumble->m_state, appTileNormal);
  EXPECT_EQ(crumble->m_type, 24);
  EXPECT_EQ(crumble->m_animMode, appAnimRunning) << "one more cycle runs unseen";
  for (int i = 0; i < 7; ++i) crumble->update(11, 0);
  EXPECT_EQ(crumble->m_animMode, appAnimIdle);

  auto safe = makeTile(22);
  // A transformation has eight frames and, unlike the break and the fall, turns idle in the same
  // update that ends it. The overlay goes at the start; by the end the tile is a plain one worth
  // 100 points.
  safe->startTransform();
  EXPECT_EQ(safe->m_overlayBlobID, 0);
  for (int i = 0; i < 7; ++i) safe->update(11, 0);
  EXPECT_EQ(safe->m_state, appTileTransforming);
  safe->update(11, 0);
  EXPECT_EQ(safe->m_state, appTileNormal);
  EXPECT_EQ(safe->m_type, 0);
  EXPECT_EQ(safe->m_animMode, appAnimIdle);
  EXPECT_EQ(safe->m_points, 100);
  EXPECT_EQ(safe->m_overlayBlobID, 0);
}

TEST_F(TileTest, ADelayedAnimationStartsWhenItsDelayHasRunOut) {
  auto safe = makeTile(22);
  // The delay counts down to 15 and 5 and is used up by the third step. The 5 hundredths left over
  // are not carried into the animation, as the timer then reads 0.
  safe->m_animTimer = 25;
  safe->m_animMode = appAnimWaiting;
  safe->update(10, 0);
  safe->update(10, 0);
  EXPECT_EQ(safe->m_animMode, appAnimWaiting);
  safe->update(10, 0);
  EXPECT_EQ(safe->m_animMode, appAnimRunning);
  EXPECT_EQ(safe->m_animTimer, 0);
  // Three shimmer frames, then the tile rests.
  for (int i = 0; i < 3; ++i) safe->update(11, 0);
  EXPECT_EQ(safe->m_animMode, appAnimIdle);
  EXPECT_EQ(safe->m_state, appTileNormal);
}

TEST_F(TileTest, DrawsItsPictureOverlayAndBonusWhereTheBoardPutsThem) {
  auto plain = makeTile(0, 200, 300);
  drawTile(*plain);
  EXPECT_EQ(blobAt(200, 300), 628);
  EXPECT_EQ(blobAt(223, 321), 628);
  // The picture is 24 pixels wide here, from 200 to 223, so this is the first column outside it.
  EXPECT_EQ(blobAt(224, 300), kNoBlob);

  auto push = makeTile(3, 200, 300);
  drawTile(*push);
  EXPECT_EQ(blobAt(210, 310), 681) << "the arrow over the tile";

  // The bonus sits 8 left of the tile and 14 below its top (41 - 27).
  auto bonus = makeTile(23, 200, 300, 19);
  drawTile(*bonus);
  // Columns 192 to 199 stick out to the left of the tile, so the bonus can be probed there without
  // the tile's own picture in the way.
  EXPECT_EQ(blobAt(192, 314), 788);
  EXPECT_EQ(blobAt(199, 331), 788);
  EXPECT_EQ(blobAt(191, 314), kNoBlob);
  EXPECT_EQ(blobAt(205, 305), 628) << "the tile shows above its bonus";

  auto falling = makeTile(17, 200, 300);
  falling->startFall();
  // Three steps of 11 move on three frames, and the picture is the fall start plus the frame: 738
  // + 3 = 741.
  for (int i = 0; i < 3; ++i) falling->update(11, 0);
  drawTile(*falling);
  EXPECT_EQ(blobAt(210, 310), 741) << "fall picture 3 of the bounce tile";

  auto breaking = makeTile(20, 200, 300);
  breaking->spend();
  breaking->update(11, 0);
  drawTile(*breaking);
  EXPECT_EQ(blobAt(210, 310), 702);

  // The sparkle stands 78 left of the tile and 22 above it.
  auto sparkling = makeTile(0, 200, 300);
  sparkling->startTransform();
  // Two steps reach frame 2, so the sparkle shows 450 + 2 = 452, while the tile itself is still
  // drawn.
  sparkling->update(11, 0);
  sparkling->update(11, 0);
  drawTile(*sparkling);
  EXPECT_EQ(blobAt(122, 278), 452);
  EXPECT_EQ(blobAt(210, 310), 628);
}

TEST_F(TileTest, TheBlockerTopAndTheSparkleAreDrawnOnTheirOwn) {
  // The board draws a blocker's top over the character.
  auto blocker = makeTile(19, 200, 300);
  clearFrame();
  m_graphics->markAllDirty();
  blocker->drawOverlay(false);
  readFrame();
  EXPECT_EQ(blobAt(210, 310), 692);
  blocker->startFall();
  clearFrame();
  blocker->drawOverlay(false);
  readFrame();
  EXPECT_EQ(blobAt(210, 310), kNoBlob) << "only a tile in its normal state shows its top";

  // The sparkle of the tile the board transforms, whatever its state, until
  // its eight frames are done.
  auto tile = makeTile(0, 200, 300);
  // The frame is set by hand on a resting tile, as the sparkle takes its picture from the frame:
  // 450 + 7 = 457. Frame 8 is already past the last one.
  tile->m_animFrame = 7;
  clearFrame();
  tile->drawSparkle();
  readFrame();
  EXPECT_EQ(blobAt(122, 278), 457);
  tile->m_animFrame = 8;
  clearFrame();
  tile->drawSparkle();
  readFrame();
  EXPECT_EQ(blobAt(122, 278), kNoBlob);
}

TEST_F(TileTest, GapsAndUsedCrumbleTilesDrawNothingNotEvenTheirBonus) {
  for (Int32 code : {21, 24}) {
    auto tile = makeTile(code, 200, 300);
    // The bonus is forced onto the tile past setup, so that there is a picture which drawBonus has
    // to hold back. applyBonusKind derives the picture and points from m_bonus and so must follow
    // the assignment.
    tile->m_bonus = 5;
    tile->applyBonusKind();
    drawTile(*tile);
    EXPECT_FALSE(anythingDrawn(150, 250, 300, 400)) << "code " << code;
  }

  auto gone = makeTile(0, 200, 300);
  gone->startFall();
  // Ten steps of 11 run the fall to its end, where the tile becomes gone.
  for (int i = 0; i < 10; ++i) gone->update(11, 0);
  ASSERT_EQ(gone->m_state, appTileGone);
  drawTile(*gone);
  EXPECT_FALSE(anythingDrawn(150, 250, 300, 400)) << "a gone tile";
}

TEST_F(TileTest, DrawsOnlyWhereTheScreenIsDirtyAndHighlightsFaintly) {
  auto tile = makeTile(0, 200, 300);
  clearFrame();
  cleanScreen();
  // With no dirty area the frame stays as cleared, so a tile that changed without marking its
  // place would look stale on screen.
  tile->draw(false);
  readFrame();
  EXPECT_EQ(blobAt(210, 310), kNoBlob);

  clearFrame();
  m_graphics->markAllDirty();
  tile->draw(true);
  readFrame();
  // A pixel takes four bytes, and 0xC0 / 4 is 48. A byte above 0 but below 48 shows that the
  // picture was blended in weakly and not copied.
  const UInt8* p = &m_frame[(size_t(310) * kWidth + 210) * 4];
  EXPECT_GT(p[2], 0) << "added faintly over black";
  EXPECT_LT(p[2], 0xC0 / 4) << "at alpha 50";
}

TEST_F(TileTest, MarksItsOldAndNewPlaceAndTheSparkleWhileTransforming) {
  auto tile = makeTile(0, 200, 300);
  cleanScreen();
  // Both places must be marked: without the old one the tile's former picture would stay on
  // screen. The slide target moves along, so that it agrees with the new x.
  tile->setPosition(600, 500);
  EXPECT_TRUE(isDirty(200, 300, kGameObjTileW, kGameObjTileH));
  EXPECT_TRUE(isDirty(600, 500, kGameObjTileW, kGameObjTileH));
  EXPECT_FALSE(isDirty(400, 100, kGameObjTileW, kGameObjTileH));
  EXPECT_EQ(tile->m_slideTargetX, 600);

  // The sparkle lies in grid cells of its own, left of the tile.
  auto shimmer = makeTile(22, 400, 300);
  // The shimmer touches the tile's own area only. The sparkle's area, at 400 - 78 = 322 and 300 -
  // 22 = 278, gets marked once the tile transforms.
  shimmer->m_animMode = appAnimRunning;
  cleanScreen();
  shimmer->update(2, 0);
  EXPECT_TRUE(isDirty(400, 300, kGameObjTileW, kGameObjTileH));
  EXPECT_FALSE(isDirty(322, 278, kGameObjSparkleW, kGameObjSparkleH));

  shimmer->startTransform();
  cleanScreen();
  shimmer->update(2, 0);
  EXPECT_TRUE(isDirty(322, 278, kGameObjSparkleW, kGameObjSparkleH));
  EXPECT_TRUE(shimmer->isDirty());
}

TEST_F(TileTest, ShatteringMakes72FragmentsThrownFromTheBonusGrid) {
  gRandomValue = 0;  // every draw 0: every horizontal speed mirrored
  auto tile = makeTile(23, 400, 300, 19);
  tile->shatterBonus();
  ASSERT_EQ(tile->fragmentCount(), 72u);
  EXPECT_EQ(tile->m_bonus, 1) << "the board clears the bonus, not the burst";

  // A 24 x 18 picture: steps 2 and 1, origin (400 - 43 + 11 - 1, 300 + 8).
  const CAppObjectFragment& first = *tile->m_fragments.front();
  EXPECT_EQ(first.pixelX(), 367);
  EXPECT_EQ(first.pixelY(), 308);
  EXPECT_EQ(first.m_speedX, 21 * 26);
  EXPECT_EQ(first.m_speedY, -18 * 20);
  EXPECT_EQ(first.m_blobID, 788);
  EXPECT_EQ(first.m_fadeRate, 3);
  const CAppObjectFragment& second = **std::next(tile->m_fragments.begin());
  EXPECT_EQ(second.m_speedX, 35 * 26);
  EXPECT_EQ(second.m_speedY, -27 * 20);
  // The last piece starts five steps right and five down from the first: 367 + 5 * 2 = 377 and 308
  // + 5 * 1 = 313.
  const CAppObjectFragment& last = *tile->m_fragments.back();
  EXPECT_EQ(last.pixelX(), 377);
  EXPECT_EQ(last.pixelY(), 313);
  EXPECT_EQ(last.m_speedX, -15 * 26);
  EXPECT_EQ(last.m_speedY, -12 * 20);

  // Half a second fades every piece out; the tile deletes them.
  setFrameDelta(50);
  tile->update(0, 0);
  EXPECT_EQ(tile->fragmentCount(), 0u);
}

TEST_F(TileTest, ANarrowBonusPictureStartsEveryFragmentOnTheColumnLine) {
  auto tile = makeTile(23, 400, 300, 19);
  // The origin is half the picture less one step. With steps of 0 that is 2 across and 4 down,
  // against 12 - 2 = 10 and 9 - 1 = 8 for the 24 x 18 picture, and all 72 pieces share that one
  // point.
  tile->m_bonusBlobID = 1;  // a 5 x 8 glyph: both steps 0
  tile->shatterBonus();
  ASSERT_EQ(tile->fragmentCount(), 72u);
  for (const auto& piece : tile->m_fragments) {
    EXPECT_EQ(piece->pixelX(), 400 - 43 + 2);
    EXPECT_EQ(piece->pixelY(), 304);
  }
}

TEST_F(TileTest, FragmentsAreDrawnInListOrder) {
  auto tile = makeTile(23, 400, 300, 19);
  tile->shatterBonus();
  clearFrame();
  m_graphics->markAllDirty();
  // No update has run since the burst, so the pieces still stand where they started. The probe
  // lies one pixel right of and below the burst's origin at 367, 308.
  tile->drawFragments();
  readFrame();
  EXPECT_EQ(blobAt(368, 309), 788);
}

TEST_F(TileTest, RestoringSettlesWhatWasRunningAndKeepsThePlainVariant) {
  // The restore draws with 2, not 5. Plain tiles come back with the saved 628, the bounce tile
  // with 647 + 2 = 649, and the crumble tile, now type 24, with no picture. A fall is not resumed:
  // the tile comes back gone, with a base picture in place of fall picture 738.
  struct Case {
    const char* what;
    Int32 code;
    void (*action)(CAppTile&);
    Int32 type, state;
    UInt16 blob;
  } cases[] = {
      {"breaking", 20, [](CAppTile& t) { t.spend(); }, 24, appTileNormal, 0},
      {"transforming", 0, [](CAppTile& t) { t.startTransform(); }, 0, appTileNormal, 628},
      {"falling", 17, [](CAppTile& t) { t.startFall(); }, 17, appTileGone, 649},
      {"sliding", 0, [](CAppTile& t) { t.startSlide(500); }, 0, appTileNormal, 628},
      {"a plain tile", 0, [](CAppTile&) {}, 0, appTileNormal, 628},
      {"a bounce tile draws a fresh variant", 17, [](CAppTile&) {}, 17, appTileNormal, 649},
  };
  for (const Case& c : cases) {
    gRandomValue = 5;
    auto tile = makeTile(c.code, 200, 300);
    c.action(*tile);
    auto restored = saveAndRestore(*tile, 2);
    EXPECT_EQ(tile->m_sliding, 0) << c.what << ": saving settles the slide";
    EXPECT_EQ(restored->m_type, c.type) << c.what;
    EXPECT_EQ(restored->m_state, c.state) << c.what;
    EXPECT_EQ(restored->m_sliding, 0) << c.what;
    EXPECT_EQ(restored->m_animMode, appAnimIdle) << c.what;
    EXPECT_EQ(restored->m_blobID, c.blob) << c.what;
  }
}

TEST_F(TileTest, RestoringKeepsTheBonusAndSlideTimeAndDropsFragments) {
  std::unique_ptr<CAppTile> tile(new CAppTile(m_app));
  // A slide time of 30 differs from the default of 45, so finding it again proves that it was read
  // back. Bonus 21 becomes kind 4 here, and it is the kind that the save carries.
  tile->setup(23, 400, 300, 30, 21);
  tile->shatterBonus();
  auto restored = saveAndRestore(*tile, 5);
  EXPECT_EQ(tile->fragmentCount(), 0u);
  EXPECT_EQ(restored->m_bonus, 4);
  EXPECT_EQ(restored->m_bonusBlobID, 800);
  EXPECT_EQ(restored->m_bonusPoints, 4000);
  EXPECT_EQ(restored->m_stepAnimTime, 30);
  EXPECT_EQ(restored->m_points, 100);
}

TEST_F(TileTest, ATamperedSaveRestoresATileThatNeitherCrashesNorDraws) {
  auto tampered = makeTile(0, 200, 300);
  // The values go straight into the fields, past setup, and then through a real save, so restoring
  // meets a state, bonus and type outside the known ranges. An unknown bonus kind earns 0 points.
  tampered->m_state = 7;
  tampered->m_bonus = 99;
  tampered->m_stepAnimTime = 0;
  tampered->m_type = 1000;
  auto restored = saveAndRestore(*tampered, 5);
  restored->setPosition(200, 300);
  EXPECT_EQ(restored->m_bonusPoints, 0);
  // With a duration of 0 no share of the distance can be worked out by dividing, so the whole 286
  // - 200 = 86 comes in one step.
  restored->startSlide(286);
  EXPECT_EQ(restored->getSlideOffset(10), 86) << "a slide of no duration covers its distance at once";
  restored->update(10, restored->getSlideOffset(10));
  EXPECT_EQ(restored->m_x, 286);
  EXPECT_EQ(restored->m_sliding, 0);
  // A real picture is put in, so that an empty frame can't be put down to a missing one.
  restored->m_blobID = 628;
  drawTile(*restored);
  EXPECT_FALSE(anythingDrawn(150, 250, 400, 400)) << "a tile of no known state draws nothing";
}

TEST_F(TileTest, AValueOfTheDefaultIsNotStored) {
  auto tile = makeTile(0, 200, 300);
  TiXmlElement element("tile0");
  VXDataNode writer(&element, VXDataNode::kWrite);
  ASSERT_EQ(tile->serialise(&writer), 0);
  // Type 0, bonus 18 and slide time 45 equal a new tile's values and are left out, while picture
  // 628 differs from the default 0. Loading relies on the same defaults, so changing one would
  // alter what existing saves mean.
  EXPECT_EQ(element.FirstChildElement("m_type"), nullptr);
  EXPECT_EQ(element.FirstChildElement("m_bonus"), nullptr);
  EXPECT_EQ(element.FirstChildElement("m_stepAnimTime"), nullptr);
  EXPECT_NE(element.FirstChildElement("m_blobID"), nullptr);
}

}  // namespace
