/*
 * Implements an editable one-line text field whose UTF-8 text lives in a fixed buffer of
 * m_capacity + 1 bytes. init sizes that buffer, fills it and lays the field out; afterwards
 * handleKey and handleTextInput change the text through editChar or setText, and handlePen moves
 * the cursor. m_length, m_cursor and m_firstVisible are byte offsets into the buffer, and
 * updateScroll derives the last from the cursor, the font and the width that measure computed.
 * update and draw share m_blink, the countdown that shows and hides the cursor. Edits made by
 * editChar post an event to the enclosing handler, while setText stays silent.
 */
#include "VXF/gadgets/vxf_gadget_textentry.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_data_node.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_text.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_label.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_state_stream.h"
#include "VXF/vxf_system.h"
#include "VXF/vxf_record_layout.h"

namespace {

const char kSourceName[] = "vxf_gadget_textentry";
// m_blink runs from 40 down to -40 and then starts again, and draw shows the cursor only while it
// is above zero. With a frame delta of 3 it goes 40, 37 and so on to 1, then -2, where the cursor
// vanishes; after -38 the next step would be -41, so it returns to 40.
constexpr Int16 kBlinkOn = 40;
constexpr UInt16 kShiftKey = 0x130;

bool isLetter(UInt32 c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(UInt32 c) { return c >= '0' && c <= '9'; }
bool isLower(UInt32 c) { return c >= 'a' && c <= 'z'; }

// Whether a key code can be a typed character: the byte codes, and the
// character codes above them that no key of the device uses.
bool isCharacterKey(UInt16 key) {
  if (key == 0) return false;
  // Control codes pass here too; the glyph test in handleKey has the last word on them.
  if (key < 0x100) return true;
  return key != vxKeyMenu && key != kShiftKey && key != vxKeyBackTab && key < 0xF000;
}

// The bytes of a zero-terminated text, at most limit, cut back to the start
// of a character so that none is split.
size_t wholeCharacters(const char* text, size_t limit) {
  const size_t length = std::strlen(text);
  if (length <= limit) return length;
  // In "aé" the second character takes bytes 1 and 2, so a limit of 2 falls inside it and the cut
  // goes back to 1, leaving "a".
  return vxUtf8CharStart(text, UInt32(limit));
}

bool isReading(const VXFStateStream* stream) {
  return stream->m_mode == vxfStreamReadMemory || stream->m_mode == vxfStreamReadDatabase;
}

}  // namespace

CVXFGadgetTextEntry::CVXFGadgetTextEntry() { setup(); }

CVXFGadgetTextEntry::CVXFGadgetTextEntry(CVXFObject* parent) : CVXFGadget(parent) { setup(); }

void CVXFGadgetTextEntry::setup() {
  setKind(vxfKindGadget, this);
  setName("gdtTxtEnt");
  m_focusable = 0;
}

// The buffer is the base's text, which the base destructor frees.
CVXFGadgetTextEntry::~CVXFGadgetTextEntry() = default;

// A missing image, or no graphics at all, counts as zero wide, so measure and draw can add up the
// parts without testing each one.
Int16 CVXFGadgetTextEntry::blobWidth(UInt16 id) const {
  return id != 0xFFFF && m_graphics ? m_graphics->getBlobWidth(id) : Int16(0);
}

Int16 CVXFGadgetTextEntry::blobHeight(UInt16 id) const {
  return id != 0xFFFF && m_graphics ? m_graphics->getBlobHeight(id) : Int16(0);
}

void CVXFGadgetTextEntry::allocateBuffer() {
  // Freed first so that a repeated init does not leak the earlier buffer.
  delete[] m_pText;
  m_pText = new (std::nothrow) char[UInt32(m_capacity) + 1];
  if (!m_pText) {
    // With a null buffer, setText and editChar leave the text alone, and the zero capacity agrees
    // with that.
    m_capacity = 0;
  } else {
    m_pText[0] = 0;
  }
  m_length = 0;
  m_cursor = 0;
  m_firstVisible = 0;
}

VXStatus CVXFGadgetTextEntry::init(const VXFGadgetParams* params) {
  const VXStatus status = CVXFGadget::init(params);
  if (status < 0) return status;
  CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  if (!app) return vxErrNoContext;
  // update takes its frame step from the metrics, so the field refuses to start without them.
  if (!app->m_metrics) {
    app->reportError(kSourceName, 91, vxErrNoContext);
    return vxErrNoContext;
  }
  m_metrics = app->m_metrics;
  const char* text = nullptr;
  if (params) {
    copyCommonParams(*params);
    const VXFTextEntryFields& f = params->typeFields.textEntry;
    m_capacity = f.capacity;
    m_requestedWidth = f.width;
    for (int i = 0; i < 3; ++i) {
      m_normalImages[i] = f.normalImages[i];
      m_focusedImages[i] = f.focusedImages[i];
    }
    m_normalAlpha = f.normalAlpha;
    m_focusedAlpha = f.focusedAlpha;
    m_fontId = f.fontId;
    m_cursorImage = f.cursorImage;
    m_flags = f.flags;
    text = f.text;
  }
  // The order counts: the buffer needs m_capacity, and setText needs the buffer as well as the
  // flags and font its filter reads. setText scrolls too, but layout is what sets m_textW, so
  // updateScroll has to run again after it.
  allocateBuffer();
  setText(text);
  m_blink = kBlinkOn;
  layout();
  updateScroll();
  invalidate();
  return vxErrNone;
}

// The flags add up: a character passes if one enabled class takes it, and with no class flag set
// nothing passes.
bool CVXFGadgetTextEntry::accepts(UInt32 c) const {
  if ((m_flags & vxfTextEntryDigits) && isDigit(c)) return true;
  if ((m_flags & vxfTextEntryLetters) && (isLetter(c) || c == ' ')) return true;
  if ((m_flags & vxfTextEntryGlyphs) && m_fontManager && c != 0 &&
      const_cast<CVXFFontManager*>(m_fontManager)->getGlyph(c, m_fontId)) {
    return true;
  }
  return false;
}

// Filters the text into the buffer one character at a time; a null text empties the field. With
// only the letters flag set and a capacity of 8, "ab1" becomes "AB": each letter drops by 32 and
// the digit is skipped.
void CVXFGadgetTextEntry::setText(const char* text) {
  invalidate();
  if (!m_pText) return;
  UInt16 n = 0;
  if (text) {
    // At most capacity characters are examined; each is stored whole.
    UInt32 pos = 0;
    for (UInt16 examined = 0; examined < m_capacity && text[pos]; ++examined) {
      UInt32 length = 0;
      UInt32 c = vxUtf8Decode(text + pos, SIZE_MAX, &length);
      pos += length;
      if (!accepts(c)) continue;
      // A letter accepted as a letter is stored as a capital unless lower
      // case is allowed; one accepted only for its glyph stays as it is.
      if (isLower(c) && (m_flags & vxfTextEntryLetters) && !(m_flags & vxfTextEntryLowerCase)) c -= 32;
      char bytes[4];
      // The encoded size decides the fit. With a capacity of 3 and all glyphs allowed, "aéb" fills
      // 1 + 2 bytes, so b would make 4 and ends the copy.
      const UInt32 size = vxUtf8Encode(c, bytes);
      // The text is cut before the first character that does not fit.
      if (n + size > m_capacity) break;
      std::memcpy(m_pText + n, bytes, size);
      n = UInt16(n + size);
    }
  }
  m_pText[n] = 0;
  m_length = n;
  m_cursor = n;
  updateScroll();
  invalidate();
}

// Only the low 16 bits name the string. setText makes its own filtered copy, so the loaded one is
// freed here.
void CVXFGadgetTextEntry::setValue(UInt32 value) {
  // An empty or missing string empties the field like any other text.
  char* text = loadString(UInt16(value & 0xFFFF));
  setText(text ? text : "");
  delete[] text;
}

void CVXFGadgetTextEntry::updateScroll() {
  if (!m_pText || !m_fontManager) {
    m_firstVisible = 0;
    return;
  }
  // The view ends two characters after the cursor, or at the text's end.
  const UInt32 cursor = m_cursor < m_length ? m_cursor : m_length;
  const UInt16 n = UInt16(vxUtf8Next(m_pText, vxUtf8Next(m_pText, vxUtf8CharStart(m_pText, cursor))));
  // fit is how many bytes, counted back from n, go into m_textW. With the cursor at 5 in ten ASCII
  // letters n is 7, and a fit of 4 makes byte 3 the first visible one. A fit outside 0 to n shows
  // the text from its start.
  const Int16 fit = m_fontManager->fitFromEnd(m_pText, Int16(n), m_textW, m_fontId, 1);
  m_firstVisible = fit < 0 || fit > Int16(n) ? UInt16(0) : UInt16(n - fit);
}

void CVXFGadgetTextEntry::postEdit() {
  CVXFGadgetHandler* handler = enclosingHandler();
  if (!handler) return;
  VXFGadgetEvent event;
  event.id = m_id;
  event.kind = vxfGadgetTextEntry;
  handler->postGadgetEvent(event);
}

void CVXFGadgetTextEntry::editChar(UInt16 code) {
  if (m_pText) {
    // The offsets are public members, so they are brought back into range and onto a character
    // start before any bytes move; one past the text would send memmove outside the buffer.
    if (m_length > m_capacity) m_length = m_capacity;
    if (m_cursor > m_length) m_cursor = m_length;
    m_cursor = UInt16(vxUtf8CharStart(m_pText, m_cursor));
    if (code == vxKeyBackspace) {
      if (m_cursor >= 1) {
        const UInt16 start = UInt16(vxUtf8Previous(m_pText, m_cursor));
        // The extra byte carries the terminator along. In "AéB" with the cursor at 3, start is 1,
        // two bytes move from 3 to 1, the length drops from 4 to 2 and the cursor lands on 1.
        std::memmove(m_pText + start, m_pText + m_cursor, size_t(m_length - m_cursor) + 1);
        m_length = UInt16(m_length - (m_cursor - start));
        m_cursor = start;
        postEdit();
      }
    } else if (code == vxKeyDelete) {
      if (m_cursor < m_length) {
        // The cursor stays where it is, since the bytes behind the removed character close up to
        // it.
        const UInt16 end = UInt16(vxUtf8Next(m_pText, m_cursor));
        std::memmove(m_pText + m_cursor, m_pText + end, size_t(m_length - end) + 1);
        m_length = UInt16(m_length - (end - m_cursor));
        postEdit();
      }
    } else if (code != 0) {
      // A character code goes in as its UTF-8 bytes, and only whole: the
      // capacity counts the bytes of the buffer. A zero would end the text.
      char bytes[4];
      const UInt32 size = vxUtf8Encode(code, bytes);
      // The sum is made in 32 bits, so it cannot wrap near 65535. With 7 of 8 bytes used, a
      // two-byte character is refused and no event goes out.
      if (UInt32(m_length) + size <= m_capacity) {
        // The tail moves up first, terminator included, to open a gap of size bytes; the ranges
        // overlap, hence memmove.
        std::memmove(m_pText + m_cursor + size, m_pText + m_cursor, size_t(m_length - m_cursor) + 1);
        std::memcpy(m_pText + m_cursor, bytes, size);
        m_length = UInt16(m_length + size);
        m_cursor = UInt16(m_cursor + size);
        postEdit();
      }
    }
  }
  updateScroll();
  invalidate();
}

// The character classes are tried before the plain backspace test, and the first match takes the
// key. If the font has a glyph for the backspace code, the glyph branch passes the key on and
// editChar still treats it as a backspace.
VXFEventResult CVXFGadgetTextEntry::handleKey(UInt16 key, UInt8) {
  // Keys arrive only when pressed; the navigation flag does not gate typing.
  // The cursor steps over whole characters.
  if (key == vxKeyLeft) {
    if (m_cursor == 0 || !m_pText) {
      m_cursor = 0;
      updateScroll();
      return vxfHandled;
    }
    m_cursor = UInt16(vxUtf8Previous(m_pText, m_cursor > m_length ? m_length : m_cursor));
    return vxfNotHandled;
  }
  if (key == vxKeyRight) {
    if (m_cursor >= m_length || !m_pText) {
      m_cursor = m_length;
      updateScroll();
      return vxfHandled;
    }
    m_cursor = UInt16(vxUtf8Next(m_pText, vxUtf8CharStart(m_pText, m_cursor)));
    return vxfNotHandled;
  }
  const UInt8 c = UInt8(key & 0xFF);
  // Guards the low byte: key 0x141 ends in 0x41, the code of A, and would otherwise count as that
  // letter.
  const bool byte = key < 0x100;
  if ((m_flags & vxfTextEntryDigits) && byte && isDigit(c)) {
    editChar(c);
    return vxfHandled;
  }
  if (m_flags & vxfTextEntryLetters) {
    if (key == kShiftKey) {
      m_shiftPending = 1;
      return vxfNotHandled;
    }
    if (byte && (isLetter(c) || c == ' ')) {
      UInt8 code = c;
      // A pending shift turns a (97) into A (65) and is then spent. A digit, a space or a capital
      // typed in between leaves it pending.
      if (isLower(c) && (m_flags & vxfTextEntryLowerCase) && m_shiftPending) {
        code = UInt8(c - 32);
        m_shiftPending = 0;
      }
      editChar(code);
      return vxfHandled;
    }
  }
  // Any character the font can draw, those beyond ASCII included.
  if ((m_flags & vxfTextEntryGlyphs) && isCharacterKey(key) && m_fontManager && m_fontManager->getGlyph(key, m_fontId)) {
    editChar(key);
    return vxfHandled;
  }
  if (key == vxKeyBackspace) {
    editChar(vxKeyBackspace);
    return vxfHandled;
  }
  return vxfNotHandled;
}

VXFEventResult CVXFGadgetTextEntry::handlePen(UInt32 action, Int16 x, Int16 y) {
  // Both edges count as inside. Pen actions other than the press are swallowed within the field
  // without moving the cursor.
  if (x < m_x || x > m_x + m_w || y < m_y || y > m_y + m_h) return vxfNotHandled;
  if (action != vxPenDown) return vxfHandled;
  vxSetKeyboardState(1);
  const Int32 rel = Int32(x) - m_x - m_textX;
  if (rel > 0 && m_pText && m_fontManager) {
    // Counted from the first visible character, so a scrolled field puts
    // the cursor under the pen as well.
    // Two characters on from where the line would end puts the cursor after
    // the character under the pen.
    const Int16 n = m_fontManager->lineLength(m_pText, Int16(m_firstVisible), Int16(rel), m_fontId, 1, nullptr);
    // With ASCII text, a first visible byte of 3 and a line of 4 bytes give 7, and the two steps
    // on make 9, or the text's end if that comes first.
    UInt32 cursor = UInt32(m_firstVisible) + UInt32(n < 0 ? 0 : n);
    cursor = cursor > m_length ? m_length : vxUtf8CharStart(m_pText, cursor);
    cursor = vxUtf8Next(m_pText, vxUtf8Next(m_pText, cursor));
    m_cursor = UInt16(cursor > m_length ? m_length : cursor);
  } else {
    // A pen at or left of the text's start puts the cursor at the start of the view, and
    // updateScroll can then bring earlier characters in.
    m_cursor = m_firstVisible;
  }
  updateScroll();
  return vxfHandled;
}

VXFEventResult CVXFGadgetTextEntry::handleTextInput(const char* text) {
  UInt32 length = 0;
  const UInt32 first = text && text[0] ? vxUtf8Decode(text, SIZE_MAX, &length) : 0;
  // A terminator right after the first character means there is only one: "é" decodes with length
  // 2, and text[2] is 0. editChar takes 16 bits, so a single character above 0xFFFF goes to
  // setText as a whole new text.
  if (first != 0 && text[length] == 0 && first <= 0xFFFF) {
    // The platform sends a one-character text in place of the character
    // before the cursor.
    editChar(vxKeyBackspace);
    editChar(UInt16(first));
  } else if (!text || text[0]) {
    setText(text);
  }
  // An empty text changes nothing.
  return vxfHandled;
}

void CVXFGadgetTextEntry::update() {
  if (!m_metrics) return;
  const Int16 before = m_blink;
  // Worked out in 32 bits so that a long frame cannot wrap the 16-bit counter before the range
  // test.
  const Int32 next = Int32(m_blink) - Int32(m_metrics->m_frameDelta);
  if (next < -kBlinkOn) {
    m_blink = kBlinkOn;
    invalidate();
    return;
  }
  m_blink = Int16(next);
  // Asks for a redraw on the step that crosses below zero rather than on every frame.
  if (before >= 0 && m_blink < 0) invalidate();
}

void CVXFGadgetTextEntry::measure() {
  m_textX = 0;
  m_textW = Int16(m_requestedWidth);
  m_h = m_fontManager ? Int16(m_fontManager->fontHeight(m_fontId)) : Int16(0);
  // Without images the field is as wide as asked, all of it for the text.
  m_w = Int16(m_requestedWidth);
  const UInt16 left = m_normalImages[0];
  if (left != 0xFFFF) {
    const Int16 leftW = blobWidth(left);
    const Int16 middleW = blobWidth(m_normalImages[1]);
    const Int16 rightW = blobWidth(m_normalImages[2]);
    m_textX = leftW;
    m_textW = Int16(Int32(m_requestedWidth) - rightW - leftW);
    // A middle tile without width cannot tile the field.
    const Int32 tiles = middleW > 0 ? Int32(m_textW) / middleW : 0;
    // Only whole tiles count. For a width of 100 with end images of 10 each and a middle of 15,
    // the text gets 80, five tiles fit, and the strip is 75 + 20 = 95 wide.
    m_w = Int16(middleW * tiles + leftW + rightW);
    if (blobHeight(left) > m_h) m_h = blobHeight(left);
  }
  m_w = Int16(m_w + 2 * m_padding);
  m_h = Int16(m_h + 2 * m_padding);
  placeByAlignment();
}

void CVXFGadgetTextEntry::layout() {
  CVXFGadget::layout();
  // Runs after the base, so the size that measure sets is the one that stands.
  measure();
}

void CVXFGadgetTextEntry::drawFocus(const VXRect& rect) {
  // A focused image set shows the focus by itself, so the base draws its mark only for fields
  // without one.
  if (m_focusedImages[0] != 0xFFFF) return;
  CVXFGadget::drawFocus(rect);
}

void CVXFGadgetTextEntry::draw(const VXRect& r, UInt8 alpha) {
  if (!m_graphics || !m_graphics->isRectDirty(&r)) return;
  const bool focusSet = m_focused && m_focusedImages[0] != 0xFFFF;
  const UInt16* images = focusSet ? m_focusedImages : m_normalImages;
  // The two alphas combine by how far each falls short of 255: 200 and 155 give 100, while 100 and
  // 100 would give -55 and are held at 0.
  Int32 a = Int32(alpha) + (focusSet ? m_focusedAlpha : m_normalAlpha) - 255;
  if (a < 0) a = 0;
  if (a > 255) a = 255;
  if (images[0] != 0xFFFF) {
    const Int16 x = Int16(r.topLeft.x + m_padding);
    const Int16 leftW = blobWidth(images[0]);
    const Int16 middleW = blobWidth(images[1]);
    const Int16 rightW = blobWidth(images[2]);
    const Int16 y = Int16(r.topLeft.y + (r.extent.y - blobHeight(images[0])) / 2);
    const Int16 rightX = Int16(r.topLeft.x + r.extent.x - m_padding - rightW);
    m_graphics->drawBlob(images[0], x, y, 0, UInt16(a));
    if (images[1] != 0xFFFF && middleW > 0) {
      // The last tile may reach past rightX, so the right image has to be drawn after the tiles to
      // cover the overlap.
      for (Int32 mx = x + leftW; mx < rightX; mx += middleW) m_graphics->drawBlob(images[1], Int16(mx), y, 0, UInt16(a));
    }
    if (images[2] != 0xFFFF) m_graphics->drawBlob(images[2], rightX, y, 0, UInt16(a));
  }
  // m_textX comes from the normal images even when the focused set is drawn, so the text does not
  // shift with the focus.
  const Int16 textX = Int16(r.topLeft.x + m_padding + m_textX);
  if (m_pText && m_pText[0]) {
    const Int16 lineH = Int16(m_graphics->getFontLineHeight(m_fontId));
    // Held to the text's length so that the pointer passed on stays within the buffer.
    const UInt16 first = m_firstVisible > m_length ? m_length : m_firstVisible;
    m_graphics->drawTextInBox(m_pText + first, textX, Int16(r.topLeft.y + (r.extent.y - lineH) / 2), m_textW, 0,
                              m_fontId, UInt16(a));
  }
  if (m_cursorImage != 0xFFFF && m_blink > 0 && m_fontManager) {
    Int32 before = 0;
    if (m_pText && m_cursor > m_firstVisible) {
      before = m_fontManager->textWidth(m_pText + m_firstVisible, m_fontId, UInt16(m_cursor - m_firstVisible));
    }
    // Centres the cursor image on the gap after the visible text before it. With textX 20, 30 of
    // text, an image 4 wide and a letter spacing of 1, it starts at 20 + 30 - 2 - 1 = 47.
    const Int32 cx = textX + before - blobWidth(m_cursorImage) / 2 - m_fontManager->letterSpacing(m_fontId);
    const Int32 cy = r.topLeft.y + (r.extent.y - blobHeight(m_cursorImage)) / 2;
    m_graphics->drawBlob(m_cursorImage, Int16(cx), Int16(cy), 0, UInt16(a));
  }
}

void CVXFGadgetTextEntry::replaceTokenAndMeasure(const char* token, const char* value) {
  invalidate();
  if (m_pText && token && value) {
    const size_t textLength = std::strlen(m_pText);
    // Room for the worst case, the whole text and the whole value. The replacement is made in this
    // copy because the result may be longer than the buffer until it is cut; if the allocation
    // fails, the text stays as it was.
    const size_t size = textLength + std::strlen(value) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy) {
      std::memcpy(copy, m_pText, textLength + 1);
      strReplaceFirst(copy, UInt32(size), token, value);
      const size_t n = wholeCharacters(copy, m_capacity);
      std::memcpy(m_pText, copy, n);
      m_pText[n] = 0;
      m_length = UInt16(n);
      m_cursor = UInt16(n);
      delete[] copy;
    }
  }
  updateScroll();
  invalidate();
}

UInt32 CVXFGadgetTextEntry::keyboardState() {
  return (m_flags & (vxfTextEntryLetters | vxfTextEntryGlyphs)) ? 1u : 2u;
}

VXStatus CVXFGadgetTextEntry::serialise(VXDataNode* node) {
  if (!node) return vxErrNodeMissing;
  // An emptied field is stored as an empty text (size 1), so that it comes
  // back empty rather than with the form's initial text; size 0 means no
  // text was stored at all.
  UInt16 size = m_pText ? UInt16(std::strlen(m_pText) + 1) : UInt16(0);
  // Runs in both directions: a write stores the length with its terminator, 3 for "AB", and a read
  // replaces size with the stored one, which then sizes the temporary buffer.
  node->exchangeU16("textSize", &size, 0, 0);
  if (size != 0) {
    char* buffer = new (std::nothrow) char[size];
    if (buffer) {
      buffer[0] = 0;
      if (node->direction() == VXDataNode::kWrite && m_pText) std::strncpy(buffer, m_pText, size);
      buffer[size - 1] = 0;
      node->exchangeText("pText", buffer, size, "", 0);
      // Set again because a read has just filled the buffer, and setText relies on a terminator.
      buffer[size - 1] = 0;
      // Goes through the filter and the capacity again, and needs the buffer that init allocated.
      if (node->direction() == VXDataNode::kRead) setText(buffer);
      delete[] buffer;
    }
  }
  const VXStatus status = CVXFGadget::serialise(node);
  return status < 0 ? status : VXStatus(vxErrNone);
}

VXStatus CVXFGadgetTextEntry::streamValue(VXFStateStream* stream) {
  if (!stream) return vxErrNone;
  const char* current = m_pText && m_pText[0] ? m_pText : nullptr;
  char* text = nullptr;
  const VXStatus status = vxfStreamGadgetText(stream, current, &text);
  if (status < 0) return status;
  // setText copies the string into the field's own buffer, so the temporary one is freed just
  // below.
  if (isReading(stream) && text) setText(text);
  delete[] text;
  return vxErrNone;
}

VXStatus CVXFGadgetTextEntry::streamState(VXFStateStream* stream) {
  // The value comes before the base state in both directions, so a changed order would no longer
  // read states already saved.
  const VXStatus status = streamValue(stream);
  if (status < 0) return status;
  const VXStatus base = CVXFGadget::streamState(stream);
  return base < 0 ? base : VXStatus(vxErrNone);
}

CVXFGadget* CVXFGadgetTextEntry::clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) {
  CVXFGadgetTextEntry* copy =
      target ? static_cast<CVXFGadgetTextEntry*>(target) : new (std::nothrow) CVXFGadgetTextEntry();
  if (!copy) return nullptr;
  copyBaseFields(copy);
  copy->m_flags = m_flags;
  copy->m_requestedWidth = m_requestedWidth;
  for (int i = 0; i < 3; ++i) {
    copy->m_normalImages[i] = m_normalImages[i];
    copy->m_focusedImages[i] = m_focusedImages[i];
  }
  copy->m_normalAlpha = m_normalAlpha;
  copy->m_focusedAlpha = m_focusedAlpha;
  copy->m_fontId = m_fontId;
  copy->m_cursorImage = m_cursorImage;
  copy->m_textX = m_textX;
  copy->m_textW = m_textW;
  copy->m_blink = m_blink;
  copy->m_shiftPending = m_shiftPending;
  copy->m_metrics = m_metrics;
  copy->m_capacity = m_capacity;
  // The copy's buffer is installed only after this call, so that whatever text the copy holds by
  // then is freed and replaced by one of full capacity.
  cloneBase(newParent, idOffset, copy);
  // The copy's text must be a buffer of the full capacity to edit in.
  char* buffer = new (std::nothrow) char[UInt32(m_capacity) + 1];
  if (buffer) {
    const size_t n = m_pText ? wholeCharacters(m_pText, m_capacity) : 0;
    std::memcpy(buffer, m_pText ? m_pText : "", n);
    buffer[n] = 0;
  } else {
    copy->m_capacity = 0;
  }
  delete[] copy->m_pText;
  copy->m_pText = buffer;
  copy->m_length = buffer ? UInt16(std::strlen(buffer)) : UInt16(0);
  // The offsets are held to the text actually copied, which is empty if the buffer could not be
  // allocated.
  copy->m_cursor = m_cursor > copy->m_length ? copy->m_length : m_cursor;
  copy->m_firstVisible = m_firstVisible > copy->m_length ? copy->m_length : m_firstVisible;
  return copy;
}

// Returns the record's length, or 0 when the record is too short or its header cannot be read. The
// length is returned even if the entry could not be allocated.
UInt32 vxfCreateTextEntryGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                                UInt16 focusColour, UInt8 focusAlpha) {
  const UInt32 length = vxfGadgetRecordLength(vxfGadgetTextEntry);
  if (!record.has(length)) return 0;
  VXFGadgetParams params = vxfMakeGadgetParams(padding, focusColour, focusAlpha);
  if (!handler->readGadgetHeader(record, &params)) return 0;
  const VXFRecordScale scale = handler->recordScale();
  VXFTextEntryFields& f = params.typeFields.textEntry;
  const UInt16 stringId = record.u16();
  f.capacity = record.u16();
  f.width = UInt16(vxfLayoutValue(scale.table, record.u16()));
  for (UInt16& image : f.normalImages) image = record.u16();
  f.normalAlpha = record.u8();
  for (UInt16& image : f.focusedImages) image = record.u16();
  f.focusedAlpha = record.u8();
  f.cursorImage = record.u16();
  f.flags = record.u8();
  f.fontId = record.u16();
  if (!record.ok()) return 0;
  f.text = vxfLoadGadgetString(handler->m_resources, stringId);
  CVXFGadgetTextEntry* entry = new (std::nothrow) CVXFGadgetTextEntry(handler);
  if (entry) handler->addGadget(&params, entry);
  // init has the text copied into the entry's own buffer, so the loaded string is released here.
  delete[] f.text;
  return length;
}

// The stored fields after the record header, in the order the creator reads
// them.
namespace {
// This table and the reads in the creator must change together; both cover 25 bytes, with the
// width stored as 16 bits.
const VXFRecordField kTextEntryFields[] = {
    {"text", vxfFieldU16, 1, 0xFFFF, 0},
    {"capacity", vxfFieldU16, 1, 0, vxfFieldRequired},
    {"width", vxfFieldEntry, 1, 0xFFFF, vxfFieldRequired},
    {"normalImages", vxfFieldU16, 3, 0xFFFF, 0},
    {"normalAlpha", vxfFieldU8, 1, 255, 0},
    {"focusedImages", vxfFieldU16, 3, 0xFFFF, 0},
    {"focusedAlpha", vxfFieldU8, 1, 255, 0},
    {"cursorImage", vxfFieldU16, 1, 0xFFFF, 0},
    {"flags", vxfFieldU8, 1, 0, 0},
    {"font", vxfFieldU16, 1, 0xFFFF, 0},
};
}  // namespace

const VXFRecordLayout vxfTextEntryRecordLayout = vxfRecordLayout("textentry", vxfGadgetTextEntry, kTextEntryFields);
