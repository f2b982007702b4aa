// The game screen's drawing: the scrolling sky with its twinkles and
// shooting star, the dark band behind the top line, the score, the level
// line and the tutorial's message box with its cross-fading texts.
#include <cstdio>

#include "KOR/vx_random.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_resource_manager.h"
#include "game/app_application.h"
#include "game/app_layout_table.h"
#include "game/board/app_board.h"
#include "game/board/app_game_type.h"
#include "game/screens/app_game_form.h"

namespace {

// The twinkle pictures are picked by adding the frame to a base: 479 plus frames 0 to 5 gives 479
// to 484, and the next number, 485, is the star. The 473 run ends at 478 in the same way, so a
// longer twinkle would run into its neighbour's pictures.
enum : UInt16 {
  kTwinkleBlob3 = 473,
  kTwinkleBlob2 = 479,
  kStarBlob = 485,
  kBoxCorner = 200,
  kBoxTop = 201,
  kBoxTopRight = 202,
  kBoxRight = 203,
  kBoxBottomRight = 204,
  kBoxBottom = 205,
  kBoxBottomLeft = 206,
  kBoxLeft = 207,
  kMessageFont = 809,
  kScoreFont = 0,
  kLevelString = 2710,
};

// The highest frame number, not the count: updateTwinkles retires a twinkle when its frame goes
// above 5, so frames 0 to 5 make six pictures.
const UInt32 kTwinkleFrames = 5;
const UInt16 kTextLength = 100;
const UInt16 kLevelLength = 30;

// The tutorial texts a move brings, by level (3 to 7) and move count.
struct TutorialStep {
  UInt16 level;
  // Counted from 1, because advanceTutorialText raises the counter before it looks here.
  UInt32 move;
  UInt16 text;
};
// A pair that is not listed changes nothing: the first move of level 6 and moves 3 and 4 of level
// 7 leave the text that is already showing.
const TutorialStep kTutorialSteps[] = {
    {3, 1, 2405}, {3, 2, 2406}, {4, 1, 2408}, {4, 2, 2409}, {5, 1, 2412},
    {5, 2, 2413}, {6, 2, 2415}, {7, 2, 2417}, {7, 5, 2418}, {7, 8, 2419},
};

}  // namespace

// --- backgrounds

void CAppGameForm::shiftBackground(bool up) {
  const Int16 step = Int16(vxfLayoutValue(appLayoutTileSize) / 4);
  m_newBGPos = Int16(up ? m_curBGPos + step : m_curBGPos - step);
  m_bgScrollAccum = 0;
  if (m_graphics) m_graphics->markAllDirty();
}

void CAppGameForm::scrollBackground(Int32 dt) {
  if (!m_graphics) return;
  // Movement is gathered until it makes at least one whole pixel, so short frames still add up to
  // motion instead of being rounded away one by one.
  m_bgScrollAccum += 17 * dt;
  const Int16 pixels = m_app && m_app->m_scaleXDiv ? m_app->m_scaleXDiv(m_bgScrollAccum) : Int16(m_bgScrollAccum);
  if (pixels != 0) {
    Int16 move = pixels;
    const Int16 gap = Int16(m_newBGPos > m_curBGPos ? m_newBGPos - m_curBGPos : m_curBGPos - m_newBGPos);
    // Cutting the step to the gap makes the sky land on its target instead of swinging around it:
    // from 100 to a target of 90 with 17 pixels due, the gap is 10 and the sky stops at 90.
    if (move > gap) move = gap;
    const Int16 signedMove = m_newBGPos > m_curBGPos ? move : Int16(-move);
    m_curBGPos = Int16(m_curBGPos + signedMove);
    // Lit twinkles move with the sky, so they seem fixed to it.
    for (AppBgObject& o : m_bgObjects)
      if (o.active) o.x = Int16(o.x + signedMove);
    m_bgScrollAccum = 0;
    m_graphics->markAllDirty();
  }
  // The sky repeats at its own width, so the position wraps to stay in it.
  const Int16 w = m_graphics->getImageWidth(m_curBackground);
  // Both positions take the wrapped value together. With a sky 480 wide, a target of -10 becomes
  // 470 for both, which leaves no gap and ends the scroll; wrapping just one of them would send
  // the sky across its whole width.
  if (m_newBGPos < 0) {
    m_curBGPos = Int16(w + m_newBGPos);
    m_newBGPos = m_curBGPos;
  } else if (m_newBGPos > w) {
    m_curBGPos = Int16(m_newBGPos - w);
    m_newBGPos = m_curBGPos;
  }
  keepFast();
}

// The timer has two uses: in a dark twinkle it counts down to the next lighting, in a lit one it
// counts up to the next picture. A twinkle with the default timer of 0 lights on its first update
// with dt above 0.
void CAppGameForm::updateTwinkles(Int32 dt) {
  if (!m_graphics) return;
  // Both picture sets are measured by this one blob, here and in drawForeground, so the marked and
  // the drawn rectangles agree.
  const Int16 w = blobWidth(kTwinkleBlob2);
  const Int16 h = blobHeight(kTwinkleBlob2);
  for (AppBgObject& o : m_bgObjects) {
    if (!o.active) {
      o.timer -= dt;
      if (o.timer < 0) {
        o.active = 1;
        o.x = Int16(vxRandom(UInt32(vxfLayoutValue(appLayoutScreenWidth))));
        o.y = Int16(vxRandom(UInt32(vxfLayoutValue(appLayoutScreenHeight))));
        o.timer = 0;
        o.frame = 0;
        m_graphics->markRectDirty(o.x, o.y, w, h);
        keepFast();
      }
      continue;
    }
    o.timer += dt;
    if (o.timer > 19) {
      ++o.frame;
      o.timer = 0;
      // Some twinkles fade before their last picture.
      if (o.frame > kTwinkleFrames || vxRandom(5) == 0) {
        o.active = 0;
        o.timer = Int32(50 + vxRandom(100));
      }
    }
    // This also runs for a twinkle that was just switched off, so that its last picture is wiped
    // from the screen.
    keepFast();
    m_graphics->markRectDirty(o.x, o.y, w, h);
  }
}

// Runs the star through four stages: 0 waits, 1 fades in, 2 holds full strength, 3 fades out. With
// dt at 20 the fade in adds 120 a frame and reaches 255 on the third, and the fade out takes 80 a
// frame and ends on the fourth. The one timer serves both the wait and the hold, and is set anew
// when either begins.
void CAppGameForm::updateShootingStar(Int32 dt) {
  if (!m_graphics) return;
  const Int16 w = blobWidth(kStarBlob);
  const Int16 h = blobHeight(kStarBlob);
  m_starTimer -= dt;
  bool moving = m_starStage != 0;
  switch (m_starStage) {
    case 0:
      if (m_starTimer < 0) {
        const Int32 rangeX = vxfLayoutValue(appLayoutScreenWidth) - w;
        const Int32 rangeY = vxfLayoutValue(appLayoutScreenHeight) - h;
        // A picture as large as the screen would make the range zero or negative, and a negative
        // one would turn into a huge unsigned number; such a range becomes 1.
        m_starPosX = Int16(vxRandom(UInt32(rangeX > 0 ? rangeX : 1)));
        m_starPosY = Int16(vxRandom(UInt32(rangeY > 0 ? rangeY : 1)));
        m_starAlpha = 0;
        m_starStage = 1;
        moving = true;
      }
      break;
    case 1:
      m_starAlpha = Int16(m_starAlpha + 6 * dt);
      if (m_starAlpha > 254) {
        m_starAlpha = 255;
        m_starStage = 2;
        m_starTimer = Int32(vxRandom(50));
      }
      break;
    case 2:
      if (m_starTimer < 0) m_starStage = 3;
      break;
    default:
      m_starAlpha = Int16(m_starAlpha - 4 * dt);
      if (m_starAlpha <= 0) {
        // The rectangle must be marked before the position is cleared, since the early return
        // below skips the other marking and the last trace would stay on screen.
        m_graphics->markRectDirty(m_starPosX, m_starPosY, w, h);
        m_starPosX = 0;
        m_starPosY = 0;
        m_starAlpha = 0;
        m_starStage = 0;
        m_starTimer = Int32(100 + vxRandom(200));
        moving = false;
      }
      break;
  }
  if (!moving) return;
  // Marked at the old place and again at the new one, so the star is wiped where it was and drawn
  // where it is now.
  m_graphics->markRectDirty(m_starPosX, m_starPosY, w, h);
  m_starPosX = Int16(m_starPosX - dt);
  // Whole-number division: a dt of 5 moves the star 5 left and 2 down, a dt of 1 moves it left
  // alone.
  m_starPosY = Int16(m_starPosY + dt / 2);
  m_graphics->markRectDirty(m_starPosX, m_starPosY, w, h);
  keepFast();
}

Int16 CAppGameForm::drawBackground() {
  if (!m_graphics) return vxfHandled;
  const Int16 w = m_graphics->getImageWidth(m_curBackground);
  const Int16 h = m_graphics->getImageHeight(m_curBackground);
  // Two copies side by side fill the view as the sky scrolls: with a width of 480 and a position
  // of 100, one starts at 100 and the other at -380, ending where the first begins.
  if (m_graphics->isRectDirty(m_curBGPos, 0, w, h)) m_graphics->drawImage(m_curBackground, 0, 0, w, h, m_curBGPos, 0, 256);
  if (m_graphics->isRectDirty(Int16(m_curBGPos - w), 0, w, h))
    m_graphics->drawImage(m_curBackground, 0, 0, w, h, Int16(m_curBGPos - w), 0, 256);
  const Int16 bandHeight = Int16(blobHeight(0) + 2 * vxfLayoutValue(appLayoutScoreTop));
  m_graphics->fillRect(0, 0, vxfLayoutValue(appLayoutScreenWidth), bandHeight, 0, m_curBackground == 4 ? 150 : 10,
                       VXRGBColour{0, 0, 0, 0});
  return vxfHandled;
}

// --- the foreground

Int16 CAppGameForm::drawForeground() {
  if (!m_graphics) return vxfHandled;
  // Twinkles belong to backgrounds 2 and 3, the star to 4. They are drawn before the board, which
  // therefore covers them.
  if (m_curBackground == 2 || m_curBackground == 3) {
    const UInt16 base = m_curBackground == 3 ? kTwinkleBlob3 : kTwinkleBlob2;
    const Int16 w = blobWidth(kTwinkleBlob2);
    const Int16 h = blobHeight(kTwinkleBlob2);
    for (const AppBgObject& o : m_bgObjects)
      if (o.active && m_graphics->isRectDirty(o.x, o.y, w, h))
        m_graphics->drawBlob(UInt16(base + o.frame), o.x, o.y, 0, 255);
  } else if (m_curBackground == 4 && m_starStage != 0 &&
             m_graphics->isRectDirty(m_starPosX, m_starPosY, blobWidth(kStarBlob), blobHeight(kStarBlob))) {
    // A negative strength is raised to 0 first, as the unsigned cast would turn -1 into 65535.
    m_graphics->drawBlob(kStarBlob, m_starPosX, m_starPosY, 0, UInt16(m_starAlpha < 0 ? 0 : m_starAlpha));
  }

  if (m_board) m_board->draw();

  const Int16 fx = m_formRect.topLeft.x;
  const Int16 fy = m_formRect.topLeft.y;
  if (gameType() == appGameTutorial) {
    const Int16 bx = Int16(fx + vxfLayoutValue(appLayoutMessageBoxX));
    const Int16 by = Int16(fy + vxfLayoutValue(appLayoutMessageBoxY));
    if (m_level < 8 && isActive() &&
        m_graphics->isRectDirty(bx, by, vxfLayoutValue(appLayoutMessageBoxWidth),
                                vxfLayoutValue(appLayoutMessageBoxHeight)))
      drawMessageBox();
  } else if (m_fontManager) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", unsigned(m_score));
    const Int16 width = m_formRect.extent.x;
    // Places the right edge of a form-wide text area at the score's right margin: a form 320 wide
    // with the margin at 310 starts the area at -10. The score then grows to the left as it gains
    // digits.
    const Int16 x = Int16(fx + vxfLayoutValue(appLayoutScoreRight) - width);
    const Int16 y = Int16(fy + vxfLayoutValue(appLayoutScoreTop));
    // The font manager draws only where the screen is dirty.
    m_fontManager->drawText(text, x, y, width, 2, kScoreFont, 255);

    char word[kLevelLength + 1] = {};
    if (m_resourceManager) m_resourceManager->copyString(kLevelString, word, sizeof word);
    // Room for 30 letters, a space, the five digits a level can have and the terminator.
    char line[kLevelLength + 16];
    std::snprintf(line, sizeof line, "%s %u", word, unsigned(m_level));
    m_fontManager->drawText(line, Int16(fx + vxfLayoutValue(appLayoutLevelLineX)),
                            Int16(fy + vxfLayoutValue(appLayoutLevelLineY)), vxfLayoutValue(appLayoutLevelLineWidth),
                            0, kScoreFont, 255);
  }
  // The pause button is not drawn again in front: the framework drew it
  // before this pass, so the character on the top row stays in front of it.
  return vxfHandled;
}

// Builds the frame from small pictures around a filled middle. The right column starts at x + w,
// so the box is one corner wider than w: with x 10, w 200 and a corner of 8 it spans 10 to 217,
// while the fill covers 18 to 209. Downwards it stays within h. It uses m_graphics unchecked and
// relies on drawForeground having tested it.
void CAppGameForm::drawMessageBox() {
  const Int16 x = vxfLayoutValue(appLayoutMessageBoxX);
  const Int16 y = vxfLayoutValue(appLayoutMessageBoxY);
  const Int16 w = vxfLayoutValue(appLayoutMessageBoxWidth);
  const Int16 h = vxfLayoutValue(appLayoutMessageBoxHeight);
  const Int16 e = blobWidth(kBoxCorner);
  for (Int16 i = Int16(x + e); i < x + w; i = Int16(i + 2)) {
    m_graphics->drawBlob(kBoxTop, i, y, 0, 255);
    m_graphics->drawBlob(kBoxBottom, i, Int16(y + h - e), 0, 255);
  }
  for (Int16 j = Int16(y + e); j < y + h - e; j = Int16(j + 2)) {
    m_graphics->drawBlob(kBoxLeft, x, j, 0, 255);
    m_graphics->drawBlob(kBoxRight, Int16(x + w), j, 0, 255);
  }
  // The corners come after the edges, so they cover edge pieces that reach into them.
  m_graphics->drawBlob(kBoxCorner, x, y, 0, 255);
  m_graphics->drawBlob(kBoxTopRight, Int16(x + w), y, 0, 255);
  m_graphics->drawBlob(kBoxBottomRight, Int16(x + w), Int16(y + h - e), 0, 255);
  m_graphics->drawBlob(kBoxBottomLeft, x, Int16(y + h - e), 0, 255);
  m_graphics->fillRect(Int16(x + e), Int16(y + e), Int16(w - e), Int16(h - 2 * e), 0, 255, VXRGBColour{0, 137, 134, 67});

  const Int16 tx = vxfLayoutValue(appLayoutMessageTextX);
  const Int16 ty = vxfLayoutValue(appLayoutMessageTextY);
  const Int16 tw = vxfLayoutValue(appLayoutMessageTextWidth);
  const Int16 th = vxfLayoutValue(appLayoutMessageTextHeight);
  char text[kTextLength + 1];
  // The leaving text is drawn first and the arriving one over it in the same place, which gives
  // the cross-fade.
  if (m_oldStringID != 0 && m_oldStringAlpha >= 1 && m_resourceManager) {
    text[0] = 0;
    m_resourceManager->copyString(m_oldStringID, text, sizeof text);
    m_graphics->drawTextBlock(text, tx, ty, tw, th, 1, kMessageFont, UInt16(m_oldStringAlpha));
  }
  if (m_curStringID != 0 && m_resourceManager) {
    text[0] = 0;
    m_resourceManager->copyString(m_curStringID, text, sizeof text);
    m_graphics->drawTextBlock(text, tx, ty, tw, th, 1, kMessageFont,
                              UInt16(m_curStringAlpha < 0 ? 0 : m_curStringAlpha));
  }
}

// --- tutorial texts

void CAppGameForm::showTutorialText(UInt16 text) {
  // One leaving text is kept at a time. A call during a fade drops the older one, and the text
  // that was still arriving leaves from full strength, even if it had reached just 100.
  m_oldStringID = m_curStringID;
  m_oldStringAlpha = 255;
  m_curStringID = text;
  m_curStringAlpha = 0;
}

void CAppGameForm::advanceTutorialText() {
  ++m_moveCounter;
  for (const TutorialStep& step : kTutorialSteps) {
    // The counter must equal the step's move exactly, so a step whose count is passed on another
    // level is not made up for later.
    if (step.level == m_level && step.move == m_moveCounter) {
      showTutorialText(step.text);
      return;
    }
  }
}
