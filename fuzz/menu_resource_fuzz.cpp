// Feeds arbitrary bytes as "vMNU" resources to the menu handler: the form's
// base menu, a sub-menu against a point, and every item id naming the same
// bytes again, then pens, keys, flag changes, fades and drawing over them.
// Every menu class reads its layout through the bounded reader, so nothing
// may read past the resource, whatever its kind byte and counts say.
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_blob.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_resource_manager.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_graphics.h"
#include "VXF/menus/vxf_menu_handler.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_resource_manager.h"

namespace {

// Every vMNU id answers with the input, so sub-menus open the same bytes.
class FuzzSource : public CVXResourceSource {
 public:
  std::vector<UInt8> m_menu;
  VXResource* getResource(UInt32 type, UInt16 id) override {
    if (id == 65535 || type != vxFourCC("vMNU")) return nullptr;
    VXResource* res = new VXResource();
    res->m_source = this;
    res->m_data = m_menu.empty() ? reinterpret_cast<const UInt8*>(this) : m_menu.data();
    res->m_size = UInt32(m_menu.size());
    res->m_type = type;
    res->m_id = id;
    return res;
  }
  VXStatus releaseResource(VXResource* handle) override {
    handle->detachFromSource();
    return 0;
  }
  VXStatus unlockResource(VXResource* handle) override { return releaseResource(handle); }
  VXStatus preloadResources(const VXResourceOverride*) override { return 0; }
  Int16 loadAll(UInt32, UInt32) override { return 0; }
  Int16 freeAll() override { return 0; }
};

struct World {
  World() {
    vxSetScreenMode(32, 1024, 768);
    gVXAppConfig.m_blobTableSize = 1800;
    gVXAppConfig.m_blobSetTableSize = 25;
    vxGraphicsInit();
    // A few sized blobs, so frames, fonts and switches have something to measure.
    for (UInt16 i = 0; i < 8; ++i) {
      blobs[i].m_valid = 1;
      blobs[i].m_width = Int16(4 + 7 * i);
      blobs[i].m_height = Int16(3 + 5 * i);
      blobs[i].m_globalId = Int16(i);
      vxEnterBlob(&blobs[i]);
    }
    gVXResourceManager = new VXResourceManager;
    source = new FuzzSource;
    gVXResourceManager->addSource(source);
    app.m_graphics = new CVXFGraphics(&app);
    app.m_graphics->initDirtyGrid();
    app.m_metrics = new CVXFMetrics(&app);
    app.m_fontManager = new CVXFFontManager(&app);
    app.m_resources = new CVXFResourceManager(&app);
    form = new CVXFForm(&app);
  }
  CVXFApplication app;
  CVXFForm* form;
  FuzzSource* source;
  VXBlob blobs[8];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  world.source->m_menu.assign(data, data + size);
  world.app.m_metrics->m_frameDelta = size > 0 ? data[size - 1] % 40 : 3;

  CVXFMenuHandler* handler = new CVXFMenuHandler(world.form);
  handler->loadMenu(1);
  handler->toggleBaseMenu();
  handler->openMenu(2, Int16(size * 13 % 1024), Int16(size * 7 % 768), UInt8(size % 16));
  handler->setFadeEnabled(UInt8(size & 1));

  const UInt16 keys[] = {vxKeyDown, vxKeyUp, vxKeyLeft, vxKeyRight, vxKeyEnter, 0xC2, 0xC3, vxKeyMenu};
  for (size_t i = 0; i < size && i < 64; ++i) {
    Int16 x = Int16((data[i] * 37 + i * 101) % 1100) - 40;
    Int16 y = Int16((data[i] * 53 + i * 67) % 840) - 40;
    switch (data[i] % 6) {
      case 0: handler->handlePen(vxPenDown, x, y); break;
      case 1: handler->handlePen(vxPenMove, x, y); break;
      case 2: handler->handlePen(vxPenUp, x, y); break;
      case 3: handler->handleKey(keys[data[i] % 8], 0, UInt8(i & 1)); break;
      case 4: handler->setActiveItemFlags(UInt16(data[i]), UInt16(data[i] << 8)); break;
      default: handler->removeClosedMenus(); break;
    }
    handler->drawFadingMenus();
  }
  handler->removeClosedMenus();
  handler->drawFadingMenus();
  delete handler;
  return 0;
}
