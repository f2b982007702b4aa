// The world of the game's small moving objects in tests: an application
// with its frame metrics, the built-in layout table and the 1024 x 768
// display profile's scale functions (x * 26, y * 20), a real graphics facade
// (with its dirty grid) drawing into a surfaceless GL frame of the screen's
// size, a font manager and a framework resource manager over an in-memory
// resource source.
//
// Every picture the objects draw exists, each a solid block of a colour that
// encodes its blob id, so a pixel of a drawn frame tells which picture shows
// there (blobAt).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "KOR/vx_types.h"

class CVXFApplication;
class CVXFFontManager;
class CVXFGraphics;
class CVXFResourceManager;
class VXTestResourceSource;
class VXDisplayMetricsBase;

// Picture sizes of the fixture, by blob id.
enum : Int16 {
  kGameObjTileW = 24,  // 623-787: tiles, overlays, fall and break sequences
  kGameObjTileH = 22,
  kGameObjBonusW = 24,  // 788-808: bonus pictures
  kGameObjBonusH = 18,
  kGameObjSparkleW = 16,  // 450-457
  kGameObjSparkleH = 10,
  kGameObjFrameSize = 10,   // 200-207: the trophy alert's corners and edges
  kGameObjTrophySize = 20,  // 993-1012: trophy pictures
  kGameObjGlyphW = 5,       // glyphs of fonts 0 and 809
  kGameObjGlyphH = 8,
  kGameObjFloaterHeight = 9,  // picture 58
};

// The glyph order of the fixture's font manager: font F draws character i
// with blob F + i.
extern const char kGameObjGlyphOrder[];

class GameObjTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

 protected:
  // blobAt's answer where no picture shows.
  static constexpr UInt16 kNoBlob = 0xFFFF;

  void SetUp() override;
  void TearDown() override;

  // The frame delta the objects read, in hundredths.
  void setFrameDelta(UInt32 dt);
  // Nothing on screen needs drawing.
  void cleanScreen();
  bool isDirty(Int16 x, Int16 y, Int16 w, Int16 h) const;

  // Clears the frame to opaque black.
  void clearFrame();
  // Sends what was drawn to GL and reads the frame.
  void readFrame();
  // The blob whose picture shows, opaque, at (x, y) of the frame read last.
  UInt16 blobAt(int x, int y) const;
  // Something other than the black background shows at (x, y).
  bool drawnAt(int x, int y) const;

  // A string resource for the framework resource manager.
  void putString(UInt16 id, const char* text);

  CVXFApplication* m_app = nullptr;
  CVXFGraphics* m_graphics = nullptr;
  CVXFFontManager* m_fonts = nullptr;
  VXTestResourceSource* m_source = nullptr;  // owned by the core resource manager
  VXDisplayMetricsBase* m_display = nullptr;
  std::vector<UInt8> m_frame;  // rows from the top down
};
