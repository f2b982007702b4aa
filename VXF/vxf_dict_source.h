// Where a word dictionary's tables come from: a source answers whether it
// has a language (its marker resource exists) and lends out one word table
// at a time.
#pragma once

#include "VXF/vxf_object.h"

class CVXFDict;

class CVXFDictSource : public CVXFObject {
 public:
  explicit CVXFDictSource(CVXFDict* dict);
  ~CVXFDictSource() override;

  // Non-zero when the source holds the language's marker (tag, then tag
  // again, id 0).
  virtual UInt8 open(UInt32 tag) = 0;
  // The data of word table (type, id length) and its size in bytes, or null.
  // Each call lets go of the table of the previous one, so the pointer is
  // valid until the next call on the same source.
  virtual const UInt8* getTable(UInt32 type, UInt16 length, UInt32* size) = 0;

  void setTag(UInt32 tag) { m_tag = tag; }
  UInt32 tag() const { return m_tag; }
  CVXFDict* dict() const { return m_dict; }

  // The marker resource type of a language tag.
  static UInt32 markerType(UInt32 tag) { return tag | (tag >> 16); }

 protected:
  CVXFDict* m_dict;
  UInt32 m_tag = 0;
};
