/*
 * Maps typed values to child elements of a TinyXML element and back. Numbers become big-endian
 * hexadecimal digits in a "value" attribute, flags "1" or "0" there, texts and byte blocks a text
 * child, and a "ver" attribute beside them decides on reading whether the stored form counts. On
 * writing, the exchanges other than exchangeBytes drop a field that equals its default, since a
 * missing field reads as the default. A handle does not own its element, so the tree must outlive
 * it, and children are removed through removeElement to keep the handle's m_cursor valid.
 */
#include "KOR/vx_data_node.h"

#include <tinyxml.h>
#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "KOR/vx_text.h"

namespace {

const char kHexDigits[] = "0123456789abcdef";
constexpr UInt32 kMaxBlockSize = 0xFFFF;

// Any character other than a hexadecimal digit counts as 0.
UInt8 hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return UInt8(c - '0');
  if (c >= 'a' && c <= 'f') return UInt8(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return UInt8(c - 'A' + 10);
  return 0;
}

// Two digits into one byte; a text that ends early gives 0 for the rest.
UInt8 hexPairValue(const char*& p) {
  // p is the caller's own pointer, so repeated calls walk the text pair by pair. It stays on the
  // terminating zero once there: "7" gives 0x70, and further calls give 0.
  UInt8 hi = *p ? hexDigitValue(*p++) : 0;
  UInt8 lo = *p ? hexDigitValue(*p++) : 0;
  return UInt8(hi << 4 | lo);
}

// The mark is what findGroup looks for, and checkValue takes it away again.
void markDirty(TiXmlElement* e) { e->SetAttribute("dty", "1"); }

// Clears the element itself as well as everything under it.
void clearDirtyBelow(TiXmlElement* e) {
  e->RemoveAttribute("dty");
  for (TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) clearDirtyBelow(c);
}

uLong crcText(uLong crc, const char* text) {
  // The terminating zero is summed too, so that "ab" followed by "c" differs from "a" followed by
  // "bc". A null text leaves the sum unchanged.
  return text ? crc32(crc, reinterpret_cast<const Bytef*>(text), uInt(std::strlen(text)) + 1) : crc;
}

// Takes in the attribute values of e but not its own name; names are added by the parent's loop.
// The group at the top can therefore be renamed without changing its check value. Other node
// types, such as XML comments, are passed over.
uLong crcContents(uLong crc, const TiXmlElement* e) {
  for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
    if (std::strcmp(a->Name(), "scval") != 0) crc = crcText(crc, a->Value());
  }
  for (const TiXmlNode* n = e->FirstChild(); n; n = n->NextSibling()) {
    if (const TiXmlElement* c = n->ToElement()) {
      crc = crcText(crc, c->Value());
      crc = crcContents(crc, c);
    } else if (const TiXmlText* t = n->ToText()) {
      crc = crcText(crc, t->Value());
    }
  }
  return crc;
}

bool parseVersion(const char* text, long& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not reset it, so an old error would otherwise reject a
  // good number. Trailing characters also fail: "3" is accepted, "3x" is not.
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno || *end) return false;
  out = v;
  return true;
}

}  // namespace

VXDataNode::VXDataNode(TiXmlElement* element, UInt32 direction)
    : m_element(element), m_direction(direction) {}

const char* VXDataNode::name() const { return m_element ? m_element->Value() : ""; }

// Returns a new handle that the caller deletes, or null. The handle starts in the kRead direction
// whatever this one has, so a caller that wants to save must call setDirection on it first.
// Handles opened earlier on a group that is removed here must not be used again.
VXDataNode* VXDataNode::openGroup(const char* name, Int32 mode) {
  if (!m_element || !name || mode < kOpenExisting || mode > kCreateAfresh) return nullptr;
  TiXmlElement* found = m_element->FirstChildElement(name);
  // Only the last of several same-named groups is kept.
  while (found) {
    TiXmlElement* next = found->NextSiblingElement(name);
    if (!next) break;
    removeElement(found);
    found = next;
  }
  if (found && mode == kCreateAfresh) {
    removeElement(found);
    found = nullptr;
  }
  if (!found) {
    if (mode == kOpenExisting) return nullptr;
    found = m_element->LinkEndChild(new TiXmlElement(name))->ToElement();
  }
  // Opening an existing group marks it too, which makes it visible to findGroup.
  markDirty(found);
  return new (std::nothrow) VXDataNode(found);
}

// Each call returns a new handle for the caller to delete. After the last child m_cursor is null,
// so the call following the null result begins again at the first child even without restart.
VXDataNode* VXDataNode::nextChild(UInt32 restart) {
  if (!m_element) return nullptr;
  m_cursor = (restart || !m_cursor) ? m_element->FirstChildElement() : m_cursor->NextSiblingElement();
  return m_cursor ? new (std::nothrow) VXDataNode(m_cursor) : nullptr;
}

void VXDataNode::removeElement(TiXmlElement* e) {
  if (m_cursor == e) {
    // The walk goes on from where the removed element stood.
    TiXmlNode* prev = e->PreviousSibling();
    while (prev && !prev->ToElement()) prev = prev->PreviousSibling();
    // With A, B and C and the cursor on B, removing B puts it on A and nextChild then gives C.
    // Removing A while the cursor is there leaves null, and nextChild starts with the new first
    // child, B.
    m_cursor = prev ? prev->ToElement() : nullptr;
  }
  m_element->RemoveChild(e);
}

VXStatus VXDataNode::removeChild(VXDataNode* child) {
  if (!m_element || !child || !child->m_element) return vxErrNone;
  TiXmlElement* e = child->m_element;
  // Only a direct child is removed; for any other handle the call does nothing and still reports
  // success.
  if (e->Parent() != m_element) return vxErrNone;
  removeElement(e);
  // RemoveChild has deleted the element, so the handle is emptied. Its methods test m_element and
  // do nothing from then on.
  child->m_element = nullptr;
  child->m_cursor = nullptr;
  return vxErrNone;
}

VXStatus VXDataNode::rename(const char* name) {
  if (m_element && name) m_element->SetValue(name);
  return vxErrNone;
}

VXStatus VXDataNode::setChecked(UInt32 on) {
  if (m_element) m_element->SetAttribute("sc", on ? "1" : "0");
  return vxErrNone;
}

namespace {

// Searches depth first in document order, so a match deep inside an earlier child wins over a
// later direct child. The search also descends through unmarked elements.
TiXmlElement* findMarked(TiXmlElement* e, const char* name) {
  for (TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
    const char* dty = c->Attribute("dty");
    if (std::strcmp(c->Value(), name) == 0 && dty && std::strcmp(dty, "1") == 0) return c;
    if (TiXmlElement* below = findMarked(c, name)) return below;
  }
  return nullptr;
}

}  // namespace

VXDataNode* VXDataNode::findGroup(const char* name) {
  if (!m_element || !name) return nullptr;
  TiXmlElement* found = findMarked(m_element, name);
  return found ? new (std::nothrow) VXDataNode(found) : nullptr;
}

TiXmlElement* VXDataNode::findField(const char* key) const {
  return m_element && key ? m_element->FirstChildElement(key) : nullptr;
}

// A missing field, or a "ver" that is absent or not a plain decimal number, counts as a mismatch,
// so callers may use field without a null test once this returns true.
bool VXDataNode::versionMatches(const TiXmlElement* field, UInt16 version) const {
  long stored = 0;
  return field && parseVersion(field->Attribute("ver"), stored) && stored == long(version);
}

VXStatus VXDataNode::readValue(const TiXmlElement* element, UInt32 byteCount, UInt32 kind,
                               void* value) {
  const char* text = element ? element->Attribute("value") : nullptr;
  if (!text) text = "";
  UInt32 v = 0;
  // The first pair is the most significant byte: "01f4" with byteCount 2 gives 0x01, then 0x01f4,
  // which is 500. A missing attribute gives 0.
  for (UInt32 i = 0; i < byteCount && i < 4; ++i) v = (v << 8) | hexPairValue(text);
  // kind sets how many bytes are stored through value, so it must fit the caller's variable.
  // Signed kinds share the unsigned case because the bit pattern is the same.
  switch (kind) {
    case kKindU8:
    case kKindI8:
      *static_cast<UInt8*>(value) = UInt8(v);
      break;
    case kKindU16:
    case kKindI16:
      *static_cast<UInt16*>(value) = UInt16(v);
      break;
    default:
      *static_cast<UInt32*>(value) = v;
      break;
  }
  return vxErrNone;
}

// Creates or overwrites the field without comparing it to a default. It also ignores the handle's
// direction, which the exchange methods test before they come here.
VXStatus VXDataNode::writeValue(const char* key, UInt32 byteCount, UInt32 kind, const void* value,
                                UInt16 version) {
  if (!m_element || !key) return vxErrNone;
  UInt32 v;
  switch (kind) {
    case kKindU8:
    case kKindI8:
      v = *static_cast<const UInt8*>(value);
      break;
    case kKindU16:
    case kKindI16:
      v = *static_cast<const UInt16*>(value);
      break;
    default:
      v = *static_cast<const UInt32*>(value);
      break;
  }
  // Four bytes give 8 digits and the zero, exactly the size of hex.
  if (byteCount > 4) byteCount = 4;
  char hex[9];
  for (UInt32 i = 0; i < byteCount; ++i) {
    // Picks the bytes from the top down: an Int16 of -2 is read as 0xFFFE and written as "fffe".
    UInt8 b = UInt8(v >> (8 * (byteCount - 1 - i)));
    hex[2 * i] = kHexDigits[b >> 4];
    hex[2 * i + 1] = kHexDigits[b & 15];
  }
  hex[2 * byteCount] = 0;
  TiXmlElement* field = findField(key);
  if (!field) field = m_element->LinkEndChild(new TiXmlElement(key))->ToElement();
  field->SetAttribute("value", hex);
  field->SetAttribute("ver", version);
  return vxErrNone;
}

// The common body of the integer exchanges. sizeof(T) sets the number of digits and kind the
// access width, so the two must agree.
template <typename T>
VXStatus VXDataNode::exchangeNumber(const char* key, T* value, T def, UInt16 version, UInt32 kind) {
  if (m_direction == kRead) {
    TiXmlElement* field = findField(key);
    if (versionMatches(field, version)) {
      readValue(field, sizeof(T), kind, value);
    } else {
      *value = def;
    }
    return vxErrNone;
  }
  if (*value == def) {
    // An older stored value has to go, or the next read would return it instead of the default.
    if (TiXmlElement* field = findField(key)) removeElement(field);
    return vxErrNone;
  }
  return writeValue(key, sizeof(T), kind, value, version);
}

VXStatus VXDataNode::exchangeU8(const char* key, UInt8* value, UInt8 def, UInt16 version) {
  return exchangeNumber(key, value, def, version, kKindU8);
}
VXStatus VXDataNode::exchangeI8(const char* key, Int8* value, Int8 def, UInt16 version) {
  return exchangeNumber(key, value, def, version, kKindI8);
}
VXStatus VXDataNode::exchangeU16(const char* key, UInt16* value, UInt16 def, UInt16 version) {
  return exchangeNumber(key, value, def, version, kKindU16);
}
VXStatus VXDataNode::exchangeI16(const char* key, Int16* value, Int16 def, UInt16 version) {
  return exchangeNumber(key, value, def, version, kKindI16);
}
VXStatus VXDataNode::exchangeU32(const char* key, UInt32* value, UInt32 def, UInt16 version) {
  return exchangeNumber(key, value, def, version, kKindU32);
}
VXStatus VXDataNode::exchangeI32(const char* key, Int32* value, Int32 def, UInt16 version) {
  return exchangeNumber(key, value, def, version, kKindI32);
}

VXStatus VXDataNode::exchangeFloat(const char* key, float* value, float def, UInt16 version) {
  // Stored as the float's bit pattern, compared as a float.
  if (m_direction == kRead) {
    TiXmlElement* field = findField(key);
    if (versionMatches(field, version)) {
      UInt32 bits = 0;
      readValue(field, 4, kKindU32, &bits);
      std::memcpy(value, &bits, 4);
    } else {
      *value = def;
    }
    return vxErrNone;
  }
  // Because floats are compared, -0.0 equals a default of 0.0 and is left out, while a NaN equals
  // nothing and is stored each time. As an example of the stored form, 1.0 is written as
  // "3f800000".
  if (*value == def) {
    if (TiXmlElement* field = findField(key)) removeElement(field);
    return vxErrNone;
  }
  UInt32 bits;
  std::memcpy(&bits, value, 4);
  return writeValue(key, 4, kKindU32, &bits, version);
}

VXStatus VXDataNode::exchangeBool(const char* key, UInt8* value, UInt8 def, UInt16 version) {
  if (m_direction == kRead) {
    TiXmlElement* field = findField(key);
    if (versionMatches(field, version)) {
      const char* text = field->Attribute("value");
      *value = text && std::strcmp(text, "1") == 0;
    } else {
      *value = def;
    }
    return vxErrNone;
  }
  if (!m_element || !key) return vxErrNone;
  // Both sides are reduced to true or false first, so a value of 2 with a default of 1 counts as
  // unchanged. Reading a stored flag gives exactly 0 or 1.
  if ((*value != 0) == (def != 0)) {
    if (TiXmlElement* field = findField(key)) removeElement(field);
    return vxErrNone;
  }
  TiXmlElement* field = findField(key);
  if (!field) field = m_element->LinkEndChild(new TiXmlElement(key))->ToElement();
  field->SetAttribute("value", *value ? "1" : "0");
  field->SetAttribute("ver", version);
  return vxErrNone;
}

// The shared body of the text exchanges. Texts are UTF-8 in memory as in
// the file, so they are stored and read back byte for byte. Reading: *text
// gets the stored text, or the default; *isNull tells a missing text (no text
// child, or a null default) from an empty one. Writing: *text, or null when
// *isNull, is compared with the default and stored.
VXStatus VXDataNode::exchangeTextValue(const char* key, std::string* text, bool* isNull,
                                       const char* def, UInt16 version) {
  if (m_direction == kRead) {
    TiXmlElement* field = findField(key);
    if (versionMatches(field, version)) {
      const char* stored = field->GetText();
      *isNull = stored == nullptr;
      *text = stored ? stored : "";
    } else {
      *isNull = def == nullptr;
      *text = def ? def : "";
    }
    return vxErrNone;
  }
  if (!m_element || !key) return vxErrNone;
  // A null text matches only a null default. An empty text with a null default is a difference and
  // is stored.
  bool same = (*isNull && !def) || (!*isNull && def && *text == def);
  if (same) {
    if (TiXmlElement* field = findField(key)) removeElement(field);
    return vxErrNone;
  }
  TiXmlElement* field = findField(key);
  if (!field) field = m_element->LinkEndChild(new TiXmlElement(key))->ToElement();
  // Removes the old text child, since GetText looks at the first child and would keep returning
  // the old text. The attributes stay.
  field->Clear();
  field->LinkEndChild(new TiXmlText(*text));
  field->SetAttribute("ver", version);
  return vxErrNone;
}

VXStatus VXDataNode::exchangeText(const char* key, char* buffer, UInt32 capacity, const char* def,
                                  UInt16 version) {
  if (!buffer || capacity == 0) return vxErrFailed;
  std::string text;
  bool isNull = false;
  if (m_direction == kRead) {
    exchangeTextValue(key, &text, &isNull, def, version);
    // A text longer than the buffer is cut before the character that would
    // not fit whole.
    size_t n = text.size();
    // With capacity 4, the four bytes of "abé" do not fit beside the zero. Index 3 falls inside
    // the "é", so the cut is made at 2 and "ab" remains.
    if (n > capacity - 1) n = vxUtf8CharStart(text.c_str(), capacity - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return vxErrNone;
  }
  // The length is bounded by capacity, so a buffer filled without a terminating zero is not read
  // past its end. isNull stays false, as a buffer cannot express a null text.
  text.assign(buffer, strnlen(buffer, capacity));
  return exchangeTextValue(key, &text, &isNull, def, version);
}

VXStatus VXDataNode::exchangeCString(const char* key, char** value, const char* def,
                                     UInt16 version) {
  std::string text;
  // The pointer is examined in both directions and deleted on reading, so it must be null or a
  // new[] string before the call.
  bool isNull = *value == nullptr;
  if (m_direction == kRead) {
    exchangeTextValue(key, &text, &isNull, def, version);
    char* copy = nullptr;
    if (!isNull) {
      copy = new (std::nothrow) char[text.size() + 1];
      // The old string is still in place here, so a failed allocation leaves *value usable.
      if (!copy) return vxErrFull;
      std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    delete[] *value;
    *value = copy;
    return vxErrNone;
  }
  if (*value) text = *value;
  return exchangeTextValue(key, &text, &isNull, def, version);
}

VXStatus VXDataNode::exchangeString(const char* key, std::string* value, const char* def,
                                    UInt16 version) {
  bool isNull = false;
  // isNull is dropped, so a null default and a missing text both read as an empty string.
  if (m_direction == kRead) return exchangeTextValue(key, value, &isNull, def, version);
  std::string text = *value;
  return exchangeTextValue(key, &text, &isNull, def, version);
}

VXStatus VXDataNode::exchangeBytes(const char* key, UInt8** data, UInt32* size, UInt32 defaultSize,
                                   UInt16 version, const UInt8* defaultData) {
  if (m_direction == kRead) {
    TiXmlElement* field = findField(key);
    if (!versionMatches(field, version)) {
      // With no usable default, *data and *size keep what the caller put there, so they must be
      // set before the call. On reading, an earlier block is not freed, unlike in exchangeCString.
      if (defaultSize != 0 && defaultData) {
        UInt8* copy = new (std::nothrow) UInt8[defaultSize];
        if (!copy) return vxErrFull;
        std::memcpy(copy, defaultData, defaultSize);
        *data = copy;
        *size = defaultSize;
      }
      return vxErrNone;
    }
    const char* text = field->GetText();
    if (!text) {
      *data = nullptr;
      *size = 0;
      return vxErrNone;
    }
    // Two digits make a byte and an odd last digit is dropped: five digits give 2 bytes.
    size_t count = std::strlen(text) / 2;
    if (count > kMaxBlockSize) count = kMaxBlockSize;
    // A text of one digit gives a count of 0, yet still a block that is not null; only a missing
    // text gives null.
    UInt8* block = new (std::nothrow) UInt8[count ? count : 1];
    if (!block) return vxErrFull;
    for (size_t i = 0; i < count; ++i) block[i] = hexPairValue(text);
    *data = block;
    *size = UInt32(count);
    return vxErrNone;
  }
  if (!m_element || !key) return vxErrNone;
  // The stored form holds at most 65535 bytes; cutting a larger block would
  // lose its end without a word.
  if (*size > kMaxBlockSize) return vxErrFull;
  // The conversion comes before the field is touched, so a failed allocation leaves the stored
  // block as it was.
  char* hex = bytesToHex(*data, *size);
  if (!hex) return vxErrFull;
  TiXmlElement* field = findField(key);
  if (!field) field = m_element->LinkEndChild(new TiXmlElement(key))->ToElement();
  field->Clear();
  field->LinkEndChild(new TiXmlText(hex));
  field->SetAttribute("ver", version);
  // TiXmlText keeps its own copy of the text, so the buffer can be freed.
  delete[] hex;
  return vxErrNone;
}

// A handle without an element gives an empty string; null means that the allocation failed.
char* VXDataNode::copyName() const {
  const char* n = name();
  char* copy = new (std::nothrow) char[std::strlen(n) + 1];
  if (copy) std::strcpy(copy, n);
  return copy;
}

// The caller frees the result with delete[]. A size of 0 gives an empty text without reading data,
// and null means that the allocation failed.
char* VXDataNode::bytesToHex(const UInt8* data, UInt32 size) {
  char* hex = new (std::nothrow) char[size_t(size) * 2 + 1];
  if (!hex) return nullptr;
  for (UInt32 i = 0; i < size; ++i) {
    hex[2 * i] = kHexDigits[data[i] >> 4];
    hex[2 * i + 1] = kHexDigits[data[i] & 15];
  }
  hex[size_t(size) * 2] = 0;
  return hex;
}

UInt32 VXDataNode::checkValue(TiXmlElement* group) {
  if (!group) return 0;
  // The marks are attributes whose values would enter the sum, so they go first. Otherwise the
  // result would depend on which groups had been opened.
  clearDirtyBelow(group);
  return UInt32(crcContents(crc32(0, nullptr, 0), group));
}

std::string vxStorageKeyToElementName(const char* key) {
  std::string out;
  // Bytes are taken as unsigned, so those from 0x80 up index the digit table correctly: "é" in
  // UTF-8 becomes "_c3_a9". A null key gives an empty name.
  for (const UInt8* p = reinterpret_cast<const UInt8*>(key); p && *p; ++p) {
    UInt8 c = *p;
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '.' || c == '-';
    if (plain) {
      out.push_back(char(c));
    } else {
      out.push_back('_');
      out.push_back(kHexDigits[c >> 4]);
      out.push_back(kHexDigits[c & 15]);
    }
  }
  return out;
}
