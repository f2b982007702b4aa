/*
 * Sets up a small application for form tests, together with the form resources it opens.
 * VXTestFormWorld creates the global resource manager, the application, its graphics and its UI;
 * putForm and putString fill the in-memory source, and open passes a VXTestForm to the form
 * handler. The event, input, update and drawing hooks of those forms append lines to one static
 * log, so a test can check the order of calls across several forms.
 */
#include "support/vxf_form_fixtures.h"

#include "VXF/gadgets/vxf_gadget_params.h"

#include <cstdio>
#include <cstring>

#include "KOR/vx_data_node.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_resource_manager.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_ui.h"
#include "support/vx_test_resource_source.h"

std::vector<UInt8> vxTestFormResource(const VXTestFormFields& fields) {
  // Written by the form's own writer, so the fixtures have the game's layout.
  VXFFormResource f{};
  std::memcpy(f.frameImages, fields.frameImages, sizeof f.frameImages);
  f.frameAlpha = fields.frameAlpha;
  std::memcpy(f.titleImages, fields.titleImages, sizeof f.titleImages);
  f.titleAlpha = fields.titleAlpha;
  f.titleFontId = fields.titleFontId;
  f.titleTextAlpha = fields.titleTextAlpha;
  f.titleStringId = fields.titleStringId;
  f.bodyAlpha = fields.bodyAlpha;
  f.bodyRed = fields.body[0];
  f.bodyGreen = fields.body[1];
  f.bodyBlue = fields.body[2];
  f.focusAlpha = fields.focusAlpha;
  f.focusRed = fields.focus[0];
  f.focusGreen = fields.focus[1];
  f.focusBlue = fields.focus[2];
  f.width = fields.width;
  f.height = fields.height;
  f.menuId = fields.menuId;
  f.flags = fields.flags;
  f.coreDataLength = UInt16(fields.coreData.size());
  // This and gadgetRecords below are borrowed pointers, so fields must outlive the write; the
  // returned bytes are a separate buffer.
  f.coreData = fields.coreData.data();
  f.paddingIndex = fields.paddingIndex;
  f.focusId = fields.focusId;
  // The count is taken as given, not worked out from the records, so a test must keep the two in
  // step.
  f.gadgetCount = fields.gadgetCount;
  f.gadgetRecords = fields.gadgetRecords.data();
  f.gadgetBytes = UInt32(fields.gadgetRecords.size());
  VXByteWriter w;
  vxfWriteFormResource(w, f);
  return w.take();
}

std::vector<std::string> VXTestForm::log;

VXTestForm::VXTestForm(const char* name) {
  setName(name);
  // A null or empty name is logged as "form", while setName gets the name as passed.
  tag = name && *name ? name : "form";
}

Int16 VXTestForm::onFormEvent(const VXFFormEvent* event) {
  log.push_back(tag + " event " + std::to_string(event->type));
  // The bytes are copied into the form, so a test can inspect them after the event is over.
  if (event->type == vxfFormLoaded) loadedData.assign(event->data, event->data + event->length);
  return vxfNotHandled;
}

Int16 VXTestForm::onKey(const VXFKeyEvent* event) {
  log.push_back(tag + " key " + std::to_string(event->key) + " nav " + std::to_string(event->navFlag));
  // Marks the form as closing while its key hook is still running; keyResult is returned either
  // way.
  if (closeOnKey) {
    invalidate();
    m_closing = 1;
  }
  return keyResult;
}

Int16 VXTestForm::onPen(const VXFPenEvent* event) {
  // With tag "a", a pen event of type 1 at (10, 20) logs "a pen 1 10 20".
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
  // Unlike the other hooks, which answer not handled by default, this one reports the control
  // event as handled.
  return vxfHandled;
}

Int16 VXTestForm::drawBackground() {
  log.push_back(tag + " drawBackground");
  return vxfNotHandled;
}

VXStatus VXTestForm::serialise(VXDataNode* node) { return node->exchangeU32("score", &score, 0, 0); }

VXTestFormWorld::VXTestFormWorld() {
  // The log is static and would otherwise still hold lines from forms used before this world.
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
  // Set by hand, because the application's own initialisation is not run here.
  app->m_running = 1;
}

VXTestFormWorld::~VXTestFormWorld() {
  // The application goes first, while the resource manager and layout table it was used with still
  // exist.
  delete app;
  vxfResetLayoutTable();
  gVXScreenBounds = VXRect{{0, 0}, {0, 0}};
  delete gVXResourceManager;
  gVXResourceManager = nullptr;
  // Cleared last, so lines logged during the teardown go too.
  VXTestForm::log.clear();
}

void VXTestFormWorld::putForm(UInt16 id, const VXTestFormFields& fields) {
  source->put(vxFourCC("vFRM"), id, vxTestFormResource(fields));
}

void VXTestFormWorld::putString(UInt16 id, const std::string& text) { source->putText(vxResTypeString, id, text); }

CVXFFormHandler* VXTestFormWorld::handler() const { return app->m_ui->formHandler(); }

VXStatus VXTestFormWorld::open(UInt16 id, VXTestForm* form) { return handler()->openForm(id, form, 0); }
