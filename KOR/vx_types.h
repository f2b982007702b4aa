// Fixed-width types, status codes and the small value types shared by every
// subsystem.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int8_t Int8;
typedef uint8_t UInt8;
typedef int16_t Int16;
typedef uint16_t UInt16;
typedef int32_t Int32;
typedef uint32_t UInt32;

// Result of most operations: 0 success, negative failure.
typedef Int16 VXStatus;

enum : VXStatus {
  vxErrNone = 0,
  vxErrFailed = -1,
  vxErrFull = -2,
  vxErrBadIndex = -3,
  vxErrNodeMissing = -4,
  vxErrNotFound = -5,
  vxErrCompress = -7,
  vxErrNoMemory = -9,
  vxErrStreamShort = -10,
  vxErrDisplay = -11,  // also the frame tick's quit signal
  vxErrNoDatabase = -12,
  vxErrCheckMismatch = -13,
  vxErrStreamVersion = -14,
  vxErrBusy = -16,
  vxErrNoVariant = -17,
  vxErrNotSupported = -18,
  vxErrBrowser = -40,
  vxErrNoContext = -50,
};

// Result of event hooks.
typedef Int16 VXFEventResult;
enum : VXFEventResult { vxfHandled = 1, vxfNotHandled = 2 };

// Four-character codes: the first character in the most significant byte.
constexpr UInt32 vxFourCC(char a, char b, char c, char d) {
  return (UInt32(UInt8(a)) << 24) | (UInt32(UInt8(b)) << 16) | (UInt32(UInt8(c)) << 8) |
         UInt32(UInt8(d));
}
constexpr UInt32 vxFourCC(const char (&s)[5]) { return vxFourCC(s[0], s[1], s[2], s[3]); }

struct VXPoint {
  Int16 x;
  Int16 y;
};

// A top-left point and an extent (x = width, y = height), in pixels.
struct VXRect {
  VXPoint topLeft;
  VXPoint extent;
};

struct VXRGBColour {
  UInt8 index;
  UInt8 r;
  UInt8 g;
  UInt8 b;
};

// Pen and key codes of the device.
enum : UInt32 { vxPenUp = 0, vxPenDown = 1, vxPenMove = 2, vxPenCancel = 0x40 };
enum : UInt16 {
  vxKeyBackspace = 8,
  vxKeyTab = 9,
  vxKeyEnter = 13,
  vxKeyHideKeyboard = 24,
  vxKeyBack = 27,
  vxKeyDelete = 46,
  vxKeyForward = 229,
  vxKeyMenu = 0x105,
  vxKeyBackTab = 0xA003,
  vxKeyUp = 0xFF42,
  vxKeyDown = 0xFF43,
  vxKeyLeft = 0xFF44,
  vxKeyRight = 0xFF45,
};
