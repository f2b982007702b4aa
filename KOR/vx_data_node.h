// A handle on one element of the state archive. Every exchange either reads
// a named field (falling back to its default) or writes it (leaving it out
// when it equals the default), by the handle's direction, so one function
// saves and restores an object. Every field carries a version; a field
// stored under another version reads as its default.
#pragma once

#include <cstddef>
#include <string>

#include "KOR/vx_types.h"

class TiXmlElement;

class VXDataNode {
 public:
  enum : UInt32 { kRead = 0, kWrite = 1 };
  // Group opening modes.
  enum : Int32 { kOpenExisting = 0, kOpenOrCreate = 1, kCreateAfresh = 2 };
  // readValue and writeValue kinds: one byte, a 16-bit and a 32-bit value,
  // each unsigned and signed.
  enum : UInt32 { kKindU8 = 0, kKindI8 = 1, kKindU16 = 2, kKindI16 = 3, kKindU32 = 4, kKindI32 = 5 };

  explicit VXDataNode(TiXmlElement* element, UInt32 direction = kRead);
  ~VXDataNode() = default;

  UInt32 direction() const { return m_direction; }
  void setDirection(UInt32 direction) { m_direction = direction; }
  TiXmlElement* element() const { return m_element; }
  const char* name() const;

  VXDataNode* openGroup(const char* name, Int32 mode);
  VXDataNode* nextChild(UInt32 restart);
  VXStatus removeChild(VXDataNode* child);
  VXStatus rename(const char* name);
  VXStatus setChecked(UInt32 on);
  VXDataNode* findGroup(const char* name);

  VXStatus exchangeU8(const char* key, UInt8* value, UInt8 def, UInt16 version);
  VXStatus exchangeI8(const char* key, Int8* value, Int8 def, UInt16 version);
  VXStatus exchangeU16(const char* key, UInt16* value, UInt16 def, UInt16 version);
  VXStatus exchangeI16(const char* key, Int16* value, Int16 def, UInt16 version);
  VXStatus exchangeU32(const char* key, UInt32* value, UInt32 def, UInt16 version);
  VXStatus exchangeI32(const char* key, Int32* value, Int32 def, UInt16 version);
  VXStatus exchangeFloat(const char* key, float* value, float def, UInt16 version);
  VXStatus exchangeBool(const char* key, UInt8* value, UInt8 def, UInt16 version);
  // A text in a caller's buffer of capacity bytes; a stored text longer than
  // the buffer is cut, and the buffer is always terminated.
  VXStatus exchangeText(const char* key, char* buffer, UInt32 capacity, const char* def,
                        UInt16 version);
  template <size_t N>
  VXStatus exchangeText(const char* key, char (&buffer)[N], const char* def, UInt16 version) {
    return exchangeText(key, buffer, UInt32(N), def, version);
  }
  // A text in a new[] string, replaced (the old one deleted) on reading.
  VXStatus exchangeCString(const char* key, char** value, const char* def, UInt16 version);
  VXStatus exchangeString(const char* key, std::string* value, const char* def, UInt16 version);
  // A byte block of at most 65535 bytes; always written. Reading allocates a
  // new[] block for *data (the caller frees it) and sets *size. A larger block
  // is refused with vxErrFull and the stored one is kept.
  VXStatus exchangeBytes(const char* key, UInt8** data, UInt32* size, UInt32 defaultSize,
                         UInt16 version, const UInt8* defaultData);

  VXStatus writeValue(const char* key, UInt32 byteCount, UInt32 kind, const void* value,
                      UInt16 version);
  static VXStatus readValue(const TiXmlElement* element, UInt32 byteCount, UInt32 kind,
                            void* value);

  // A new[] copy of the element's name.
  char* copyName() const;
  // A new[] text of two lower-case hexadecimal digits per byte.
  static char* bytesToHex(const UInt8* data, UInt32 size);

  // The check value of a checked group: CRC-32 over the names, attribute
  // values (except "scval") and texts below it, in document order. Computing
  // it removes the "dty" marks of the group and of everything below it.
  static UInt32 checkValue(TiXmlElement* group);

 private:
  TiXmlElement* findField(const char* key) const;
  void removeElement(TiXmlElement* e);
  bool versionMatches(const TiXmlElement* field, UInt16 version) const;
  template <typename T>
  VXStatus exchangeNumber(const char* key, T* value, T def, UInt16 version, UInt32 kind);
  VXStatus exchangeTextValue(const char* key, std::string* text, bool* isNull, const char* def,
                             UInt16 version);

  TiXmlElement* m_element;
  TiXmlElement* m_cursor = nullptr;
  UInt32 m_direction;
};

// A storage key as a legal element name: every byte outside [A-Za-z0-9_.-]
// becomes "_" and two lower-case hexadecimal digits. Different keys can map to
// one name ("a b" and "a_20b"), so callers check collisions on the result.
std::string vxStorageKeyToElementName(const char* key);
