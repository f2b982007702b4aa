// Pixel tests of the framework's drawing services: the surfaceless context of
// VXGLTest with an application that owns a framework resource manager and a
// graphics facade initialised on a 64 x 64 display profile; the facade's own
// pipe is the one the frame is read through.
#pragma once

#include <string>
#include <vector>

#include "KOR/vx_display_metrics_base.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_resource_manager.h"
#include "support/vx_gl_test_support.h"

class VXFDrawTest : public VXGLTest {
 protected:
  static constexpr Int16 kProfileId = 'F';

  void SetUp() override;
  void TearDown() override;

  // A profile that fits any native screen and holds the logical screen to
  // the test frame's size.
  static VXMetricsProfile wholeFrameProfile();

  CVXFApplication* m_app = nullptr;
  CVXFResourceManager* m_resources = nullptr;
  CVXFGraphics* m_graphics = nullptr;
  VXDisplayMetricsBase* m_metrics = nullptr;
};

// A blob set whose blobs are solid blocks of the given widths, all h high,
// with consecutive global ids from firstId, side by side in the atlas.
std::vector<UInt8> vxfFwdrawBlockSet(UInt16 firstId, const std::vector<UInt16>& widths, UInt16 h,
                                     VXTestRGBA colour);
