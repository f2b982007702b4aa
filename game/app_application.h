// The game's application object and its factory.
#pragma once

#include "VXF/vxf_application.h"
#include "VXF/vxf_game_hooks.h"
#include "game/board/app_direction.h"

class CAppApplication : public CVXFApplication {
 public:
  CAppApplication() = default;
  ~CAppApplication() override = default;

  // Frames come every 2 hundredths for 24 frames after input, then every 10.
  void onFrame() override;
  // The one built-in screen variant: 'T', 1024 x 768 at 32 bits.
  Int16 getForcedDisplayProfile(const DisplayProfile** out) override;
  // 'T' scales by 26 across and 20 down and uses the built-in layout table;
  // any other code has no table.
  const LayoutTable* selectDisplayProfile(UInt16 displayCode) override;
  VXStatus init() override;
  Int16 draw() override;
  Int16 redraw() override;
  VXFEventResult handlePen(UInt32 type, Int16 x, Int16 y, UInt32 finger) override;
  VXFEventResult handleKey(UInt32 key, UInt32 second, UInt32 third) override;

  // Conversions between directions and facings (game/app_direction.cpp).
  // Left-right mirror: 1 and 7, 2 and 6, 3 and 5 swap; any other value stays.
  static UInt32 mirrorDirection(UInt32 direction);
  // The reverse of 0-7; 8 for anything else.
  static UInt32 oppositeDirection(UInt32 direction);
  // A quarter turn anticlockwise: a facing code into its direction.
  static UInt32 rotateDirectionLeft(UInt32 direction);
  // A quarter turn clockwise: a direction into its facing code.
  static UInt32 rotateDirectionRight(UInt32 direction);
  // R T G V C X D E (either case) give 0 to 7, any other key 8.
  static UInt32 keyToDirection(UInt32 key);
  // False: boards and tiles use the first of their two bonus pictures.
  static bool useAlternateBonus();

 private:
  void onInput();

  // The screen must be drawn again.
  UInt8 m_dirty = 0;
};

