/*
 * Manages the bytes behind a resource handle, which are either lent by a source or owned as text.
 * text() decides on first use whether lent bytes can be read in place or need a terminated copy,
 * and the other text readers go through it. Owned text is freed before lent bytes go back.
 */
#include "KOR/vx_resource.h"

#include <cstring>
#include <new>

#include "KOR/vx_resource_source.h"

VXResource::~VXResource() {
  freeOwnedText();
  if (m_source && m_data) m_source->releaseResource(this);
}

void VXResource::freeOwnedText() {
  if (m_ownsText) {
    // A text cut out of a string table is the handle's data as well.
    if (reinterpret_cast<const UInt8*>(m_text) == m_data) {
      // After setText, m_data and m_text are one block, so m_data must not outlive the delete. A
      // copy made by text() is a separate block, and the lent bytes stay.
      m_data = nullptr;
      m_size = 0;
    }
    delete[] m_text;
    m_ownsText = 0;
    m_text = nullptr;
  }
}

const char* VXResource::text() {
  if (m_text) return m_text;
  if (!m_data) return nullptr;
  if (std::memchr(m_data, 0, m_size)) {
    m_text = const_cast<char*>(reinterpret_cast<const char*>(m_data));
    return m_text;
  }
  // A stored text that lacks its terminator: keep a terminated copy instead
  // of letting strlen run past the resource.
  char* copy = new (std::nothrow) char[size_t(m_size) + 1];
  if (!copy) return nullptr;
  std::memcpy(copy, m_data, m_size);
  copy[m_size] = 0;
  m_text = copy;
  m_ownsText = 1;
  return m_text;
}

UInt16 VXResource::textLength() {
  const char* t = text();
  if (!t) return 0;
  size_t n = std::strlen(t);
  return n > 0xFFFF ? UInt16(0xFFFF) : UInt16(n);
}

Int16 VXResource::getText(std::string& out) {
  const char* t = text();
  if (!t) return 0;
  out.assign(t);
  return 1;
}

Int16 VXResource::copyText(Int16 bufferSize, char* dest) {
  const char* t = text();
  if (!t || bufferSize < 1 || !dest) return 0;
  UInt16 n = textLength();
  // A buffer of 5 takes 4 characters of a 10 character text, and all of a 3 character one.
  Int16 count = bufferSize > n ? Int16(n) : Int16(bufferSize - 1);
  std::memcpy(dest, t, size_t(count));
  dest[count] = 0;
  return count;
}

void VXResource::setText(UInt16 id, const char* text, UInt16 length) {
  freeOwnedText();
  if (m_source && m_data) m_source->releaseResource(this);
  char* copy = new (std::nothrow) char[size_t(length) + 1];
  m_source = nullptr;
  m_type = vxResTypeString;
  m_id = id;
  if (!copy) {
    m_data = nullptr;
    m_size = 0;
    m_text = nullptr;
    return;
  }
  std::memset(copy, 0, size_t(length) + 1);
  // Stops at a terminator in text; the extra zeroed byte ends a text that fills length.
  if (text) std::strncpy(copy, text, length);
  m_ownsText = 1;
  m_text = copy;
  m_data = reinterpret_cast<const UInt8*>(copy);
  // Counts padding and terminator: length 10 with a 3 character text still gives 11.
  m_size = UInt32(length) + 1;
}

VXStatus VXResource::unlock() {
  freeOwnedText();
  if (m_source && m_data) return m_source->unlockResource(this);
  return 0;
}

void VXResource::detachFromSource() {
  m_source = nullptr;
  m_data = nullptr;
  m_size = 0;
  m_type = 0;
  m_id = 0;
  // A text that pointed into the lent bytes goes with them.
  if (!m_ownsText) m_text = nullptr;
}
