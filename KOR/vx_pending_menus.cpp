// Stands in for the gadget subsystem's colour widening until it lands.
#include "KOR/vx_pending_menus.h"

void colour565ToRGBA(UInt8 out[4], UInt16 colour) {
  UInt8 r = UInt8((colour >> 11) & 0x1F), g = UInt8((colour >> 5) & 0x3F), b = UInt8(colour & 0x1F);
  out[0] = 255;
  out[1] = UInt8((r << 3) | (r >> 2));
  out[2] = UInt8((g << 2) | (g >> 4));
  out[3] = UInt8((b << 3) | (b >> 2));
}
