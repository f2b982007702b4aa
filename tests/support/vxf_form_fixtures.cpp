#include "support/vxf_form_fixtures.h"

#include "VXF/gadgets/vxf_gadget_params.h"

#include <cstdio>

#include "KOR/vx_data_node.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_resource_manager.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_ui.h"
#include "support/vx_test_resource_source.h"

std::vector<UInt8> vxTestFormResource(const VXTestFormFields& fields) {
  VXByteWriter w;
  for (UInt16 id : fields.frameImages) w.u16(id);
  w.u8(fields.frameAlpha);
  for (UInt16 id : fields.titleImages) w.u16(id);
  w.u8(fields.titleAlpha);
  w.u16(fields.titleFontId);
  w.u8(fields.titleTextAlpha);
  w.u16(fields.titleStringId);
  w.u8(fields.bodyAlpha);
  for (UInt8 c : fields.body) w.u8(c);
  w.u8(fields.focusAlpha);
  for (UInt8 c : fields.focus) w.u8(c);
  w.u16(fields.width);
  w.u16(fields.height);
  w.u16(fields.menuId);
  w.u16(fields.flags);
  if (fields.flags & 1) {
    w.u16(UInt16(fields.coreData.size()));
    w.bytes(fields.coreData.data(), UInt32(fields.coreData.size()));
  }
  w.u16(fields.paddingIndex);
  w.u16(fields.focusId);
  w.u16(fields.gadgetCount);
  w.bytes(fields.gadgetRecords.data(), UInt32(fields.gadgetRecords.size()));
  return w.take();
}

std::vector<std::string> VXTestForm::log;

VXTestForm::VXTestForm(const char* name) {
  setName(name);
  tag = name && *name ? name : "form";
}

Int16 VXTestForm::onFormEvent(const VXFFormEvent* event) {
  log.push_back(tag + " event " + std::to_string(event->type));
  if (event->type == vxfFormLoaded) loadedData.assign(event->data, event->data + event->length);
  return vxfNotHandled;
}

Int16 VXTestForm::onKey(const VXFKeyEvent* event) {
  log.push_back(tag + " key " + std::to_string(event->key) + " nav " + std::to_string(event->navFlag));
  if (closeOnKey) {
    invalidate();
    m_closing = 1;
  }
  return keyResult;
}

Int16 VXTestForm::onPen(const VXFPenEvent* event) {
  log.push_back(tag + " pen " + std::to_string(event->type) + " " + std::to_string(event->x) + " " +
                std::to_string(event->y));
  return penResult;
}

Int16 VXTestForm::onPenPre(const VXFPenEvent* event) {
  log.push_back(tag + " penPre " + std::to_string(event->type) + " " + std::to_string(event->x) + " " +
                std::to_string(event->y));
  return penPreResult;
}

Int16 VXTestForm::onCommand(const VXFCommandEvent* event) {
  log.push_back(tag + " command " + std::to_string(event->menuId) + " " + std::to_string(event->type) + " " +
                std::to_string(event->commandId));
  return vxfNotHandled;
}

Int16 VXTestForm::onUpdate() {
  log.push_back(tag + " update");
  return vxfNotHandled;
}

Int16 VXTestForm::onControl(const VXFGadgetEvent* event) {
  log.push_back(tag + " control " + std::to_string(event->id) + " " + std::to_string(event->kind));
  return vxfHandled;
}

Int16 VXTestForm::drawBackground() {
  log.push_back(tag + " drawBackground");
  return vxfNotHandled;
}

VXStatus VXTestForm::serialise(VXDataNode* node) { return node->exchangeU32("score", &score, 0, 0); }

VXTestFormWorld::VXTestFormWorld() {
  VXTestForm::log.clear();
  vxCreateResourceManager();
  source = new VXTestResourceSource();
  gVXResourceManager->addSource(source);
  gVXScreenBounds = VXRect{{0, 0}, {1024, 768}};
  app = new CVXFApplication();
  app->m_graphics = new CVXFGraphics(app);
  // The dirty grid without a pipe: the visibility pass runs, nothing is drawn.
  app->m_graphics->initDirtyGrid();
  app->m_ui = new CVXFUI(app);
  app->m_ui->init();
  app->m_running = 1;
}

VXTestFormWorld::~VXTestFormWorld() {
  delete app;
  vxfResetLayoutTable();
  gVXScreenBounds = VXRect{{0, 0}, {0, 0}};
  delete gVXResourceManager;
  gVXResourceManager = nullptr;
  VXTestForm::log.clear();
}

void VXTestFormWorld::putForm(UInt16 id, const VXTestFormFields& fields) {
  source->put(vxFourCC("vFRM"), id, vxTestFormResource(fields));
}

void VXTestFormWorld::putString(UInt16 id, const std::string& text) { source->putText(vxResTypeString, id, text); }

CVXFFormHandler* VXTestFormWorld::handler() const { return app->m_ui->formHandler(); }

VXStatus VXTestFormWorld::open(UInt16 id, VXTestForm* form) { return handler()->openForm(id, form, 0); }
