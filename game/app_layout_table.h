// The game's layout table: the screen metrics of the 1024x768 display
// profile 'T', 214 Int16 entries addressed by index, fixed at build time.
//
// The application's display-profile selection hands it to the framework,
// which keeps it as the current layout table; screens, game objects, gadget
// records and the game's font manager read entries by index. Positions and
// sizes are in screen pixels unless an entry's user says otherwise; a few
// entries are negative because their users add them as signed offsets.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_layout_table.h"

// The entries whose users are known, by index. The comment gives the
// built-in value.
enum AppLayoutEntry : UInt16 {
  appLayoutScreenWidth = 0,           // 1024: width used by full-screen drawing
  appLayoutScreenHeight = 1,          // 768: height used by full-screen drawing
  appLayoutFontSpacing = 3,           // 2: game font spacing (half of it for font 1171)
  appLayoutFontWidth = 4,             // 8: game font width, fonts other than 1024 and 1171
  appLayoutFontHeight = 5,            // 8: game font height, fonts other than 1171
  appLayoutFontFixed = 6,             // 8: the game font manager's fixed value
  appLayoutFontSpacing1024 = 7,       // 0: game font spacing of font 1024
  appLayoutMinimiseInset = 8,         // 1: minimise picture inset from the top and right edges;
                                      //    also x of the title panel's picture
  appLayoutTrophyDetailGap = 14,      // 8: gap between a trophy's name and its detail label
  appLayoutButtonBottomGap = 15,      // 2: gap between a screen's bottom button and the bottom edge
  appLayoutTrophyButtonTop = 19,      // 6: top offset of the trophy room's buttons and picture
  appLayoutScoreRankX = 41,           // 10: score tables: rank column of the standard game
  appLayoutScoreNameX = 42,           // 100: name column of the standard game
  appLayoutScoreValueX = 43,          // 450: right edge of the standard game's scores
  appLayoutScoreHeaderY = 44,         // 1: top of the standard game's header
  appLayoutScoreTimedHeaderY = 45,    // 1: top of the timed game's header
  appLayoutScoreRowGap = 46,          // 10: gap below each score row
  appLayoutScoreTimedRankX = 48,      // 540: rank column of the timed game, a gutter right of the standard game's
  appLayoutScoreTimedNameX = 49,      // 630: name column of the timed game
  appLayoutScoreTimedValueX = 50,     // 960: right edge of the timed game's scores
  appLayoutLoadPictureY = 51,         // 132: top of the load screen's picture
  appLayoutLoadBarY = 52,             // 368: top of the load screen's progress bar
  appLayoutTitlePostButtonX = 60,     // 108: title button position while scores are posted online
  appLayoutTitlePostButtonY = 61,     // 333
  appLayoutTitleButtonY = 62,         // 333: title button top otherwise (centred across)
  appLayoutTitleLogoX = 69,           // 253: the title logo's x
  appLayoutTitleLogoY = 70,           // 5: the logo's lowest top while it slides in
  appLayoutTitleFigureX = 71,         // 315: the title figure's x
  appLayoutTitleStripY = 72,          // 180: top of the title strip
  appLayoutTitleStripX = 73,          // -110, -34, 197, 513, 700, 839: x of strip pictures 0-5 (73-78)
  appLayoutTitlePanelY = 83,          // 60: the title panel picture below the panel's top
  appLayoutScoreRight = 87,           // 1004: the game screen's score: right end
  appLayoutScoreTop = 88,             // 5: the score's top
  appLayoutLivesY = 90,               // 5: top of the row of life icons
  appLayoutTileSize = 91,             // 86: edge of one board tile; the background moves a quarter per view step
  appLayoutTileHitTop = 92,           // 41: a tile's hit area starts this far below its top
  appLayoutBoardX = 93,               // 0: left of the board's first row in view
  appLayoutBoardY = 94,               // 20: top of the board's column 0
  appLayoutBonusX = 95,               // 8: a bonus picture left of its tile
  appLayoutBonusRaise = 96,           // 27: a bonus picture above the tile's hit top
  appLayoutTylerOffsetX = 99,         // 64: the character's picture left of its tile
  appLayoutTylerOffsetY = 100,        // 89: the character's picture above its tile
  appLayoutTrophyCountRight = 101,    // 900: right edge of the trophy room's bonus counts
  appLayoutScoreLabelWidth = 102,     // 876: width of the leaderboard's text labels
  appLayoutAlertX = 111,              // 262: the trophy alert's box: x
  appLayoutAlertStartY = 112,         // 768: its top as it starts, the bottom edge of the screen
  appLayoutAlertWidth = 113,          // 500
  appLayoutAlertHeight = 114,         // 100
  appLayoutAlertPictureX = 115,       // 14: the trophy's picture inside the box
  appLayoutAlertPictureY = 116,       // 5
  appLayoutAlertTitleX = 117,         // 104: the alert's title line inside the box
  appLayoutAlertTitleY = 118,         // 0
  appLayoutAlertTextX = 119,          // 104: the trophy's name block inside the box
  appLayoutAlertTextY = 120,          // 50
  appLayoutAlertTextHeight = 121,     // 90
  appLayoutAlertFinalY = 122,         // 668: the box's top once it has risen
  appLayoutAlertTextWidth = 123,      // 344: width of the title line and of the name block
  appLayoutLevelUpWordsY = 133,       // 42: final top of the level-up words
  appLayoutGameOverWordsY = 139,      // 5: top of the game-over words
  appLayoutSparkleX = 147,            // 20: a sparkling game-over letter's picture offset
  appLayoutSparkleY = 148,            // 20
  appLayoutTileSparkleX = 149,        // 78: a tile's sparkle left of the tile
  appLayoutTileSparkleY = 150,        // 22: and above it
  appLayoutTrophyGridX = 160,         // 91: the trophy room's grid: x of the full rows
  appLayoutTrophyGridLastX = 161,     // 238: x of its last, shorter row
  appLayoutTrophyCellGapX = 162,      // 10: gaps between the grid's buttons
  appLayoutTrophyCellGapY = 163,      // 10
  appLayoutMessageBoxX = 164,         // 2: the game screen's message box: x, y, width, height (164-167)
  appLayoutMessageBoxY = 165,         // 668
  appLayoutMessageBoxWidth = 166,     // 1008
  appLayoutMessageBoxHeight = 167,    // 96
  appLayoutMessageTextX = 168,        // 14: the text box inside it (168-171), also the mini game's
  appLayoutMessageTextY = 169,        // 680
  appLayoutMessageTextWidth = 170,    // 984
  appLayoutMessageTextHeight = 171,   // 72
  appLayoutMiniTextX = 172,           // 2: corner of the mini game's teaching-text rectangle
  appLayoutMiniTextY = 173,           // 668
  appLayoutLevelLineX = 176,          // 5: the game screen's level line: x, y, box width
  appLayoutLevelLineY = 177,          // 5
  appLayoutLevelLineWidth = 178,      // 400
  appLayoutBoardTopRow = 179,         // 3: the view's top row as a level starts
  appLayoutViewRows = 180,            // 12: board rows in view
  appLayoutBoardRows = 181,           // 100: a new board's row count
  appLayoutMiniBoardX = 182,          // 210: the mini game board's row 0
  appLayoutMiniBoardY = 183,          // 140: the mini game board's column 0
  appLayoutFadeStep = 184,            // 8: alpha per hundredth of the screens' fades
  appLayoutTitleSlideStep = 185,      // 10: pixels per hundredth of the title's slides
  appLayoutAlertRiseDivisor = 186,    // 2: hundredths per pixel of the trophy alert's rise
  appLayoutFetchTextX = 187,          // 430: the leaderboard's fetching message: centre x
  appLayoutFetchTitleY = 188,         // 12: its first line
  appLayoutFetchTextY = 189,          // 76: its second line
  appLayoutBannerWidth = 197,         // 1024: the width banners centre on
  appLayoutViewportGrowTop = 204,     // 9: scrolling panes grow their viewport at the top
  appLayoutViewportGrowBottom = 205,  // 7: and at the bottom
  appLayoutEntryCount = 214
};

// The built-in table (first values 1024, 768); it is never written.
const LayoutTable* appLayoutTable();
