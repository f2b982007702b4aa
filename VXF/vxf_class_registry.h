// The application's registry of classes that can be made by name: the
// gadget classes that form resources name, and the form classes that a
// saved form stack names. Entries are appended; the first entry with a name
// wins.
#pragma once

#include <vector>

#include "KOR/vx_types.h"

class CVXFObject;
class CVXFForm;

typedef CVXFObject* (*VXFClassCreator)();
typedef CVXFForm* (*VXFFormCreator)();

struct VXFGadgetTypeEntry {
  char code[12];  // a terminated object name of at most nine characters
  VXFClassCreator create;
  // Set for form classes only: a saved form stack may re-create these and
  // nothing else.
  VXFFormCreator createForm;
};

class VXFClassRegistry {
 public:
  // Names longer than nine characters are cut to nine, as object names are.
  void add(const char* name, VXFClassCreator create);
  void addForm(const char* name, VXFFormCreator create);
  // The first entry whose name equals name (at most ten characters
  // compared); null when none has it.
  const VXFGadgetTypeEntry* find(const char* name) const;
  // Makes a form of the class registered under name; null when the name is
  // unknown, names no form class, or the creator made nothing.
  CVXFForm* createForm(const char* name) const;
  void clear() { m_entries.clear(); }
  size_t size() const { return m_entries.size(); }

 private:
  void append(const char* name, VXFClassCreator create, VXFFormCreator createForm);
  std::vector<VXFGadgetTypeEntry> m_entries;
};
