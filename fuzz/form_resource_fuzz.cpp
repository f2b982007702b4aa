// Feeds arbitrary bytes to the form code the way stored data reaches it: the
// first two bytes give the length of a vFRM resource, which is parsed and
// opened as a form of every core class; the rest is read as the settings
// text of a saved form stack and restored onto the stack of a small
// application whose registry holds one form class and one gadget class.
#include <tinyxml.h>

#include <cstring>
#include <string>
#include <vector>

#include "KOR/vx_data_node.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_resource.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_resource_source.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_ui.h"

namespace {

// Every vFRM id answers with the same bytes.
class FuzzSource : public CVXResourceSource {
 public:
  VXResource* getResource(UInt32 type, UInt16 id) override {
    if (type != vxFourCC("vFRM") || id == 0xFFFF) return nullptr;
    VXResource* res = new VXResource();
    res->m_source = this;
    res->m_data = bytes.empty() ? reinterpret_cast<const UInt8*>("") : bytes.data();
    res->m_size = UInt32(bytes.size());
    res->m_type = type;
    res->m_id = id;
    return res;
  }
  VXStatus releaseResource(VXResource* handle) override {
    handle->detachFromSource();
    return 0;
  }
  VXStatus unlockResource(VXResource* handle) override {
    handle->detachFromSource();
    return 0;
  }
  VXStatus preloadResources(const VXResourceOverride*) override { return 0; }
  Int16 loadAll(UInt32, UInt32) override { return 0; }
  Int16 freeAll() override { return 0; }

  std::vector<UInt8> bytes;
};

class FuzzForm : public CVXFForm {
 public:
  explicit FuzzForm(const char* name) { setName(name); }
  VXStatus serialise(VXDataNode* node) override { return node->exchangeU32("score", &score, 0, 0); }
  UInt32 score = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t formBytes = (size_t(data[0]) << 8) | data[1];
  if (formBytes > size - 2) formBytes = size - 2;

  vxCreateResourceManager();
  FuzzSource* source = new FuzzSource();
  source->bytes.assign(data + 2, data + 2 + formBytes);
  gVXResourceManager->addSource(source);
  gVXScreenBounds = VXRect{{0, 0}, {1024, 768}};

  VXFFormResource parsed;
  vxfParseFormResource(source->bytes.data(), UInt32(source->bytes.size()), &parsed);

  CVXFApplication* app = new CVXFApplication();
  app->m_graphics = new CVXFGraphics(app);
  app->m_graphics->initDirtyGrid();
  app->m_ui = new CVXFUI(app);
  app->m_ui->init();
  app->classRegistry().addForm("a", []() -> CVXFForm* { return new FuzzForm("a"); });
  app->classRegistry().add("gdtButton", []() -> CVXFObject* { return new CVXFObject(); });
  CVXFFormHandler* handler = app->m_ui->formHandler();

  // The resource as given, then with each core class forced by its flags.
  handler->openForm(1, new FuzzForm("a"), 0);
  if (source->bytes.size() >= 0x2d) {
    for (UInt8 flags : {UInt8(0x0F), UInt8(0x0B), UInt8(0x0C)}) {
      source->bytes[0x2c] = flags;
      handler->openForm(2, new FuzzForm("a"), 0);
    }
  }
  handler->handlePen(vxPenDown, 512, 10, 0);
  handler->handlePen(vxPenUp, 600, 20, 0);
  handler->handleKey(vxKeyBack, 0, 0);
  handler->update();
  app->draw();

  std::string text(reinterpret_cast<const char*>(data + 2 + formBytes), size - 2 - formBytes);
  TiXmlDocument document;
  document.Parse(text.c_str());
  if (TiXmlElement* root = document.RootElement()) {
    VXDataNode node(root, VXDataNode::kRead);
    handler->restoreState(&node);
    VXDataNode out(root, VXDataNode::kWrite);
    handler->saveState(&out, 1, 1);
  }

  delete app;
  vxfResetLayoutTable();
  gVXScreenBounds = VXRect{{0, 0}, {0, 0}};
  delete gVXResourceManager;
  gVXResourceManager = nullptr;
  return 0;
}
