/*
 * Pins the numbers of the layout table that positions and sizes on screen are taken from. The
 * entries are read through at(), by named index or plain number, and an index outside the table
 * must give 0 instead of touching memory.
 */
#include "game/app_layout_table.h"

#include <gtest/gtest.h>

namespace {

TEST(AppLayoutTableTest, HoldsTheProfilesEntriesAndReadsZeroPastItsEnd) {
  const LayoutTable* table = appLayoutTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->count, 214);
  EXPECT_EQ(table->at(213), 400) << "the last entry";
  EXPECT_EQ(table->at(214), 0);
  EXPECT_EQ(table->at(0xFFFF), 0);
  // The largest index would turn into -1 in a signed comparison and so slip under the count.
  EXPECT_EQ(table->at(0xFFFFFFFFu), 0);
  // The count of 5 puts index 0 in range, so the zero has to come from the missing entries, not
  // from the bounds check.
  const LayoutTable empty = {nullptr, 5};
  EXPECT_EQ(empty.at(0), 0);
}

TEST(AppLayoutTableTest, NamedEntries) {
  struct Entry {
    UInt16 index;
    Int16 value;
  };
  // The message text keeps 12 pixels from its box on each side: 2 + 12 = 14, 668 + 12 = 680, 1008
  // - 24 = 984 and 96 - 24 = 72. Changing the box entries alone would break that margin.
  const Entry entries[] = {
      {appLayoutScreenWidth, 1024},     {appLayoutScreenHeight, 768},     {2, 26},
      {appLayoutFontSpacing, 2},        {appLayoutFontWidth, 8},          {appLayoutFontHeight, 8},
      {appLayoutFontFixed, 8},          {appLayoutFontSpacing1024, 0},    {appLayoutMinimiseInset, 1},
      {appLayoutButtonBottomGap, 2},    {appLayoutLoadPictureY, 132},     {appLayoutLoadBarY, 368},
      {appLayoutScoreRight, 1004},      {appLayoutScoreTop, 5},           {appLayoutTileSize, 86},
      {appLayoutLevelUpWordsY, 42},     {appLayoutGameOverWordsY, 5},     {appLayoutSparkleX, 20},
      {appLayoutSparkleY, 20},          {appLayoutMessageBoxX, 2},        {appLayoutMessageBoxY, 668},
      {appLayoutMessageBoxWidth, 1008}, {appLayoutMessageBoxHeight, 96},  {appLayoutMessageTextX, 14},
      {appLayoutMessageTextY, 680},     {appLayoutMessageTextWidth, 984}, {appLayoutMessageTextHeight, 72},
      {appLayoutMiniTextX, 2},          {appLayoutMiniTextY, 668},        {appLayoutLevelLineX, 5},
      {appLayoutLevelLineY, 5},         {appLayoutLevelLineWidth, 400},   {appLayoutBoardX, 0},
      {appLayoutBoardY, 20},            {appLayoutTylerOffsetX, 64},      {appLayoutTylerOffsetY, 89},
      {appLayoutBoardTopRow, 3},        {appLayoutViewRows, 12},          {appLayoutBoardRows, 100},
      {appLayoutFadeStep, 8},           {appLayoutAlertStartY, 768},      {appLayoutAlertFinalY, 668},
      {appLayoutBannerWidth, 1024},     {appLayoutViewportGrowTop, 9},    {appLayoutViewportGrowBottom, 7},
  };
  const LayoutTable* table = appLayoutTable();
  for (const Entry& e : entries) EXPECT_EQ(table->at(e.index), e.value) << "entry " << e.index;
}

TEST(AppLayoutTableTest, SignedOffsetsAreNegative) {
  const LayoutTable* table = appLayoutTable();
  EXPECT_EQ(table->at(33), -10);
  EXPECT_EQ(table->at(73), -110);
  EXPECT_EQ(table->at(74), -34);
  const Int16 strip[] = {-110, -34, 197, 513, 700, 839};
  // The six strip pictures take consecutive entries, so inserting one among them would shift those
  // behind it.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(table->at(appLayoutTitleStripX + i), strip[i]) << "strip picture " << i;
}

}  // namespace
