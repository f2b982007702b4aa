/*
 * Keeps creators in a list under short names and looks them up in the order they were added, so a
 * repeated name is stored but not reached.
 */
#include "VXF/vxf_class_registry.h"

#include <cstring>

namespace {
const size_t kNameChars = 9;
const size_t kCompareChars = 10;
}  // namespace

void VXFClassRegistry::append(const char* name, VXFClassCreator create, VXFFormCreator createForm) {
  if (!name) return;
  VXFGadgetTypeEntry entry{};
  strncpy(entry.code, name, kNameChars);
  entry.code[kNameChars] = 0;
  entry.create = create;
  entry.createForm = createForm;
  m_entries.push_back(entry);
}

void VXFClassRegistry::add(const char* name, VXFClassCreator create) { append(name, create, nullptr); }

void VXFClassRegistry::addForm(const char* name, VXFFormCreator create) { append(name, nullptr, create); }

const VXFGadgetTypeEntry* VXFClassRegistry::find(const char* name) const {
  if (!name) return nullptr;
  for (const VXFGadgetTypeEntry& entry : m_entries) {
    // The tenth character compared is the terminator of a nine-character code, so a longer name
    // does not match its cut entry. The returned pointer holds until the next append or clear.
    if (strncmp(entry.code, name, kCompareChars) == 0) return &entry;
  }
  return nullptr;
}

CVXFForm* VXFClassRegistry::createForm(const char* name) const {
  const VXFGadgetTypeEntry* entry = find(name);
  if (!entry || !entry->createForm) return nullptr;
  return entry->createForm();
}
