/*
 * Implements a push button whose face is one image or a left cap, a repeated middle and a right
 * cap, with optional text. Whatever changes the text or font goes through measure, which derives
 * the size from text, images and minimums and then places the button again. A click is a press and
 * release inside the button, or the Enter key, and reaches the parent handler as a gadget event
 * through postClick. Text is copied whenever it is set, so callers keep ownership of what they
 * pass. The creator at the end reads a stored record, builds the parameters and hands the new
 * button to its handler.
 */
#include "VXF/gadgets/vxf_gadget_button.h"

#include <cstring>
#include <new>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_data_node.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_label.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_state_stream.h"
#include "VXF/vxf_record_layout.h"

CVXFGadgetButton::CVXFGadgetButton() { setup(); }

CVXFGadgetButton::CVXFGadgetButton(CVXFObject* parent) : CVXFGadget(parent) { setup(); }

void CVXFGadgetButton::setup() {
  setKind(vxfKindGadget, this);
  setName("gdtButton");
  m_focusable = 1;
}

Int16 CVXFGadgetButton::blobWidth(UInt16 id) const { return m_graphics ? m_graphics->getBlobWidth(id) : 0; }
Int16 CVXFGadgetButton::blobHeight(UInt16 id) const { return m_graphics ? m_graphics->getBlobHeight(id) : 0; }

VXStatus CVXFGadgetButton::serialise(VXDataNode* node) {
  const VXStatus status = CVXFGadget::serialise(node);
  if (status < 0) return status;
  node->exchangeCString("m_pText", &m_pText, nullptr, 0);
  // For both minimum sizes 0xFFFF means "no minimum"; measure tests for it.
  node->exchangeU16("m_origWidth", &m_origWidth, 0xFFFF, 0);
  node->exchangeU16("m_origHeight", &m_origHeight, 0xFFFF, 0);
  node->exchangeBool("m_squashToGroup", &m_squashToGroup, 0, 0);
  return vxErrNone;
}

// The width is exchanged before the text because setText measures at once and must already see the
// new minimum.
VXStatus CVXFGadgetButton::streamValue(VXFStateStream* stream) {
  if (!stream) return vxErrNone;
  VXStatus status = stream->fieldU16(&m_origWidth, 1, 1);
  if (status < 0) return status;
  char* text = nullptr;
  status = vxfStreamGadgetText(stream, m_pText, &text);
  if (status < 0) return status;
  const bool reading = stream->m_mode == vxfStreamReadMemory || stream->m_mode == vxfStreamReadDatabase;
  if (!reading) {
    // When not reading, the button sets its own text again, which only refreshes size and screen.
    // It works because the base copies the text before freeing the old one.
    setText(m_pText);
  } else if (text) {
    // A stream that yields no text leaves the current one in place.
    setText(text);
  }
  delete[] text;
  return vxErrNone;
}

// The button's value precedes the base's visibility byte in the stream. An error in the value
// stops here, so the base part is then not touched.
VXStatus CVXFGadgetButton::streamState(VXFStateStream* stream) {
  const VXStatus status = streamValue(stream);
  if (status < 0) return status;
  const VXStatus base = CVXFGadget::streamState(stream);
  return base < 0 ? base : VXStatus(vxErrNone);
}

VXStatus CVXFGadgetButton::init(const VXFGadgetParams* params) {
  const VXStatus status = CVXFGadget::init(params);
  if (status < 0) return status;
  if (params) {
    copyCommonParams(*params);
    const VXFButtonFields& f = params->typeFields.button;
    for (int i = 0; i < 3; ++i) {
      m_normalImages[i] = f.normalImages[i];
      m_pressedImages[i] = f.pressedImages[i];
      m_focusedImages[i] = f.focusedImages[i];
    }
    m_normalAlpha = f.normalAlpha;
    m_pressedAlpha = f.pressedAlpha;
    m_focusedAlpha = f.focusedAlpha;
    m_fontId = f.fontId;
    m_origWidth = f.minWidth;
    m_origHeight = f.minHeight;
    // The base version is called directly because the layout below measures anyway. It copies the
    // text, so the creator can free its buffer afterwards.
    CVXFGadget::setText(f.text);
  }
  // Fitting to the handler's frame starts switched off and can be turned on only after init, which
  // would reset it.
  m_squashToGroup = 0;
  layout();
  return vxErrNone;
}

void CVXFGadgetButton::postClick() {
  if (!m_parentHandler) return;
  VXFGadgetEvent event = VXFGadgetEvent();
  event.id = m_id;
  event.kind = vxfGadgetButton;
  m_parentHandler->postGadgetEvent(event);
}

// Enter counts only with a nonzero navFlag; other keys are left for someone else.
VXFEventResult CVXFGadgetButton::handleKey(UInt16 key, UInt8 navFlag) {
  if (key == vxKeyEnter && navFlag != 0) {
    postClick();
    return vxfHandled;
  }
  return vxfNotHandled;
}

VXFEventResult CVXFGadgetButton::handlePen(UInt32 action, Int16 x, Int16 y) {
  const bool hit = x >= m_x && x <= m_x + m_w && y >= m_y && y <= m_y + m_h;
  // Whatever the action, a pen event outside drops the press. Sliding back in does not restore it,
  // so a release after leaving the button is no click.
  if (!hit) {
    if (m_pressed) {
      m_pressed = 0;
      invalidate();
    }
    return vxfNotHandled;
  }
  if (action == vxPenDown) {
    m_pressed = 1;
    invalidate();
    return vxfHandled;
  }
  // A release counts only if the press began here. m_pressed is cleared before the event goes out,
  // so a receiver finds the button already up.
  if (action == vxPenUp && m_pressed) {
    m_pressed = 0;
    invalidate();
    postClick();
    return vxfHandled;
  }
  if (action == vxPenCancel && m_pressed) {
    m_pressed = 0;
    invalidate();
    return vxfHandled;
  }
  return vxfNotHandled;
}

// Works out the size from the content, applies the minimums, then adds the padding. It needs the
// anchor positions but does not resolve them, so it can run alone after a text or font change.
void CVXFGadgetButton::measure() {
  Int32 width = 0;
  Int32 height = 0;
  Int32 textWidth = 0;
  if (m_fontId != 0xFFFF) {
    height = m_graphics ? m_graphics->getFontLineHeight(m_fontId) : 0;
    if (m_pText && m_fontManager) textWidth = m_fontManager->textWidth(m_pText, m_fontId, 0xFFFF);
  }
  if (m_normalImages[0] == 0xFFFF) {
    width = textWidth;
  } else {
    const Int32 middle = blobWidth(m_normalImages[1]);
    // A middle tile without width cannot be repeated; the caps alone stand.
    if (m_pText && m_pText[0] && m_normalImages[1] != 0xFFFF && middle > 0) {
      // Rounds up to whole middle tiles so the text fits between the caps: a text of 95 with tiles
      // of 10 needs (95 + 9) / 10 = 10 tiles, and with caps of 8 the width is 116.
      const Int32 n = (textWidth + middle - 1) / middle;
      width = middle * n + blobWidth(m_normalImages[0]) + blobWidth(m_normalImages[2]);
    } else {
      // Without text the first image is taken as the complete face.
      width = blobWidth(m_normalImages[0]);
    }
    const Int32 capHeight = blobHeight(m_normalImages[0]);
    if (capHeight > height) height = capHeight;
  }
  // The minimums apply before the padding: a minimum width of 120 with padding 4 gives a button at
  // least 128 wide.
  if (m_origHeight != 0xFFFF && height < m_origHeight) height = m_origHeight;
  if (m_origWidth != 0xFFFF && m_origWidth > width) width = m_origWidth;
  m_w = Int16(width + 2 * m_padding);
  m_h = Int16(height + 2 * m_padding);
  // A centred or right-aligned button shifts when its width changes, so it is placed again each
  // time.
  placeByAlignment();
}

void CVXFGadgetButton::layout() {
  CVXFGadget::layout();
  measure();
}

void CVXFGadgetButton::setEnabled(UInt8 enabled) {
  m_enabled = enabled;
  invalidate();
}

// The low 16 bits are a string resource id, not a number to keep; m_value is untouched. A missing
// or empty string clears the text.
void CVXFGadgetButton::setValue(UInt32 value) {
  char* text = loadString(UInt16(value & 0xFFFF));
  setText(text);
  delete[] text;
}

// The first call marks the old rectangle and the second the new one, as measure may move or resize
// the button in between.
void CVXFGadgetButton::setText(const char* text) {
  invalidate();
  CVXFGadget::setText(text);
  measure();
  invalidate();
}

void CVXFGadgetButton::setFont(UInt16 fontId) {
  invalidate();
  m_fontId = fontId;
  measure();
  invalidate();
}

void CVXFGadgetButton::replaceTokenAndMeasure(const char* token, const char* value) {
  replaceTextToken(token, value);
  measure();
  invalidate();
}

// Does not measure: with images of another size the button keeps its old dimensions until the next
// layout, text or font change.
void CVXFGadgetButton::setNormalImages(UInt16 left, UInt16 middle, UInt16 right) {
  m_normalImages[0] = left;
  m_normalImages[1] = middle;
  m_normalImages[2] = right;
  invalidate();
}

void CVXFGadgetButton::setPressedImages(UInt16 left, UInt16 middle, UInt16 right) {
  m_pressedImages[0] = left;
  m_pressedImages[1] = middle;
  m_pressedImages[2] = right;
  invalidate();
}

// The alpha of the disabled state is separate and stays as it is. Nothing is marked dirty, so the
// change shows at the next repaint.
void CVXFGadgetButton::setAlpha(UInt8 alpha) {
  m_normalAlpha = alpha;
  m_pressedAlpha = alpha;
  m_focusedAlpha = alpha;
}

// With focus images set, the base's filled mark is left out.
void CVXFGadgetButton::drawFocus(const VXRect& rect) {
  if (m_focusedImages[0] != 0xFFFF) return;
  CVXFGadget::drawFocus(rect);
}

void CVXFGadgetButton::draw(const VXRect& r, UInt8 alpha) {
  if (!m_graphics || !m_graphics->isRectDirty(&r)) return;
  const UInt16* set = m_normalImages;
  Int32 setAlpha = m_enabled ? m_normalAlpha : m_disabledAlpha;
  if (m_pressed && m_enabled && m_pressedImages[0] != 0xFFFF) {
    set = m_pressedImages;
    setAlpha = m_pressedAlpha;
  }
  // Full opacity is neutral: 255 with a set alpha of 180 gives 180, while 128 with 180 gives 53.
  // Sums below 255 end at 0.
  Int32 a = Int32(alpha) + setAlpha - 255;
  if (a < 0) a = 0;
  if (a > 255) a = 255;
  if (set[0] != 0xFFFF) {
    const Int16 x = Int16(r.topLeft.x + m_padding);
    Int16 y = Int16(r.topLeft.y + m_padding);
    Int16 h = blobHeight(set[0]);
    if (!m_squashToGroup) {
      m_graphics->drawBlob(set[0], x, y, 0, UInt16(a));
    } else {
      // Squashes the images vertically to stay inside the handler's frame instead of being cut
      // off. The frame stays empty when there is no handler.
      VXRect frame = {{0, 0}, {0, 0}};
      CVXFGadgetHandler* handler = enclosingHandler();
      if (handler) handler->getFrameRect(&frame, 1);
      const Int32 frameTop = frame.topLeft.y;
      const Int32 frameBottom = frame.topLeft.y + frame.extent.y;
      // Overlapping the top edge: y = 90 with height 30 and a frame top of 100 leaves h = 20,
      // drawn from y = 100. At the bottom only the height shrinks: y = 90 with a frame bottom of
      // 110 also gives 20.
      if (y < frameTop && y + m_h > frameTop) {
        h = Int16(y + h - frameTop);
        y = Int16(frameTop);
      } else if (y + m_h > frameBottom && y < frameBottom) {
        h = Int16(frameBottom - y);
      }
      m_graphics->drawBlobScaled(set[0], x, y, blobWidth(set[0]), h, 0, UInt16(a));
    }
    if (set[2] != 0xFFFF) {
      const Int16 rightX = Int16(r.topLeft.x + r.extent.x - m_padding - blobWidth(set[2]));
      const Int16 middleWidth = blobWidth(set[1]);
      // A middle without width would never advance the loop. The clip cuts the last tile where the
      // right cap begins.
      if (middleWidth > 0) {
        const Int16 startX = Int16(x + blobWidth(set[0]));
        m_graphics->pushClipRect(startX, y, Int16(rightX - startX), blobHeight(set[1]));
        for (Int32 mx = startX; mx < rightX; mx += middleWidth) {
          m_graphics->drawBlobScaled(set[1], Int16(mx), y, middleWidth, h, 0, UInt16(a));
        }
        m_graphics->popClipRect();
      }
      m_graphics->drawBlobScaled(set[2], rightX, y, blobWidth(set[2]), h, 0, UInt16(a));
    }
  }
  if (m_pText && m_pText[0] && set[2] != 0xFFFF) {
    const Int16 lineHeight = Int16(m_graphics->getFontLineHeight(m_fontId));
    // Centres the line vertically in the full rectangle: a height of 40 and a line of 16 put the
    // text 12 pixels down.
    m_graphics->drawTextInBox(m_pText, r.topLeft.x, Int16(r.topLeft.y + (r.extent.y - lineHeight) / 2), r.extent.x, 1,
                              m_fontId, UInt16(a));
  }
}

void CVXFGadgetButton::getPaddedOrigin(VXPoint* out) {
  if (!out) return;
  VXRect content = {{0, 0}, {0, 0}};
  CVXFGadgetHandler* handler = m_parentHandler ? m_parentHandler : m_rootHandler;
  if (handler) handler->getContentRect(&content);
  out->x = Int16(content.topLeft.x + m_x + m_padding);
  out->y = Int16(content.topLeft.y + m_y + m_padding);
}

// Takes screen coordinates, unlike handlePen, whose point is relative to the handler's content;
// the content origin is therefore added first.
UInt8 CVXFGadgetButton::hitTest(Int16 x, Int16 y) {
  VXPoint origin;
  getPaddedOrigin(&origin);
  return x >= origin.x && x <= origin.x + m_w && y >= origin.y && y <= origin.y + m_h ? 1 : 0;
}

// The copy needs no measuring, as copyBaseFields brings the size along. The text is duplicated by
// cloneBase, so both buttons own separate buffers. A passed target must be a button, since the
// cast is unchecked.
CVXFGadget* CVXFGadgetButton::clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) {
  CVXFGadgetButton* copy = target ? static_cast<CVXFGadgetButton*>(target) : new (std::nothrow) CVXFGadgetButton();
  if (!copy) return nullptr;
  copyBaseFields(copy);
  copy->m_pressed = m_pressed;
  for (int i = 0; i < 3; ++i) {
    copy->m_normalImages[i] = m_normalImages[i];
    copy->m_pressedImages[i] = m_pressedImages[i];
    copy->m_focusedImages[i] = m_focusedImages[i];
  }
  copy->m_disabledAlpha = m_disabledAlpha;
  copy->m_normalAlpha = m_normalAlpha;
  copy->m_pressedAlpha = m_pressedAlpha;
  copy->m_focusedAlpha = m_focusedAlpha;
  copy->m_fontId = m_fontId;
  copy->m_origWidth = m_origWidth;
  copy->m_origHeight = m_origHeight;
  copy->m_squashToGroup = m_squashToGroup;
  cloneBase(newParent, idOffset, copy);
  return copy;
}

UInt32 vxfCreateButtonGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                             UInt16 focusColour, UInt8 focusAlpha) {
  const UInt32 length = vxfGadgetRecordLength(vxfGadgetButton);
  if (!record.has(length)) return 0;
  // Peeks at a header byte before readGadgetHeader consumes the header, because the width below is
  // resolved by these flags. The length check above must come first.
  const UInt8 hFlags = record.data()[record.position() + 3];
  VXFGadgetParams params = vxfMakeGadgetParams(padding, focusColour, focusAlpha);
  if (!handler->readGadgetHeader(record, &params)) return 0;
  const VXFRecordScale scale = handler->recordScale();
  VXFButtonFields& f = params.typeFields.button;
  const UInt16 stringId = record.u16();
  for (UInt16& image : f.normalImages) image = record.u16();
  f.normalAlpha = record.u8();
  for (UInt16& image : f.pressedImages) image = record.u16();
  f.pressedAlpha = record.u8();
  for (UInt16& image : f.focusedImages) image = record.u16();
  f.focusedAlpha = record.u8();
  f.fontId = record.u16();
  f.minWidth = vxfResolveGadgetSize(record.u16(), hFlags, scale.width, scale.table, true);
  // The record stores no minimum height, so the button takes its height from font and images.
  f.minHeight = 0xFFFF;
  f.text = vxfLoadGadgetString(handler->m_resources, stringId);
  CVXFGadgetButton* button = new (std::nothrow) CVXFGadgetButton(handler);
  if (button) handler->addGadget(&params, button);
  // init makes its own copy of the text, so the loaded string is freed here whether or not the
  // button could be created.
  delete[] f.text;
  return length;
}

// The stored fields after the record header, in the order the creator reads
// them.
namespace {
// Has to match the reads in vxfCreateButtonGadget; the minimum height is absent because it is not
// stored.
const VXFRecordField kButtonFields[] = {
    {"text", vxfFieldU16, 1, 0xFFFF, 0},
    VXF_STATE_IMAGE_FIELDS(3),
    {"font", vxfFieldU16, 1, 0xFFFF, 0},
    {"minWidth", vxfFieldWideWidth, 1, 0xFFFF, 0},
};
}  // namespace

const VXFRecordLayout vxfButtonRecordLayout = vxfRecordLayout("button", vxfGadgetButton, kButtonFields);
