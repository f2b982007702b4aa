/*
 * Draws the loading picture and a progress bar while the application starts. open borrows the
 * application's graphics and loads the image group, draw paints a whole frame from the current
 * progress, and close releases the group; draw does nothing before open or after close, because
 * m_graphics is null then.
 */
#include "game/screens/app_load_screen.h"

#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "game/app_layout_table.h"

namespace {
const char kSource[] = "app_load_screen";
const Int32 kLineNoApplication = 45;
const Int32 kLineNoGraphics = 46;
const UInt16 kNoDisplay = 0xFFFF;
const VXRGBColour kBlack = {0, 0, 0, 0};
}  // namespace

CAppLoadScreen::CAppLoadScreen(CVXFObject* parent) : CVXFLoadScreen(parent) {}

CAppLoadScreen::~CAppLoadScreen() = default;

VXStatus CAppLoadScreen::open() {
  CVXFApplication* app = application();
  if (!app) return reportFailure(kSource, kLineNoApplication, vxErrNoContext);
  if (!app->m_graphics) return reportFailure(kSource, kLineNoGraphics, vxErrNoContext);
  m_graphics = app->m_graphics;
  restartTimer();
  const VXStatus status = m_graphics->loadBlobSet(kImageGroup, 0, 0);
  if (status < 0) return status;
  m_graphics->markAllDirty();
  return vxErrNone;
}

VXStatus CAppLoadScreen::close() {
  if (m_graphics) m_graphics->releaseBlobSet(kImageGroup);
  m_graphics = nullptr;
  return vxErrNone;
}

VXStatus CAppLoadScreen::draw() {
  CVXFGraphics* g = m_graphics;
  // Having no display is not a failure: the frame is skipped and loading goes on.
  if (!g || g->getDisplayCode() == kNoDisplay) return vxErrNone;
  const Int16 screenWidth = vxfLayoutValue(appLayoutScreenWidth);
  g->fillRect(0, 0, screenWidth, vxfLayoutValue(appLayoutScreenHeight), 0, 255, kBlack);

  // A screen made while the application restarts shows its first page
  // steadily: the restart is over long before a page would have faded in.
  UInt16 page = kPageBlob;
  UInt8 alpha = 255;
  if (!m_stepsOnly) {
    UInt8 index = 0;
    getPageAndAlpha(&index, &alpha);
    // The pages are addressed by offset, so their pictures need consecutive ids from kPageBlob on.
    page = UInt16(kPageBlob + index);
  }
  g->drawBlob(page, Int16((g->getScreenWidth() - g->getBlobWidth(page)) / 2), vxfLayoutValue(appLayoutLoadPictureY), 0,
              alpha);

  const Int16 barX = Int16((screenWidth - g->getBlobWidth(kBarFullBlob)) / 2);
  const Int16 barY = vxfLayoutValue(appLayoutLoadBarY);
  g->drawBlob(kBarEmptyBlob, barX, barY, 0, 255);
  g->flush();
  // A bar 200 wide at 45 percent gives 90 pixels. The full bar is drawn at its whole size and the
  // clip cuts it there, so the picture is not squeezed.
  const Int32 filled = Int32(g->getBlobWidth(kBarFullBlob)) * Int32(getProgressPercent()) / 100;
  g->pushClipRect(barX, barY, Int16(filled), g->getBlobHeight(kBarFullBlob));
  g->drawBlob(kBarFullBlob, barX, barY, 0, 255);
  // Flushed before the clip is popped, so that the full bar is still drawn under the narrow clip.
  g->flush();
  g->popClipRect();
  g->resetClip();
  g->swapBuffers(0);
  return vxErrNone;
}
