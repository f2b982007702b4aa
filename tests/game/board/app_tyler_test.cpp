/*
 * Drives CAppTyler through hops, a fall, invulnerability, daze and saving, against a host that
 * records the effects it is asked for. Time moves only through frames(), which fixes the frame
 * delta and calls update() that many times, so each expectation follows from a sum of deltas. The
 * random source is pinned for the life of the fixture to keep the results repeatable. The tests
 * read and set the character's fields directly instead of going through a drawn board.
 */
#include "game/board/app_tyler.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

#include "KOR/vx_data_node.h"
#include "KOR/vx_random.h"
#include "VXF/vxf_application.h"
#include "game/board/app_game_type.h"
#include "support/board_test_host.h"
#include "support/gameobj_test_support.h"

namespace {

UInt32 fixedRandom() { return 7; }

class TylerTest : public GameObjTest {
 protected:
  // The base fixture comes first because the character is built on m_app. The random source is
  // replaced before the character exists, so nothing it draws can vary between runs.
  void SetUp() override {
    GameObjTest::SetUp();
    vxSetRandomSource(fixedRandom);
    m_tyler.reset(new CAppTyler(m_app));
    m_tyler->setHost(&m_host);
    m_tyler->setup(300, 200, true, 45);
  }
  // The character goes before the base fixture tears down the application it was built with, and
  // the random source is cleared so later tests do not inherit the fixed one.
  void TearDown() override {
    m_tyler.reset();
    vxSetRandomSource(nullptr);
    GameObjTest::TearDown();
  }
  void frames(int n, UInt32 dt) {
    setFrameDelta(dt);
    for (int i = 0; i < n; ++i) m_tyler->update();
  }

  BoardTestHost m_host;
  std::unique_ptr<CAppTyler> m_tyler;
};

TEST_F(TylerTest, HopShowsItsPosesAndArrives) {
  m_tyler->startMove(0, 386, 200, true);  // up the board: facing 2
  EXPECT_EQ(2, m_tyler->m_direction);
  // Frame length 9: 519 at once, 527 next, 535 from 9, 543 from 18, 551 from 27.
  struct Step {
    // The deltas add up to 1, 2, 10, 19, 28 and 37, one sample inside each pose. The last lies
    // past 4 * 9 = 36, where the cycle is back at 519.
    UInt32 dt;
    UInt16 pose;
  } steps[] = {{1, 519}, {1, 527}, {8, 535}, {9, 543}, {9, 551}, {9, 519}};
  for (const Step& s : steps) {
    frames(1, s.dt);
    // Each pose is a block of pictures indexed by direction, so facing 2 shows 519 + 2 = 521
    // first.
    EXPECT_EQ(s.pose + 2, m_tyler->m_blobID) << m_tyler->m_animTime;
  }
  frames(3, 20);
  EXPECT_EQ(386, m_tyler->m_posX);
  EXPECT_EQ(appTylerStanding, m_tyler->m_state);
  EXPECT_EQ(CAppTyler::kStandBlob + 2, m_tyler->m_blobID);
}

TEST_F(TylerTest, MoveWithoutAnimationKeepsItsPicture) {
  // 500 is a marker that the hop poses above do not use, so a change made by the move would show.
  m_tyler->m_blobID = 500;
  m_tyler->m_eyeTimer = 1000;  // no blink in between
  m_tyler->startMove(0, 386, 200, false);
  frames(1, 20);
  EXPECT_GT(m_tyler->m_posX, 300);
  EXPECT_LT(m_tyler->m_posX, 386);
  EXPECT_EQ(500, m_tyler->m_blobID);
}

TEST_F(TylerTest, MoveOffTheSideFallsAndCostsALife) {
  // The target y of -200 lies off the board: the move runs to its end first, and the fall starts
  // from there.
  m_tyler->startMove(6, 300, -200, true);
  frames(3, 20);
  EXPECT_EQ(appTylerFalling, m_tyler->m_state);
  ASSERT_FALSE(m_host.effects.empty());
  EXPECT_EQ(4036, m_host.effects[0].id);
  frames(30, 10);
  EXPECT_EQ(appTylerLost, m_tyler->m_state);
  EXPECT_EQ(1, m_tyler->m_numLives);
}

TEST_F(TylerTest, InvulnerabilityCountsLandingsOrRunsOnATimer) {
  m_tyler->setInvulnerable(true);
  // Four landings in all: the first is free, two more leave the protection on, and the fourth ends
  // it.
  m_tyler->land();  // the first landing does not count
  m_tyler->land();
  m_tyler->land();
  EXPECT_TRUE(m_tyler->m_invulnerable);
  m_tyler->land();
  EXPECT_FALSE(m_tyler->m_invulnerable);

  // With false as the third argument the protection runs on time: 24 * 20 = 480 is still inside
  // it, 26 * 20 = 520 is past it.
  m_tyler->setup(300, 200, false, 45);
  m_tyler->setInvulnerable(true);
  frames(24, 20);
  EXPECT_TRUE(m_tyler->m_invulnerable);
  frames(2, 20);
  EXPECT_FALSE(m_tyler->m_invulnerable);
  EXPECT_EQ(255, m_tyler->m_alpha);
}

TEST_F(TylerTest, DazedStarsWrapAndStandingAlone) {
  m_tyler->daze();
  EXPECT_EQ(appTylerDazed, m_tyler->m_state);
  std::vector<UInt16> seen;
  setFrameDelta(6);
  for (int i = 0; i < 16; ++i) {
    m_tyler->update();
    seen.push_back(m_tyler->m_dazedBlob);
  }
  for (UInt16 b : seen) {
    EXPECT_GE(b, 442);
    EXPECT_LE(b, 449);
  }
  m_tyler->faceDirection(4);  // ignored while dazed
  EXPECT_NE(4, m_tyler->m_direction);
  frames(10, 20);
  EXPECT_EQ(appTylerStanding, m_tyler->m_state);
  m_tyler->faceDirection(4);
  EXPECT_EQ(4, m_tyler->m_direction);
  EXPECT_EQ(CAppTyler::kStandBlob + 4, m_tyler->m_blobID);
}

TEST_F(TylerTest, SavedCharacterRestoresAndBadIndexesAreRefused) {
  m_tyler->m_numLives = 4;
  m_tyler->m_direction = 3;
  TiXmlElement root("tyler");
  VXDataNode out(&root, VXDataNode::kWrite);
  m_tyler->serialise(&out);
  // This object never had setup() called, so the 4, 3 and 300 below can come from the saved node
  // alone.
  CAppTyler back(m_app);
  VXDataNode in(&root, VXDataNode::kRead);
  EXPECT_EQ(vxErrNone, back.serialise(&in));
  EXPECT_EQ(4, back.m_numLives);
  EXPECT_EQ(3, back.m_direction);
  EXPECT_EQ(300, back.m_posX);

  for (const char* key : {"m_animType", "m_state", "m_direction", "m_stepAnimTime"}) {
    // A new copy for each key keeps the other fields valid, so the refusal is due to the one
    // spoilt field.
    TiXmlElement copy(root);
    TiXmlElement* field = copy.FirstChildElement(key);
    // A field absent from the save is added, so there is something to spoil. The copy owns the
    // linked element and frees it.
    if (!field) field = copy.LinkEndChild(new TiXmlElement(key))->ToElement();
    field->SetAttribute("value", std::string(key) == "m_stepAnimTime" ? "00" : "0000007f");
    field->SetAttribute("ver", 0);
    CAppTyler bad(m_app);
    VXDataNode tampered(&copy, VXDataNode::kRead);
    EXPECT_EQ(vxErrCheckMismatch, bad.serialise(&tampered)) << key;
  }
}

}  // namespace
