/*
 * Sizes, centres and paints a window-like form with an optional image frame and title plate, using
 * images and alphas held by the form itself. setSize gives the client extent, layout builds the
 * form and body rects around it, and titleChanged then sizes the title plate from those rects, so
 * the three have to run in that order. drawFrame paints from back to front: body, background,
 * frame, title. Alphas are combined here by subtraction, so a part can vanish before the form is
 * fully transparent.
 */
#include "VXF/vxf_form_core_standard.h"

#include "VXF/vxf_application.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_resource_manager.h"

namespace {
const UInt16 kNone = 0xFFFF;
}  // namespace

CVXFFormCoreStandard::CVXFFormCoreStandard(CVXFForm* form, UInt8 fullScreen)
    : CVXFFormCore(form), m_fullScreen(fullScreen) {}

// Turns the requested size into the client extent. Each axis is a percentage of the screen or a
// layout value, by the form's flags; a full-screen core ignores both arguments.
void CVXFFormCoreStandard::setSize(UInt16 width, UInt16 height) {
  CVXFForm* f = m_form;
  const Int32 screenWidth = f->m_graphics ? f->m_graphics->getScreenWidth() : 0;
  const Int32 screenHeight = f->m_graphics ? f->m_graphics->getScreenHeight() : 0;
  VXRect& client = f->m_clientRect;
  if (m_fullScreen) {
    client.extent.x = Int16(screenWidth);
    client.extent.y = Int16(screenHeight);
    return;
  }
  // The raw percentage has precedence over the one passed through vxfLayoutValue: 50 on a
  // 240-pixel screen gives 120. The product is formed in 32 bits, as it can exceed an Int16.
  if (f->m_flags & 0x8000)
    client.extent.x = Int16(Int32(width) * screenWidth / 100);
  else if (f->m_flags & 0x4000)
    client.extent.x = Int16(Int32(vxfLayoutValue(width)) * screenWidth / 100);
  else
    client.extent.x = vxfLayoutValue(width);
  // The height argument is ignored here and the extent starts from 0.
  if (f->m_autoHeight)
    client.extent.y = 0;
  else if (f->m_flags & 0x2000)
    client.extent.y = Int16(Int32(height) * screenHeight / 100);
  else if (f->m_flags & 0x1000)
    client.extent.y = Int16(Int32(vxfLayoutValue(height)) * screenHeight / 100);
  else
    client.extent.y = vxfLayoutValue(height);
}

// This core has no data block of its own, so it reports no bytes used.
UInt16 CVXFFormCoreStandard::readCoreData(UInt16, const UInt8*) { return 0; }

void CVXFFormCoreStandard::layout() {
  CVXFForm* f = m_form;
  CVXFGraphics* g = f->m_graphics;
  const Int16 screenWidth = g ? g->getScreenWidth() : 0;
  const Int16 screenHeight = g ? g->getScreenHeight() : 0;
  VXRect& client = f->m_clientRect;
  VXRect& form = f->m_formRect;
  VXRect& body = f->m_bodyRect;
  // Centres the client area from its extent alone, so layout can be repeated after the extent
  // changes: 100 pixels on a 240-pixel screen start at 70.
  client.topLeft.x = Int16((screenWidth - client.extent.x) / 2);
  client.topLeft.y = Int16((screenHeight - client.extent.y) / 2);
  const UInt16* frame = f->m_frameImages;
  // Without a frame, form and body start equal to the client rect and grow upward by one title
  // line: a top of 110 and height of 100 with a 16-pixel line become 94 and 116.
  if (frame[0] == kNone || !g) {
    form = client;
    body = client;
    if (f->m_title) {
      const Int16 th = titleFontLineHeight();
      form.topLeft.y = Int16(form.topLeft.y - th);
      form.extent.y = Int16(form.extent.y + th);
      body = form;
    }
    f->m_titleBarRect = VXRect{{form.topLeft.x, form.topLeft.y}, {0, 0}};
  } else {
    // The eight frame images run clockwise from the top-left corner: even indices are corners, odd
    // ones edges, with 1 at the top, 3 at the right, 5 at the bottom and 7 at the left.
    const Int16 cornerW = Int16(g->getBlobWidth(frame[0]));
    const Int16 cornerH = Int16(g->getBlobHeight(frame[0]));
    const Int16 topRightW = Int16(g->getBlobWidth(frame[2]));
    const Int16 bottomRightH = Int16(g->getBlobHeight(frame[4]));
    // The body is rounded up to whole edge images so that the edges meet the corners without a cut
    // copy: a client width of 100 with 16-pixel edges gives a body of 112.
    body.extent.x = wholeTiles(client.extent.x, Int16(g->getBlobWidth(frame[1])));
    form.extent.x = Int16(body.extent.x + cornerW + topRightW);
    form.topLeft.x = Int16(client.topLeft.x - (form.extent.x - body.extent.x) / 2);
    body.topLeft.x = Int16(form.topLeft.x + (form.extent.x - body.extent.x) / 2);
    body.extent.y = wholeTiles(client.extent.y, Int16(g->getBlobHeight(frame[3])));
    form.extent.y = Int16(body.extent.y + cornerH + bottomRightH);
    form.topLeft.y = Int16(client.topLeft.y - cornerH);
    body.topLeft.y = Int16(form.topLeft.y + cornerH);
    const UInt16 leftCap = f->m_titleImages[0];
    if (leftCap != kNone) {
      const Int16 capH = Int16(g->getBlobHeight(leftCap));
      // A title cap taller than the corner reaches into the body, which grows to make up for it,
      // again in whole edge images. A cap of 30 over a corner of 16 with 8-pixel edges adds 16,
      // not 14.
      if (capH > cornerH) {
        const Int16 grow = wholeTiles(Int16(capH - cornerH), Int16(g->getBlobHeight(frame[7])));
        body.extent.y = Int16(body.extent.y + grow);
        form.extent.y = Int16(form.extent.y + grow);
      }
    }
    // Just the corner is set here; the extent stays 0 until titleChanged measures the title.
    f->m_titleBarRect = VXRect{{form.topLeft.x, form.topLeft.y}, {0, 0}};
  }
  // Rounding may have made the body larger than the client area, so the client is centred again:
  // 100 in a framed body of 112 with equal corners leaves 6 pixels at each side.
  client.topLeft.x = Int16(form.topLeft.x + (form.extent.x - client.extent.x) / 2);
  client.topLeft.y = Int16(body.topLeft.y + (body.extent.y - client.extent.y) / 2);
  // Needs the final client position, so it follows the second centring.
  anchorGadgets();
  f->moveBy(0, 0, 1);
}

// Computes the title plate's rect from the text, the frame corner and the cap images. It reads the
// client and form rects, so layout must have run; without a title the rect stays as layout left
// it.
void CVXFFormCoreStandard::titleChanged() {
  CVXFForm* f = m_form;
  if (!f->m_title) return;
  CVXFGraphics* g = f->m_graphics;
  Int16 width = f->m_fontManager ? f->m_fontManager->textWidth(f->m_title, f->m_titleFontId, 0xFFFF) : 0;
  Int16 height = f->m_fontManager ? f->m_fontManager->fontHeight(f->m_titleFontId) : 0;
  if (g && f->m_frameImages[0] != kNone) {
    const Int16 frameH = Int16(g->getBlobHeight(f->m_frameImages[0]));
    if (height < frameH) height = frameH;
  }
  const UInt16 leftCap = f->m_titleImages[0];
  if (g && leftCap != kNone) {
    const Int16 capW = Int16(g->getBlobWidth(leftCap));
    const Int16 rightW = Int16(g->getBlobWidth(f->m_titleImages[2]));
    Int16 n = 1;
    // The span between the caps is the text width rounded up to multiples of the left cap's width.
    // A text of 50 with caps of 12 gives n = 5, so the plate is 12 + 12 + 60 = 84 wide.
    if (capW > 0) {
      n = Int16(width / capW);
      if (n * capW != width) ++n;
    }
    width = Int16(capW + rightW + n * capW);
    const Int16 capH = Int16(g->getBlobHeight(leftCap));
    if (height < capH) height = capH;
  }
  VXRect& title = f->m_titleBarRect;
  title.extent.x = width;
  title.extent.y = height;
  // Centred on the client area, but level with the top of the form, so the plate lies over the
  // frame's top edge.
  title.topLeft.x = Int16(f->m_clientRect.topLeft.x + (f->m_clientRect.extent.x - width) / 2);
  title.topLeft.y = f->m_formRect.topLeft.y;
}

void CVXFFormCoreStandard::drawFrame() {
  CVXFForm* f = m_form;
  CVXFGraphics* g = f->m_graphics;
  if (!g) return;
  // The result can be 0 or negative, for example 100 - (255 - 100) = -55, so it is tested before
  // the cast to unsigned.
  const Int16 bodyAlpha = reducedAlpha(f->m_bodyAlpha, f->m_alpha);
  if (bodyAlpha > 0 && g->isRectDirty(&f->m_bodyRect)) g->fillRect(&f->m_bodyRect, 0, UInt16(bodyAlpha), f->m_bodyColour);
  f->drawBackground();

  const UInt16* frame = f->m_frameImages;
  const Int16 frameAlpha = reducedAlpha(f->m_frameAlpha, f->m_alpha);
  const VXRect& form = f->m_formRect;
  if (frame[0] != kNone && frameAlpha > 0) {
    const Int16 cornerW = Int16(g->getBlobWidth(frame[0]));
    const Int16 cornerH = Int16(g->getBlobHeight(frame[0]));
    const Int16 rightX = Int16(form.topLeft.x + form.extent.x - g->getBlobWidth(frame[2]));
    const Int16 bottomY = Int16(form.topLeft.y + form.extent.y - g->getBlobHeight(frame[4]));
    // The top, left, bottom and right bands of the frame. If one of them is dirty the whole frame
    // is redrawn; a change confined to the interior leaves it alone.
    const VXRect strips[4] = {{{form.topLeft.x, form.topLeft.y}, {form.extent.x, cornerH}},
                              {{form.topLeft.x, form.topLeft.y}, {cornerW, form.extent.y}},
                              {{form.topLeft.x, bottomY}, {form.extent.x, cornerH}},
                              {{rightX, form.topLeft.y}, {cornerW, form.extent.y}}};
    bool dirty = false;
    for (const VXRect& strip : strips) dirty = dirty || g->isRectDirty(&strip);
    if (dirty) {
      const UInt16 a = UInt16(frameAlpha);
      g->drawBlob(frame[0], form.topLeft.x, form.topLeft.y, 0, a);
      g->drawBlob(frame[6], form.topLeft.x, bottomY, 0, a);
      g->drawBlob(frame[2], rightX, form.topLeft.y, 0, a);
      g->drawBlob(frame[4], rightX, bottomY, 0, a);
      const Int16 edgeW = Int16(g->getBlobWidth(frame[1]));
      // A zero width would keep the loop from advancing.
      if (edgeW > 0) {
        for (Int32 x = form.topLeft.x + cornerW; x < rightX; x += edgeW) {
          g->drawBlob(frame[1], Int16(x), form.topLeft.y, 0, a);
          g->drawBlob(frame[5], Int16(x), bottomY, 0, a);
        }
      }
      const Int16 edgeH = Int16(g->getBlobHeight(frame[3]));
      if (edgeH > 0) {
        for (Int32 y = form.topLeft.y + cornerH; y < bottomY; y += edgeH) {
          g->drawBlob(frame[7], form.topLeft.x, Int16(y), 0, a);
          g->drawBlob(frame[3], rightX, Int16(y), 0, a);
        }
      }
    }
  }

  const Int16 titleAlpha = reducedAlpha(f->m_titleAlpha, f->m_alpha);
  const VXRect& title = f->m_titleBarRect;
  // This also skips the title text, so a plate faded to nothing hides its text whatever the text's
  // own alpha.
  if (!f->m_title || titleAlpha <= 0 || !g->isRectDirty(&title)) return;
  const UInt16* caps = f->m_titleImages;
  if (caps[0] != kNone) {
    const Int16 capW = Int16(g->getBlobWidth(caps[0]));
    const Int16 rightW = Int16(g->getBlobWidth(caps[2]));
    const Int16 middleW = Int16(g->getBlobWidth(caps[1]));
    g->drawBlob(caps[0], title.topLeft.x, title.topLeft.y, 0, UInt16(titleAlpha));
    // The middle copies stop at the right cap's start, and the cap is drawn after them to cover an
    // overhanging last copy.
    const Int32 end = Int32(title.topLeft.x) + title.extent.x - rightW;
    if (middleW > 0) {
      for (Int32 x = title.topLeft.x + capW; x < end; x += middleW)
        g->drawBlob(caps[1], Int16(x), title.topLeft.y, 0, UInt16(titleAlpha));
    }
    g->drawBlob(caps[2], Int16(end), title.topLeft.y, 0, UInt16(titleAlpha));
  }
  const Int16 textAlpha = reducedAlpha(f->m_titleTextAlpha, f->m_alpha);
  if (textAlpha > 0 && f->m_fontManager) {
    // The same font measure as in titleChanged, so text and plate heights agree.
    const Int16 fontH = f->m_fontManager->fontHeight(f->m_titleFontId);
    const Int16 y = Int16(title.topLeft.y + (title.extent.y - fontH) / 2);
    f->m_fontManager->drawText(f->m_title, title.topLeft.x, y, title.extent.x, 1, f->m_titleFontId, UInt16(textAlpha));
  }
}

VXFEventResult CVXFFormCoreStandard::handlePen(UInt32, Int16, Int16) { return vxfNotHandled; }
