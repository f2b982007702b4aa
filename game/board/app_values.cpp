#include "game/board/app_values.h"

#include <tinyxml.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_file.h"
#include "KOR/vx_platform.h"

namespace {

// The XML parser may step a few bytes past a multi-byte character that the
// end of the text cuts short; zero bytes behind the text stop it there.
constexpr size_t kParsePadding = 16;

// The whole file, followed by the padding; false when it does not open or a
// read fails.
bool readWholeFile(const std::string& path, std::vector<char>* text) {
  CVXFile file;
  if (!file.open(path.c_str(), "rb")) return false;
  text->clear();
  char chunk[4096];
  for (;;) {
    const size_t n = file.read(chunk, 1, sizeof chunk);
    text->insert(text->end(), chunk, chunk + n);
    if (n < sizeof chunk) break;
  }
  if (file.error() != 0) return false;
  text->insert(text->end(), kParsePadding, 0);
  return true;
}

// Appends name, zero, value, zero when the pair fits the cache content.
void appendPair(const std::string& name, const std::string& value, UInt8* content, UInt32* size) {
  const size_t need = name.size() + 1 + value.size() + 1;
  if (need > CAppValues::kMaxCacheContent - *size) return;
  std::memcpy(content + *size, name.c_str(), name.size() + 1);
  *size += UInt32(name.size() + 1);
  std::memcpy(content + *size, value.c_str(), value.size() + 1);
  *size += UInt32(value.size() + 1);
}

}  // namespace

CAppValues::CAppValues() { m_name[0] = 0; }

void CAppValues::setName(const char* name) {
  if (!name) name = "";
  std::strncpy(m_name, name, kMaxNameLength);
  m_name[kMaxNameLength] = 0;
}

bool CAppValues::buildPath(const char* extension, std::string* path) const {
  // A table without a name would read the hidden files ".xml" and ".dat".
  if (m_name[0] == 0) return false;
  char folder[1024];
  if (vxGetCallingPath(folder, sizeof folder) != vxErrNone) return false;
  folder[sizeof folder - 1] = 0;
  // The platform's folder ends with "/"; joining must not double it.
  size_t length = std::strlen(folder);
  while (length > 1 && folder[length - 1] == '/') folder[--length] = 0;
  *path = std::string(folder) + "/" + m_name + extension;
  return true;
}

VXStatus CAppValues::load() {
  std::string xmlPath;
  std::string cachePath;
  if (!buildPath(".xml", &xmlPath) || !buildPath(".dat", &cachePath)) return vxErrNone;
  if (!loadXml(xmlPath, cachePath)) loadCache(cachePath);
  return vxErrNone;
}

bool CAppValues::loadXml(const std::string& xmlPath, const std::string& cachePath) {
  std::vector<char> text;
  if (!readWholeFile(xmlPath, &text)) return false;
  TiXmlDocument document;
  document.Parse(text.data(), nullptr, TIXML_ENCODING_UTF8);
  if (document.Error()) return false;

  m_entries.clear();
  const TiXmlElement* root = document.RootElement();
  if (!root || std::strcmp(root->Value(), "appvalues") != 0) return true;

  std::vector<UInt8> content(kMaxCacheContent);
  UInt32 size = 0;
  for (const TiXmlElement* e = root->FirstChildElement("data"); e; e = e->NextSiblingElement()) {
    const char* name = e->Attribute("name");
    const char* value = e->Attribute("value");
    const std::string nameText = name ? name : "";
    const std::string valueText = value ? value : "";
    m_entries.emplace(nameText, valueText);
    appendPair(nameText, valueText, content.data(), &size);
  }
  writeCache(cachePath, content.data(), size);
  return true;
}

void CAppValues::writeCache(const std::string& cachePath, const UInt8* content, UInt32 size) const {
  UInt8 stream[kMaxCacheStream];
  uLongf streamSize = sizeof stream;
  if (compress2(stream, &streamSize, content, size, 6) != Z_OK) return;
  CVXFile file;
  if (!file.open(cachePath.c_str(), "wb")) return;
  file.write(stream, 1, streamSize);
}

void CAppValues::loadCache(const std::string& cachePath) {
  CVXFile file;
  if (!file.open(cachePath.c_str(), "rb")) return;
  // One byte more than the largest stream the table writes shows that a file
  // is too long to be its cache.
  UInt8 stream[kMaxCacheStream + 1];
  const size_t streamSize = file.read(stream, 1, sizeof stream);
  if (streamSize > kMaxCacheStream || file.error() != 0) return;
  file.close();

  std::vector<UInt8> content(kMaxCacheContent);
  uLongf contentSize = kMaxCacheContent;
  if (uncompress(content.data(), &contentSize, stream, uLong(streamSize)) != Z_OK) return;

  // Every text ends within the content, so the buffers below never cut one.
  std::map<std::string, std::string> entries;
  std::vector<char> name(kMaxCacheContent);
  std::vector<char> value(kMaxCacheContent);
  VXByteReader reader(content.data(), UInt32(contentSize));
  while (reader.remaining() > 0) {
    if (!reader.cString(name.data(), kMaxCacheContent) || !reader.cString(value.data(), kMaxCacheContent)) {
      return;
    }
    entries.emplace(name.data(), value.data());
  }
  m_entries.swap(entries);
}

Int32 CAppValues::getInt(const char* name, Int32 defaultValue) const {
  const auto it = m_entries.find(name ? name : "");
  if (it == m_entries.end()) return defaultValue;
  const long value = std::strtol(it->second.c_str(), nullptr, 10);
  // A 32-bit long saturates here; a wider one must give the same result.
  if (value > long(INT32_MAX)) return INT32_MAX;
  if (value < long(INT32_MIN)) return INT32_MIN;
  return Int32(value);
}

Int32 CAppValues::getSectionInt(const char* section, const char* key, Int32 defaultValue) const {
  std::string name = section ? section : "";
  name += ".";
  name += key ? key : "";
  return getInt(name.c_str(), defaultValue);
}
