#include "VXF/vxf_form_handler.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "KOR/vx_data_node.h"
#include "KOR/vx_language.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_form.h"

namespace {

const UInt16 kKeyVersion = 0;
const UInt16 kNoForm = 0xFFFF;
const Int32 kIndexTextSize = 16;

void childName(char (&buffer)[kIndexTextSize], Int32 index) { snprintf(buffer, sizeof buffer, "form-%d", int(index)); }

}  // namespace

CVXFFormHandler::CVXFFormHandler() : CVXFFormHandler(nullptr) {}

CVXFFormHandler::CVXFFormHandler(CVXFObject* parent) : CVXFObject(parent) {
  setKind(vxfKindFormHandler, this);
  m_startupLanguage = vxGetLanguage();
}

CVXFFormHandler::~CVXFFormHandler() {
  for (VXFFormNode* node = m_top; node; node = node->down) markClosing(node->form);
  while (m_top) removeNode(m_top);
}

void CVXFFormHandler::markClosing(CVXFForm* form) {
  form->invalidate();
  form->m_closing = 1;
}

bool CVXFFormHandler::isQuiet() const {
  const CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  return app && (app->isSuspended() || app->m_restartPending);
}

VXStatus CVXFFormHandler::openForm(UInt16 formId, CVXFForm* form, UInt32 userData) {
  VXFFormNode* node = form ? new (std::nothrow) VXFFormNode{form, nullptr, nullptr} : nullptr;
  if (!node) {
    delete form;
    return vxErrNoMemory;
  }
  form->setParent(this);
  const VXStatus status = form->load(formId, userData);
  if (status < 0) {
    delete form;
    delete node;
    return status;
  }
  node->down = m_top;
  if (m_top) {
    m_top->form->deactivate();
    m_top->up = node;
  } else {
    m_bottom = node;
  }
  m_top = node;
  form->activate();
  return vxErrNone;
}

void CVXFFormHandler::update() {
  VXFFormNode* node = m_top;
  while (node) {
    VXFFormNode* next = node->down;
    if (node->form->m_closing)
      removeNode(node);
    else
      node->form->update();
    node = next;
  }
}

void CVXFFormHandler::removeNode(VXFFormNode* node) {
  const bool quiet = isQuiet();
  CVXFForm* form = node->form;
  if (!quiet) form->deactivate();
  VXFFormEvent event = {vxfFormRemoved, 0, 0, nullptr};
  form->onFormEvent(&event);
  if (node == m_top) {
    m_top = node->down;
    if (!m_top) {
      m_bottom = nullptr;
    } else {
      m_top->up = nullptr;
      if (!quiet) m_top->form->activate();
    }
  } else {
    if (node->up) node->up->down = node->down;
    if (node->down)
      node->down->up = node->up;
    else
      m_bottom = node->up;
  }
  delete form;
  delete node;
}

void CVXFFormHandler::draw() {
  for (VXFFormNode* node = m_top; node; node = node->down) node->form->prepareDraw();
  for (VXFFormNode* node = m_bottom; node; node = node->up) node->form->draw();
}

Int16 CVXFFormHandler::handleKey(UInt16 key, UInt16 second, UInt8 navFlag) {
  return m_top ? m_top->form->handleKey(key, second, navFlag) : Int16(vxfNotHandled);
}

Int16 CVXFFormHandler::handlePen(UInt32 type, Int16 x, Int16 y, UInt32 finger) {
  return m_top ? m_top->form->handlePen(type, x, y, finger) : Int16(vxfNotHandled);
}

Int16 CVXFFormHandler::handleTextInput(const char* text) {
  return m_top ? m_top->form->handleTextInput(text) : Int16(vxfNotHandled);
}

Int16 CVXFFormHandler::signalTopForm() { return m_top ? m_top->form->onSignal() : Int16(vxfNotHandled); }

Int16 CVXFFormHandler::postCommand(UInt16 commandId) {
  if (m_top) {
    VXFCommandEvent event = {0, vxfCommandChosen, commandId};
    m_top->form->onCommand(&event);
  }
  return vxfHandled;
}

void CVXFFormHandler::setAllActive(UInt8 flag) {
  for (VXFFormNode* node = m_top; node; node = node->down) node->form->setActive(flag);
}

UInt16 CVXFFormHandler::getTopFormId() const { return m_top ? m_top->form->m_formId : kNoForm; }

VXFFormNode* CVXFFormHandler::findNode(UInt16 id) const {
  for (VXFFormNode* node = m_top; node; node = node->down) {
    if (node->form->m_formId == id) return node;
  }
  return nullptr;
}

CVXFForm* CVXFFormHandler::findForm(UInt16 id) const {
  VXFFormNode* node = findNode(id);
  return node ? node->form : nullptr;
}

CVXFForm* CVXFFormHandler::getFormAbove(UInt16 id) const {
  VXFFormNode* node = findNode(id);
  return node && node->up ? node->up->form : nullptr;
}

CVXFForm* CVXFFormHandler::getFormBelow(UInt16 id) const {
  VXFFormNode* node = findNode(id);
  return node && node->down ? node->down->form : nullptr;
}

CVXFForm* CVXFFormHandler::formAt(UInt32 index) const {
  VXFFormNode* node = m_bottom;
  for (; node && index > 0; --index) node = node->up;
  return node ? node->form : nullptr;
}

UInt32 CVXFFormHandler::formCount() const {
  UInt32 count = 0;
  for (VXFFormNode* node = m_bottom; node; node = node->up) ++count;
  return count;
}

void CVXFFormHandler::closeAllForms() {
  for (VXFFormNode* node = m_top; node; node = node->down) markClosing(node->form);
}

void CVXFFormHandler::closeFormsAbove(UInt16 id, UInt8 inclusive) {
  for (VXFFormNode* node = m_top; node; node = node->down) {
    if (node->form->m_formId == id) {
      if (inclusive) markClosing(node->form);
      return;
    }
    markClosing(node->form);
  }
}

void CVXFFormHandler::closeAllWithId(UInt16 id) {
  for (VXFFormNode* node = m_top; node; node = node->down) {
    if (node->form->m_formId == id) markClosing(node->form);
  }
}

void CVXFFormHandler::closeFirstWithId(UInt16 id) {
  VXFFormNode* node = findNode(id);
  if (node) markClosing(node->form);
}

void CVXFFormHandler::broadcast(UInt32 type) {
  VXFFormEvent event = {type, 0, 0, nullptr};
  for (VXFFormNode* node = m_bottom; node; node = node->up) node->form->onFormEvent(&event);
}

VXStatus CVXFFormHandler::broadcastBeforeSave() {
  broadcast(vxfFormBeforeSave);
  return vxErrNone;
}

VXStatus CVXFFormHandler::broadcastAfterSave() {
  broadcast(vxfFormAfterSave);
  return vxErrNone;
}

bool CVXFFormHandler::allPersistent() const {
  for (VXFFormNode* node = m_bottom; node; node = node->up) {
    if (!node->form->m_closing && !node->form->isPersistent()) return false;
  }
  return true;
}

VXStatus CVXFFormHandler::saveState(VXDataNode* node, UInt16 formId, UInt8 inclusive) {
  if (!node) return vxErrNone;
  VXFFormNode* mark = m_bottom;
  while (mark && mark->form->m_formId != formId) mark = mark->up;
  if (!mark) return vxErrNone;
  VXFFormNode* start = inclusive ? mark : mark->up;
  Int32 index = 0;
  for (VXFFormNode* n = start; n; n = n->up) {
    CVXFForm* form = n->form;
    if (form->m_closing || !form->isPersistent()) continue;
    char key[kIndexTextSize];
    childName(key, index++);
    std::unique_ptr<VXDataNode> child(node->openGroup(key, VXDataNode::kCreateAfresh));
    if (!child) continue;
    child->setDirection(VXDataNode::kWrite);
    UInt16 id = form->m_formId;
    child->exchangeU16("formId", &id, kNoForm, kKeyVersion);
    UInt8 nameField[CVXFObject::kNameSize];
    memcpy(nameField, form->name(), sizeof nameField);
    UInt8* nameData = nameField;
    UInt32 nameSize = sizeof nameField;
    child->exchangeBytes("formName", &nameData, &nameSize, 0, kKeyVersion, nullptr);
    char readable[CVXFObject::kNameSize];
    memcpy(readable, form->name(), sizeof readable);
    child->exchangeText("formNameReadable", readable, "", kKeyVersion);
    UInt16 language = m_startupLanguage;
    child->exchangeU16("startupLanguage", &language, 0, kKeyVersion);
    form->saveState(child.get());
  }
  // Children left from a longer stack saved earlier would come back at the
  // next restore as if they were part of this one.
  for (Int32 stale = index;; ++stale) {
    char key[kIndexTextSize];
    childName(key, stale);
    VXDataNode* child = node->openGroup(key, VXDataNode::kOpenExisting);
    if (!child) break;
    node->removeChild(child);
    delete child;
  }
  return vxErrNone;
}

VXStatus CVXFFormHandler::restoreState(VXDataNode* node) {
  if (!node) return vxErrNone;
  const CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  VXStatus result = vxErrNone;
  for (Int32 index = 0;; ++index) {
    char key[kIndexTextSize];
    childName(key, index);
    std::unique_ptr<VXDataNode> child(node->openGroup(key, VXDataNode::kOpenExisting));
    if (!child) break;
    child->setDirection(VXDataNode::kRead);
    UInt16 id = kNoForm;
    child->exchangeU16("formId", &id, kNoForm, kKeyVersion);
    char name[CVXFObject::kNameSize + 1] = {};
    UInt8* nameData = nullptr;
    UInt32 nameSize = 0;
    child->exchangeBytes("formName", &nameData, &nameSize, 0, kKeyVersion, nullptr);
    if (nameData) {
      // A stored block of any length gives at most the name field's bytes.
      memcpy(name, nameData, nameSize < CVXFObject::kNameSize ? nameSize : UInt32(CVXFObject::kNameSize));
      delete[] nameData;
    }
    UInt16 language = 0;
    child->exchangeU16("startupLanguage", &language, 0, kKeyVersion);

    // Only form classes are made from a saved stack: a gadget or any other
    // class named there is skipped.
    CVXFForm* form = app ? app->classRegistry().createForm(name) : nullptr;
    if (!form) {
      result = vxErrFailed;
      continue;
    }
    if (language != m_startupLanguage && !form->m_keepAcrossLanguages) {
      delete form;
      result = vxErrFailed;
      continue;
    }
    if (openForm(id, form, 0) < 0 || getTopFormId() != id) {
      result = vxErrFailed;
      continue;
    }
    VXFFormEvent before = {vxfFormBeforeRestore, 0, 0, nullptr};
    form->onFormEvent(&before);
    form->restoreState(child.get());
    VXFFormEvent after = {vxfFormAfterRestore, 0, 0, nullptr};
    form->onFormEvent(&after);
  }
  return result;
}
