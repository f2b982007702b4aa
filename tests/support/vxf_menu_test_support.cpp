/*
 * Serialises menu resources and runs the fixture that menus are opened in. SetUp resets the global
 * graphics, configuration and platform state, installs a new resource manager with an in-memory
 * source, then builds the application's services, a form handler and one open form with a menu
 * handler. TearDown deletes the form handler while the services still exist, and the blobs leave
 * the global table before they are freed.
 */
#include "support/vxf_menu_test_support.h"

#include "KOR/vx_app_config.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_platform.h"
#include "VXF/vxf_resource_manager.h"
#include "KOR/vx_resource_manager.h"
#include "VXF/vxf_metrics.h"

// Fields go out in a fixed order: 43 bytes up to and including the item count, then 10 bytes an
// item, so two items make 63 bytes.
std::vector<UInt8> VXTestMenuList::bytes() const {
  VXByteWriter w;
  w.u8(kind);
  w.u8(anchorBits);
  for (int i = 0; i < 3; ++i) {
    w.u8(alpha[i]);
    for (int c = 0; c < 3; ++c) w.u8(rgb[i][c]);
  }
  w.u16(fontId);
  w.u8(textAlpha);
  w.u16(disabledFontId);
  w.u8(disabledTextAlpha);
  for (UInt16 f : frame) w.u16(f);
  w.u8(frameAlpha);
  w.u16(arrows[0]);
  w.u16(arrows[1]);
  w.u16(UInt16(items.size()));
  for (const VXTestMenuItem& it : items) {
    w.u16(it.id);
    w.u16(it.stringId);
    w.u16(it.flags);
    w.u16(it.imageA);
    w.u16(it.imageB);
  }
  return w.data();
}

// Four leading bytes and two buttons of 11 bytes give 26 in all. Both buttons are written even
// when one is left at its undefined defaults.
std::vector<UInt8> vxTestQuickMenu(UInt8 anchorBits, UInt16 fontId, const VXTestQuickButton& b0,
                                   const VXTestQuickButton& b1) {
  VXByteWriter w;
  w.u8(0);
  w.u8(anchorBits);
  w.u16(fontId);
  for (const VXTestQuickButton* b : {&b0, &b1}) {
    w.u16(b->textId);
    w.u16(b->id);
    w.u8(b->flags);
    w.u16(b->pressedImage);
    w.u8(b->pressedAlpha);
    w.u16(b->image);
    w.u8(b->alpha);
  }
  return w.data();
}

void VXFMenuTest::SetUp() {
  vxResetGraphicsState();
  vxResetAppConfig();
  vxResetPlatformState();
  vxSetScreenMode(32, kScreenWidth, kScreenHeight);
  gVXAppConfig.m_blobTableSize = 1800;
  gVXAppConfig.m_blobSetTableSize = 25;
  ASSERT_EQ(vxGraphicsInit(), 0);
  // Any manager left in the global is destroyed, not saved, and TearDown leaves the global null.
  delete gVXResourceManager;
  gVXResourceManager = new VXResourceManager;
  m_source = new VXTestResourceSource;
  gVXResourceManager->addSource(m_source);

  m_app = new CVXFApplication();
  m_app->m_graphics = new CVXFGraphics(m_app);
  m_app->m_graphics->initDirtyGrid();
  m_app->m_metrics = new CVXFMetrics(m_app);
  m_app->m_fontManager = new CVXFFontManager(m_app);
  m_app->m_resources = new CVXFResourceManager(m_app);
  m_formHandler = new CVXFFormHandler(m_app);
  m_form = new VXTestMenuForm();
  // The form has to be open before it gets its menu handler, and from here the form handler
  // disposes of it.
  ASSERT_EQ(m_formHandler->openForm(kFormId, m_form, 0), 0);
  m_handler = new CVXFMenuHandler(m_form);
  m_form->m_menuHandler = m_handler;
}

void VXFMenuTest::TearDown() {
  delete m_formHandler;  // the form and its menus with it
  delete m_app->m_graphics;
  delete m_app->m_metrics;
  delete m_app->m_fontManager;
  delete m_app->m_resources;
  // Cleared so that the application's destructor does not meet services that are already deleted.
  m_app->m_graphics = nullptr;
  m_app->m_metrics = nullptr;
  m_app->m_fontManager = nullptr;
  m_app->m_resources = nullptr;
  delete m_app;
  for (auto& blob : m_blobs) vxRemoveBlob(blob.get());
  m_blobs.clear();
  vxResetGraphicsState();
  delete gVXResourceManager;
  gVXResourceManager = nullptr;
  vxResetPlatformState();
}

void VXFMenuTest::addBlob(UInt16 id, Int16 width, Int16 height) {
  std::unique_ptr<VXBlob> blob(new VXBlob());
  blob->m_valid = 1;
  blob->m_width = width;
  blob->m_height = height;
  blob->m_globalId = Int16(id);
  vxEnterBlob(blob.get());
  m_blobs.push_back(std::move(blob));
}

void VXFMenuTest::setFrameDelta(UInt32 hundredths) { m_app->m_metrics->m_frameDelta = hundredths; }
