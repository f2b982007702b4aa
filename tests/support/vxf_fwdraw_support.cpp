/*
 * Builds and takes down the stack a pixel test draws through: graphics tables, application,
 * resource manager, display metrics and last the facade, whose pipe replaces the one left by the
 * base fixture. The facade is initialised from the metrics, so their profile is added first.
 * Teardown releases the services and clears the application's pointers to them before deleting it.
 * A separate helper packs solid blocks into one atlas row.
 */
#include "support/vxf_fwdraw_support.h"

#include "KOR/vx_app_config.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_power_of_two.h"
#include "KOR/vx_texture.h"
#include "VXF/vxf_font_manager.h"

void VXFDrawTest::SetUp() {
  VXGLTest::SetUp();
  // A fatal assertion in the base SetUp only returns from that function, so the failure has to be
  // asked for here.
  if (HasFatalFailure()) return;
  // The facade makes its own pipe; the frame is read through that one.
  delete m_pipe;
  m_pipe = nullptr;
  // The game's table sizes, so fonts can sit at blob ids in the hundreds.
  vxGraphicsShutdown();
  gVXAppConfig.m_blobTableSize = 1800;
  gVXAppConfig.m_blobSetTableSize = 25;
  gVXAppConfig.m_imageSlotCount = 10;
  ASSERT_EQ(vxGraphicsInit(), 0);
  vxSetWindowSize(kWidth, kHeight);
  vxfResetGlyphCache();
  m_app = new CVXFApplication;
  m_resources = new CVXFResourceManager(m_app);
  m_app->m_resources = m_resources;
  ASSERT_EQ(m_resources->init(), 0);
  m_metrics = new VXDisplayMetricsBase;
  m_metrics->addProfile(wholeFrameProfile());
  m_app->m_displayMetrics = m_metrics;
  m_graphics = new CVXFGraphics(m_app);
  m_app->m_graphics = m_graphics;
  ASSERT_EQ(m_graphics->init(m_metrics), 0);
  m_pipe = m_graphics->pipe();
  clearFrame();
}

void VXFDrawTest::TearDown() {
  if (m_graphics) m_graphics->releaseResources();
  // The facade owns this pipe, so the pointer is dropped before the base TearDown can see it.
  m_pipe = nullptr;
  delete m_graphics;
  if (m_resources) m_resources->unloadAll();
  delete m_resources;
  delete m_app->m_fontManager;
  delete m_metrics;
  // The application's destructor takes down the services it still holds;
  // these were taken down above.
  m_app->m_graphics = nullptr;
  m_app->m_resources = nullptr;
  m_app->m_fontManager = nullptr;
  m_app->m_displayMetrics = nullptr;
  delete m_app;
  vxfResetGlyphCache();
  VXGLTest::TearDown();
}

VXMetricsProfile VXFDrawTest::wholeFrameProfile() {
  VXMetricsProfile p;
  p.id = kProfileId;
  p.maxNativeWidth = 9999;
  p.maxNativeHeight = 9999;
  p.minLogicalWidth = p.maxLogicalWidth = kWidth;
  p.minLogicalHeight = p.maxLogicalHeight = kHeight;
  return p;
}

std::vector<UInt8> vxfFwdrawBlockSet(UInt16 firstId, const std::vector<UInt16>& widths, UInt16 h,
                                     VXTestRGBA colour) {
  // The atlas is as wide as the blocks together: widths 8 and 4 give 12, with blobs at x 0 and 8.
  UInt16 total = 0;
  for (UInt16 w : widths) total = UInt16(total + w);
  std::vector<VXBlobDesc> blobs;
  UInt16 x = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    blobs.push_back(vxTestBlob(UInt16(firstId + i), widths[i], h, x, 0));
    x = UInt16(x + widths[i]);
  }
  return vxTestBlobSet(vxTestSolid(total, h, colour), total, h, vxPixelRGBA8888, blobs);
}
