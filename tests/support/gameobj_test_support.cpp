/*
 * Sets up a real graphics stack for tests that draw game objects, with made-up pictures in place
 * of the game's art. Each picture is a solid block whose colour encodes its id, so a pixel read
 * back from the frame tells which picture was drawn there. A test clears the frame, draws, calls
 * readFrame() and then asks blobAt() or drawnAt(), which look at that copy and not at the live
 * screen.
 */
#include "support/gameobj_test_support.h"

#include <GLES/gl.h>

#include <cstring>
#include <string>

#include "KOR/vx_app_config.h"
#include "KOR/vx_blob_set.h"
#include "KOR/vx_display_metrics_base.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_resource.h"
#include "KOR/vx_resource_manager.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_resource_manager.h"
#include "VXF/vxf_scale_functions.h"
#include "game/app_layout_table.h"
#include "platform/vx_gl_context_surfaceless.h"
#include "support/vx_gl_test_support.h"
#include "support/vx_test_resource_source.h"

// Its 37 characters also set how many glyph pictures are made: ids 0 to 36, and a second set from
// 809 to 845.
const char kGameObjGlyphOrder[] = "0123456789!ABCDEFGHIJKLMNOPQRSTUVWXYZ";

namespace {

const UInt32 kSetType = vxFourCC("vBST");
const Int16 kSetId = 1;
// Each picture has a cell of the atlas to itself.
const UInt16 kAtlasSize = 512;
// 512 / 24 gives 21 cells in a row. The 297 pictures fill 15 rows, or 360 of the 512 pixels; a
// picture larger than a cell would take in its neighbour's colour.
const UInt16 kCell = 24;
// The same blue in each picture tells it from the black background when a pixel is decoded.
const UInt8 kIdBlue = 0xC0;

// One display profile that takes the whole test frame.
class GameObjDisplay : public VXDisplayMetricsBase {
 public:
  GameObjDisplay() { m_profile.id = 'T'; }
  const VXMetricsProfile* findMatchingProfile() override { return &m_profile; }
  Int16 fitScreenSize(const VXMetricsProfile*, Int32* width, Int32* height) override {
    *width = GameObjTest::kWidth;
    *height = GameObjTest::kHeight;
    return 1;
  }

 private:
  VXMetricsProfile m_profile;
};

// Red holds the low byte of the id and green the high byte in steps of 0x40. Id 623 is 0x26F,
// giving red 0x6F and green 0xA0. Ids must stay below 1024, as a high byte of 4 would overflow
// green into red.
VXTestRGBA colourOf(UInt16 id) {
  const UInt32 r = id & 0xFF;
  const UInt32 g = 0x20 + (UInt32(id) >> 8) * 0x40;
  return (r << 24) | (g << 16) | (UInt32(kIdBlue) << 8) | 0xFF;
}

// Both ends of the id range are included.
struct Picture {
  UInt16 first;
  UInt16 last;
  Int16 w;
  Int16 h;
};

std::vector<Picture> pictures() {
  const UInt16 glyphs = UInt16(std::strlen(kGameObjGlyphOrder));
  return {
      {0, UInt16(glyphs - 1), kGameObjGlyphW, kGameObjGlyphH},
      {58, 58, kGameObjGlyphW, kGameObjFloaterHeight},
      {200, 207, kGameObjFrameSize, kGameObjFrameSize},
      {450, 457, kGameObjSparkleW, kGameObjSparkleH},
      {623, 787, kGameObjTileW, kGameObjTileH},
      {788, 808, kGameObjBonusW, kGameObjBonusH},
      {809, UInt16(809 + glyphs - 1), kGameObjGlyphW, kGameObjGlyphH},
      {993, 1012, kGameObjTrophySize, kGameObjTrophySize},
  };
}

// The atlas with one solid cell per picture, and the pictures cut from it.
std::vector<UInt8> pictureSet() {
  std::vector<UInt8> atlas(size_t(kAtlasSize) * kAtlasSize * 4, 0);
  std::vector<VXBlobDesc> blobs;
  // Runs on across the ranges, so cells follow the order of the list and not the ids. Picture 200
  // is cell 38: column 17 of row 1, at x 408 and y 24.
  UInt32 cell = 0;
  const UInt32 perRow = kAtlasSize / kCell;
  for (const Picture& p : pictures()) {
    for (UInt32 id = p.first; id <= p.last; ++id, ++cell) {
      const UInt16 tx = UInt16((cell % perRow) * kCell);
      const UInt16 ty = UInt16((cell / perRow) * kCell);
      // The whole cell is filled even for a smaller picture, so a sample just past the picture's
      // edge still has its colour.
      for (UInt32 y = 0; y < kCell; ++y)
        for (UInt32 x = 0; x < kCell; ++x) vxTestSetPixel(atlas, kAtlasSize, tx + x, ty + y, colourOf(UInt16(id)));
      blobs.push_back(vxTestBlob(UInt16(id), UInt16(p.w), UInt16(p.h), tx, ty));
    }
  }
  return vxTestBlobSet(atlas, kAtlasSize, kAtlasSize, vxPixelRGBA8888, blobs);
}

}  // namespace

// The order matters: the context comes first, then the global resets, then the table sizes, which
// vxResetAppConfig() would otherwise undo, and only then the graphics start. The application's
// services follow.
void GameObjTest::SetUp() {
  ASSERT_EQ(vxGlSurfacelessOpen(kWidth, kHeight), 0) << "no surfaceless EGL context";
  vxResetGraphicsState();
  vxResetAppConfig();
  // The game's table sizes, so that every picture id has its entry.
  gVXAppConfig.m_blobTableSize = 1800;
  gVXAppConfig.m_blobSetTableSize = 25;
  gVXAppConfig.m_imageSlotCount = 10;
  vxResetPlatformState();
  vxfResetGlyphCache();
  vxSetScreenMode(32, kWidth, kHeight);
  delete gVXResourceManager;
  gVXResourceManager = new VXResourceManager;
  m_source = new VXTestResourceSource;
  gVXResourceManager->addSource(m_source);
  ASSERT_EQ(vxGraphicsInit(), 0);
  vxSetWindowSize(kWidth, kHeight);

  m_app = new CVXFApplication;
  m_app->m_scaleXMul = scaleMul26;
  m_app->m_scaleXDiv = scaleDiv26;
  m_app->m_scaleYMul = scaleMul20;
  m_app->m_scaleYDiv = scaleDiv20;
  vxfSetLayoutTable(appLayoutTable());
  m_app->m_metrics = new CVXFMetrics(m_app);
  m_app->m_resources = new CVXFResourceManager(m_app);
  m_display = new GameObjDisplay;
  m_graphics = new CVXFGraphics(m_app);
  m_app->m_graphics = m_graphics;
  ASSERT_EQ(m_graphics->init(m_display), 0);
  m_fonts = new CVXFFontManager(m_app);
  m_app->m_fontManager = m_fonts;
  ASSERT_EQ(m_fonts->init(kGameObjGlyphOrder), 0);

  // The set has to be in the source before vxLoadBlobSet() asks for it.
  m_source->put(kSetType, UInt16(kSetId), pictureSet());
  ASSERT_EQ(vxLoadBlobSet(kSetId, 0, 0), 0);
  // Time stands still until a test sets a delta of its own.
  setFrameDelta(0);
  clearFrame();
}

void GameObjTest::TearDown() {
  // The services go before the application, which would otherwise take them
  // down itself.
  delete m_fonts;
  delete m_graphics;
  delete m_app->m_metrics;
  delete m_app->m_resources;
  // Cleared so that the application's destructor does not delete the services a second time.
  m_app->m_fontManager = nullptr;
  m_app->m_graphics = nullptr;
  m_app->m_metrics = nullptr;
  m_app->m_resources = nullptr;
  delete m_app;
  // Goes after the graphics object, which was given this display at init. The GL context closes
  // last of all.
  delete m_display;
  vxfResetLayoutTable();
  vxfResetGlyphCache();
  vxResetGraphicsState();
  delete gVXResourceManager;
  gVXResourceManager = nullptr;
  vxResetPlatformState();
  vxGlSurfacelessClose();
}

void GameObjTest::setFrameDelta(UInt32 dt) { m_app->m_metrics->m_frameDelta = dt; }

void GameObjTest::cleanScreen() {
  m_graphics->clearDirtyGrid();
  // No form covers anything: every cell counts once it is marked.
  m_graphics->buildUncoveredMask();
}

bool GameObjTest::isDirty(Int16 x, Int16 y, Int16 w, Int16 h) const { return m_graphics->isRectDirty(x, y, w, h); }

void GameObjTest::clearFrame() {
  // Drawing still queued would otherwise land on the cleared frame.
  m_graphics->flush();
  // glClear obeys the colour mask, so alpha is opened for the clear to set it to 1 and then shut
  // again to keep later drawing from changing it.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

void GameObjTest::readFrame() {
  // Pushes out queued drawing first, since the pixels are read straight from the context.
  m_graphics->flush();
  m_frame.assign(size_t(kWidth) * kHeight * 4, 0);
  vxGlSurfacelessReadPixels(kWidth, kHeight, m_frame.data());
}

UInt16 GameObjTest::blobAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || m_frame.empty()) return kNoBlob;
  const UInt8* p = &m_frame[(size_t(y) * kWidth + size_t(x)) * 4];
  // Rejects the background and most blended colours, whose blue or green is off the pattern. A
  // green below 0x20 gives a negative remainder and fails too.
  if (p[2] != kIdBlue || (p[1] - 0x20) % 0x40 != 0) return kNoBlob;
  // Undoes colourOf(): red 0x6F and green 0xA0 give 0x6F | (2 << 8), which is 623.
  return UInt16(p[0] | (((p[1] - 0x20) / 0x40) << 8));
}

bool GameObjTest::drawnAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || m_frame.empty()) return false;
  const UInt8* p = &m_frame[(size_t(y) * kWidth + size_t(x)) * 4];
  // Any colour but black counts, so tinted or half-transparent drawing that blobAt() cannot name
  // is still found.
  return p[0] || p[1] || p[2];
}

void GameObjTest::putString(UInt16 id, const char* text) { m_source->putText(vxResTypePalmString, id, text); }
