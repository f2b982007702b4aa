/*
 * Draws one image over the screen and changes its alpha on updates in proportion to the time
 * passed. For modes other than 0, setup must run once the form has its place under the
 * application, because abandonToTitle searches the ancestors for it. A fade-out ends in closeSelf,
 * after which onUpdate does nothing; the other direction clears the statistics, opens the title
 * and saves.
 */
#include "game/screens/app_fade_form.h"

#include "VXF/vxf_application.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_metrics.h"
#include "game/app_application.h"
#include "game/app_layout_table.h"
#include "game/app_stats_block.h"
#include "game/app_user_form.h"
#include "game/screens/app_title_form.h"

CAppFadeForm::CAppFadeForm()
    : m_centreX(Int16(vxfLayoutValue(appLayoutScreenWidth) / 2)),
      m_centreY(Int16(vxfLayoutValue(appLayoutScreenHeight) / 2)) {
  m_alpha = 255;
}

void CAppFadeForm::setup(UInt8 mode, UInt16 imageId) {
  m_mode = mode;
  m_imageId = imageId;
  if (mode == kModeFadeIn) {
    // The picture covers the screen below and then gives way to it.
    m_alpha = 255;
    return;
  }
  m_alpha = 0;
  abandonToTitle();
}

void CAppFadeForm::abandonToTitle() {
  CAppApplication* app = static_cast<CAppApplication*>(findAncestor(vxfKindApplication));
  CAppUserForm* user = app ? app->userForm() : nullptr;
  CVXFFormHandler* handler = app ? app->formHandler() : nullptr;
  if (!user || !handler) return;
  // The abandoned game's level and game so far count for nothing; a type
  // without statistics (the tutorial) has nothing to clear.
  const Int32 type = user->m_gameType;
  // Both blocks are emptied before either save below, so the abandoned game's figures are gone by
  // the time the user is stored.
  if (AppStatsBlock* level = user->statsBlock(type, CAppUserForm::kLevelBlock)) *level = AppStatsBlock();
  if (AppStatsBlock* game = user->statsBlock(type, CAppUserForm::kGameBlock)) *game = AppStatsBlock();
  CAppTitleForm* title = CAppTitleForm::openFresh(handler);
  user->saveUser();
  if (title) title->resumeMenu();
  app->saveUser();
}

Int16 CAppFadeForm::onUpdate() {
  if (m_closing) return vxfHandled;
  CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  const Int32 d = app && app->m_metrics ? Int32(app->m_metrics->clampValue(0, 20)) : 0;
  const Int32 step = vxfLayoutValue(appLayoutFadeStep) * d;
  if (m_mode == kModeFadeIn) {
    // Testing before subtracting keeps the UInt8 from wrapping: alpha 30 less a step of 40 would
    // come out as 246, and the picture would flash back instead of ending.
    if (m_alpha <= step)
      closeSelf();
    else
      m_alpha = UInt8(m_alpha - step);
  } else if (m_alpha + step < 255) {
    m_alpha = UInt8(m_alpha + step);
  } else {
    abandonToTitle();
  }
  if (m_graphics) m_graphics->markAllDirty();
  if (app) app->m_fastFrameCount = 0;
  return vxfHandled;
}

Int16 CAppFadeForm::drawForeground() {
  if (!m_graphics) return vxfHandled;
  m_graphics->drawImageRotated(m_imageId, m_centreX, m_centreY, 0, m_alpha, 0);
  m_graphics->flush();
  return vxfHandled;
}

Int16 CAppFadeForm::onBack() { return vxfHandled; }

void CAppFadeForm::closeSelf() {
  invalidate();
  m_closing = 1;
}
