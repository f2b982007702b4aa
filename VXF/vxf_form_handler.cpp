#include "VXF/vxf_form_handler.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "KOR/vx_data_node.h"
#include "KOR/vx_language.h"
#include "KOR/vx_settings_checksum.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_rsrc_database.h"
#include "VXF/vxf_state_stream.h"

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

// ---------------------------------------------------------------- the database form

namespace {

const char kSourceName[] = "vxf_form_handler";
const UInt32 kSavedStackType = vxFourCC("USER");
const UInt32 kSavedFormType = vxFourCC("Vfrm");
const UInt16 kRecordVersion = 4;
// Check value, record version, form id, name field, language.
const UInt32 kRecordHeaderSize = 20;
const UInt16 kUSEnglish = 0x409;
const UInt16 kUKEnglish = 0x809;

}  // namespace

VXStatus CVXFFormHandler::saveToDatabase(UInt32 creator, const char* name) {
  std::unique_ptr<CVXFRsrcDatabase> db(new (std::nothrow) CVXFRsrcDatabase());
  if (!db) return reportFailure(kSourceName, 333, vxErrNoMemory);
  // A stack saved before is replaced whole.
  if (db->open(name, creator, kSavedStackType, false, false) == vxErrNone) db->remove();
  VXStatus status = db->create(name, creator, kSavedStackType);
  if (status < 0) return status;
  status = db->open(name, creator, kSavedStackType, false, false);
  if (status < 0) return status;
  broadcast(vxfFormBeforeSave);
  UInt16 index = 0;
  for (VXFFormNode* node = m_bottom; node; node = node->up) {
    CVXFForm* form = node->form;
    if (form->m_closing || !form->isPersistent()) continue;
    const UInt16 id = index++;
    const UInt32 size = form->measureState() + kRecordHeaderSize;
    const UInt8 placeholder = 0;
    const UInt8* data = nullptr;
    if (db->addResource(kSavedFormType, id, 1, &placeholder) >= 0 &&
        db->resizeResource(kSavedFormType, id, size) >= 0) {
      data = db->getResource(kSavedFormType, id);
    }
    status = vxErrStreamShort;
    if (data) {
      VXFStateStream out = vxfMakeStateStream(kRecordVersion, vxfStreamWriteDatabase, const_cast<UInt8*>(data), size);
      out.m_database = db.get();
      UInt32 check = 0;
      UInt16 version = kRecordVersion;
      UInt16 formId = form->m_formId;
      char nameField[CVXFObject::kNameSize];
      memcpy(nameField, form->name(), sizeof nameField);
      UInt16 language = m_startupLanguage;
      status = out.fieldU32(&check, 1, 1);
      if (status == vxErrNone) status = out.fieldU16(&version, 1, 1);
      if (status == vxErrNone) status = out.fieldU16(&formId, 1, 1);
      if (status == vxErrNone) status = out.fieldString(CVXFObject::kNameSize, nameField, 1);
      if (status == vxErrNone) status = out.fieldU16(&language, 1, 1);
      if (status == vxErrNone) status = form->writeState(&out);
      if (status == vxErrNone) {
        status = db->putU32(const_cast<UInt8*>(data), 0, vxSettingsChecksum(data + 4, Int32(size - 4)));
      }
      // The core keeps no locks, so there is nothing to fail here.
      db->releaseResource(kSavedFormType, id);
    }
    if (status < 0) {
      db->remove();
      return vxErrStreamShort;
    }
  }
  db->close();
  broadcast(vxfFormAfterSave);
  return vxErrNone;
}

VXStatus CVXFFormHandler::loadFromDatabase(UInt32 creator, const char* name, UInt8 removeAfter,
                                           UInt16 keepFormId) {
  return loadDatabase(creator, name, removeAfter, keepFormId, false);
}

VXStatus CVXFFormHandler::loadFromDatabaseFallback(UInt32 creator, const char* name, UInt8 removeAfter,
                                                   UInt16 keepFormId) {
  return loadDatabase(creator, name, removeAfter, keepFormId, true);
}

bool CVXFFormHandler::loadRecord(VXFStateStream* in, const UInt8* data, UInt32 size, bool fallback) {
  if (size < kRecordHeaderSize) return false;
  CVXFDatabase* db = in->m_database;
  if (db->getU32(data, 0) != vxSettingsChecksum(data + 4, Int32(size - 4))) return false;
  in->m_position = 4;
  UInt16 version = 0;
  if (in->fieldU16(&version, 1, 1) < 0) return false;
  in->m_version = version;
  UInt16 formId = kNoForm;
  char formName[CVXFObject::kNameSize + 1] = {};
  UInt16 language = 0;
  if (in->fieldU16(&formId, 1, 1) < 0 || in->fieldString(CVXFObject::kNameSize, formName, 1) < 0 ||
      in->fieldU16(&language, 1, 1) < 0) {
    return false;
  }
  // Only form classes are made from a saved stack.
  const CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  CVXFForm* form = app ? app->classRegistry().createForm(formName) : nullptr;
  if (!form) return false;
  const bool sameLanguage = language == m_startupLanguage ||
                            (!fallback && language == kUSEnglish && m_startupLanguage == kUKEnglish);
  if (!sameLanguage && !form->m_keepAcrossLanguages) {
    delete form;
    return false;
  }
  if (openForm(formId, form, 0) < 0 || getTopFormId() != formId) return false;
  VXFFormEvent before = {vxfFormBeforeRestore, 0, 0, nullptr};
  form->onFormEvent(&before);
  const VXStatus status = fallback ? form->readStateFallback(in) : form->readState(in);
  if (status != vxErrNone) {
    // A form that did not read back whole is not left half restored.
    markClosing(form);
    removeNode(m_top);
    return false;
  }
  VXFFormEvent after = {vxfFormAfterRestore, 0, 0, nullptr};
  form->onFormEvent(&after);
  return true;
}

VXStatus CVXFFormHandler::loadDatabase(UInt32 creator, const char* name, UInt8 removeAfter, UInt16 keepFormId,
                                       bool fallback) {
  std::unique_ptr<CVXFRsrcDatabase> db(new (std::nothrow) CVXFRsrcDatabase());
  if (!db) return reportFailure(kSourceName, fallback ? 454 : 611, vxErrNoMemory);
  const VXStatus status = db->open(name, creator, kSavedStackType, false, false);
  if (status < 0) return status;
  for (UInt16 index = 0;; ++index) {
    const UInt8* data = db->getResource(kSavedFormType, index);
    const UInt32 size = data ? db->resourceSize(kSavedFormType, index) : 0;
    if (size == 0) break;
    VXFStateStream in = vxfMakeStateStream(kRecordVersion, vxfStreamReadDatabase, const_cast<UInt8*>(data), size);
    in.m_database = db.get();
    const bool loaded = loadRecord(&in, data, size, fallback);
    db->releaseResource(kSavedFormType, index);
    if (loaded) continue;
    if (keepFormId != kNoForm && findNode(keepFormId)) {
      for (VXFFormNode* node = m_bottom; node; node = node->up)
        if (node->form->m_formId != keepFormId) markClosing(node->form);
      update();
      if (removeAfter) db->remove();
      return 4;
    }
    db->close();
    for (VXFFormNode* node = m_bottom; node; node = node->up) markClosing(node->form);
    return -4;
  }
  if (removeAfter) {
    db->remove();
  } else {
    db->close();
  }
  return vxErrNone;
}
