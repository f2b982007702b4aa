/*
 * Turns a menu's resource bytes into two placed buttons and serves pen, key and draw calls from
 * them. create picks the screen edge, and createAt reads and places the buttons, so no button is
 * enabled before createAt has run. Pen events pass through handlePen to buttonPen, and a completed
 * press ends in fire, which keys reach directly. The rectangle kept in each button serves hit
 * testing, dirty marking, drawing and the placing of an opened menu.
 */
#include "VXF/menus/vxf_menu_quick.h"

#include "KOR/vx_platform.h"
#include "VXF/vxf_application.h"
#include "VXF/menus/vxf_menu_handler.h"

namespace {
const UInt32 kHeaderSize = 4;
// The fields createAt reads add up to 2+2+1+2+1+2+1 = 11 bytes, so the header and two buttons need
// 26. A changed record must change this count too, or the size check no longer covers the reads.
const UInt32 kButtonSize = 11;
const UInt16 kAlignCentre = 1;

bool inside(const VXFQuickMenuButton& b, Int16 x, Int16 y) {
  return x >= b.m_x && x <= b.m_x + b.m_width && y >= b.m_y && y <= b.m_y + b.m_height;
}
}  // namespace

CVXFMenuQuick::CVXFMenuQuick(CVXFObject* parent) : CVXFMenu(parent) {}

CVXFMenuQuick::~CVXFMenuQuick() {
  invalidate();
  m_buttons[0] = VXFQuickMenuButton();
  m_buttons[1] = VXFQuickMenuButton();
}

VXStatus CVXFMenuQuick::create(UInt16 menuId, const UInt8* data, UInt32 size) {
  CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  if (!app) return reportFailure("vxf_menu_quick", 207, vxErrNoContext);
  VXStatus status = CVXFMenu::create(menuId, data, size);
  if (status < 0) return status;
  if (size < 2) return vxErrStreamShort;
  // Without m_orientedMenus the bottom edge is used whatever the data says; data[1] decides just
  // for an orientation index outside 0 to 3.
  UInt8 bits = vxfAnchorBottom;
  if (app->m_orientedMenus) {
    switch (vxGetOrientationIndex()) {
      case 0: bits = vxfAnchorBottom; break;
      case 1: bits = vxfAnchorTop; break;
      case 2: bits = vxfAnchorLeft; break;
      case 3: bits = vxfAnchorRight; break;
      default: bits = data[1]; break;
    }
  }
  return createAt(menuId, data, size, 0, 0, bits);
}

VXStatus CVXFMenuQuick::createAt(UInt16 menuId, const UInt8* data, UInt32 size, Int16 x, Int16 y,
                                 UInt8 anchorBits) {
  VXStatus status = CVXFMenu::createAt(menuId, data, size, x, y, anchorBits);
  if (status < 0) return status;
  VXByteReader r(data, size);
  if (!r.has(kHeaderSize + 2 * kButtonSize)) return vxErrStreamShort;
  r.skip(2);
  m_anchorBits = anchorBits;
  m_fontId = r.u16();

  Int16 W = screenWidth(), H = screenHeight();
  enum { kLeft, kRight, kTop, kBottom } edge;
  // With several bits set the first match wins, and with none of the three the bottom edge is
  // taken. Each branch starts m_rect empty on its edge, for the loop to grow.
  if (anchorBits & vxfAnchorLeft) {
    edge = kLeft;
    m_rect = {{0, 0}, {0, 0}};
  } else if (anchorBits & vxfAnchorRight) {
    edge = kRight;
    m_rect = {{W, 0}, {0, 0}};
  } else if (anchorBits & vxfAnchorTop) {
    edge = kTop;
    m_rect = {{0, 0}, {0, 0}};
  } else {
    edge = kBottom;
    m_rect = {{0, H}, {0, 0}};
  }

  for (int i = 0; i < 2; ++i) {
    VXFQuickMenuButton& b = m_buttons[i];
    b = VXFQuickMenuButton();
    b.m_textId = r.u16();
    b.m_id = r.u16();
    b.m_flags = r.u8();
    b.m_pressedImage = r.u16();
    b.m_pressedAlpha = r.u8();
    b.m_image = r.u16();
    b.m_alpha = r.u8();
    // Tested after the whole record is read, so a skipped first button still leaves the reader at
    // the second. A skipped button keeps zero size and adds nothing to m_rect.
    b.m_enabled = (b.m_textId != 0xFFFF && b.m_id != 0xFFFF) ? 1 : 0;
    if (!b.m_enabled) continue;
    Int16 w = blobWidth(b.m_image), h = blobHeight(b.m_image);
    b.m_width = w;
    b.m_height = h;
    switch (edge) {
      case kLeft: b.m_x = 0; b.m_y = i == 0 ? 0 : Int16(H - h); break;
      case kRight: b.m_x = Int16(W - w); b.m_y = i == 0 ? Int16(H - h) : 0; break;
      case kTop: b.m_x = i == 0 ? 0 : Int16(W - w); b.m_y = 0; break;
      case kBottom: b.m_x = i == 0 ? 0 : Int16(W - w); b.m_y = Int16(H - h); break;
    }
    // Right and bottom are worked out before topLeft moves, since the extent is relative to it. On
    // a 320 by 480 screen with two 60 by 40 images at the bottom, m_rect grows from empty at
    // (0,480) to 60 by 40 at (0,440), then to 320 by 40.
    Int32 right = m_rect.topLeft.x + m_rect.extent.x, bottom = m_rect.topLeft.y + m_rect.extent.y;
    if (b.m_x + w > right) right = b.m_x + w;
    if (b.m_y + h > bottom) bottom = b.m_y + h;
    if (b.m_x < m_rect.topLeft.x) m_rect.topLeft.x = b.m_x;
    if (b.m_y < m_rect.topLeft.y) m_rect.topLeft.y = b.m_y;
    m_rect.extent.x = Int16(right - m_rect.topLeft.x);
    m_rect.extent.y = Int16(bottom - m_rect.topLeft.y);
  }
  // The base is named because this class overrides startFade with an empty body; a plain call
  // would do nothing.
  CVXFMenu::startFade(1);
  invalidate();
  return vxErrNone;
}

// Answers 0 for a press completed on the button, 1 for an event it used and 2 for one that is not
// its own. m_pressed ties the pen to the button until it lifts, so lifting outside clears the
// press without firing.
UInt16 CVXFMenuQuick::buttonPen(VXFQuickMenuButton& b, UInt32 type, Int16 x, Int16 y) {
  if (!b.m_enabled) return 2;
  switch (type) {
    case vxPenDown:
      if (!inside(b, x, y)) return 2;
      b.m_pressed = 1;
      if (m_graphics) m_graphics->markRectDirty(b.m_x, b.m_y, b.m_width, b.m_height);
      return 1;
    case vxPenMove:
      if (!b.m_pressed) return 2;
      if (m_graphics) m_graphics->markRectDirty(b.m_x, b.m_y, b.m_width, b.m_height);
      return 1;
    case vxPenUp:
      if (!b.m_pressed) return 2;
      b.m_pressed = 0;
      if (m_graphics) m_graphics->markRectDirty(b.m_x, b.m_y, b.m_width, b.m_height);
      return inside(b, x, y) ? 0 : 1;
    default:
      return 2;
  }
}

UInt16 CVXFMenuQuick::handlePen(UInt32 type, Int16 x, Int16 y) {
  for (int i = 0; i < 2; ++i) {
    UInt16 r = buttonPen(m_buttons[i], type, x, y);
    if (r == 0) {
      fire(i);
      return vxfMenuPenHandled;
    }
    if (r == 1) return vxfMenuPenHandled;
  }
  return vxfMenuPenNotOnMenu;
}

UInt16 CVXFMenuQuick::fire(int i) {
  const VXFQuickMenuButton& b = m_buttons[i];
  if (!b.m_enabled) return vxfNotHandled;
  if (!(b.m_flags & vxfQuickButtonOpensMenu)) {
    sendCommand(vxfCommandChosen, b.m_id);
    return vxfHandled;
  }
  // Here m_id names a menu, and x and y become the button corner it opens from. Button 1 at
  // (260,440), 60 wide on the bottom edge, gives (320,440) with the bottom and right bits.
  Int16 x = b.m_x, y = b.m_y;
  UInt8 bits = 0;
  if (m_anchorBits & vxfAnchorLeft) {
    if (i == 0) { y = Int16(b.m_y + b.m_height); bits = vxfAnchorTop; } else { bits = vxfAnchorBottom; }
  } else if (m_anchorBits & vxfAnchorRight) {
    x = Int16(b.m_x + b.m_width);
    if (i == 0) { bits = vxfAnchorBottom; } else { y = Int16(b.m_y + b.m_height); bits = vxfAnchorTop; }
  } else if (m_anchorBits & vxfAnchorTop) {
    y = Int16(b.m_y + b.m_height);
    if (i == 0) { bits = vxfAnchorLeft; } else { x = Int16(b.m_x + b.m_width); bits = vxfAnchorRight; }
  } else {
    if (i == 0) { bits = vxfAnchorLeft; } else { x = Int16(b.m_x + b.m_width); bits = vxfAnchorRight; }
  }
  if (CVXFMenuHandler* h = handler()) h->openMenu(b.m_id, x, y, UInt8(m_anchorBits | bits));
  return vxfHandled;
}

UInt16 CVXFMenuQuick::handleKey(UInt16 key, UInt8 navFlag) {
  if (navFlag && (key == 0xC2 || key == 0xFF40)) return fire(0);
  if (navFlag && (key == 0xC3 || key == 0xFF41)) return fire(1);
  if (!navFlag && key == vxKeyMenu) return fire(1);
  return vxfNotHandled;
}

void CVXFMenuQuick::drawButton(const VXFQuickMenuButton& b) {
  if (!b.m_enabled || !m_graphics || !m_graphics->isRectDirty(b.m_x, b.m_y, b.m_width, b.m_height)) return;
  Int16 a = m_fadeLevel;
  // A pressed button without a pressed image draws just its text. The fade level comes off the
  // stored alpha: 200 at fade 50 draws at 150, and at fade 200 nothing is drawn.
  if (b.m_pressed && b.m_pressedImage != 0xFFFF) {
    Int16 alpha = Int16(b.m_pressedAlpha - a);
    if (alpha > 0) m_graphics->drawBlob(b.m_pressedImage, b.m_x, b.m_y, 0, UInt16(alpha));
  } else if (b.m_image != 0xFFFF && !b.m_pressed) {
    Int16 alpha = Int16(b.m_alpha - a);
    if (alpha > 0) m_graphics->drawBlob(b.m_image, b.m_x, b.m_y, 0, UInt16(alpha));
  }
  if (b.m_textId == 0xFFFF || !m_fontManager) return;
  std::vector<char> text = loadString(b.m_textId);
  if (!text[0]) return;
  Int16 alpha = Int16((b.m_pressed ? b.m_pressedAlpha : b.m_alpha) - a);
  if (alpha <= 0) return;
  Int16 bw = Int16(b.m_width - 6);
  VXRect size = {{0, 0}, {0, 0}};
  m_fontManager->measureWrapped(text.data(), m_fontId, bw, &size, nullptr, nullptr, 0xFFFF);
  Int16 th = size.extent.y;
  Int16 gap = Int16(b.m_height - th);
  // An odd spare pixel goes above the text: height 40 with text 27 leaves 13, so 7 above and 6
  // below. A negative gap gets no extra pixel.
  Int16 ty = Int16(b.m_y + gap / 2 + ((gap > 0 && (gap & 1)) ? 1 : 0));
  m_fontManager->drawTextInBox(text.data(), Int16(b.m_x + 3), ty, bw, th, kAlignCentre, m_fontId, UInt16(alpha));
}

void CVXFMenuQuick::draw() {
  drawButton(m_buttons[0]);
  drawButton(m_buttons[1]);
}
