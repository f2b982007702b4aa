// The game's tuning table: named integers that level generation reads to
// decide how many tiles of each type a level gets.
//
// The values live in "<name>.xml" in the application folder. Each load of
// that file also writes "<name>.dat" beside it: a zlib stream of every entry
// as name, zero byte, value, zero byte, in file order. When the XML file is
// missing or does not parse, the table comes from that cache instead; when
// neither can be read the table keeps what it had, so every value reads as
// its default on a first start.
#pragma once

#include <map>
#include <string>

#include "KOR/vx_types.h"

class CAppValues {
 public:
  // The uncompressed cache content and its zlib stream are at most this big.
  static constexpr UInt32 kMaxCacheContent = 16384;
  static constexpr UInt32 kMaxCacheStream = 4096;
  static constexpr UInt32 kMaxNameLength = 1023;

  CAppValues();

  // The base name of both files ("appvalues"), cut to 1023 characters.
  void setName(const char* name);
  const char* name() const { return m_name; }

  // Reads the XML file (rewriting the cache) or else the cache; always 0.
  VXStatus load();

  // The entry's value as a decimal integer (leading white space and a sign
  // accepted, reading stops at the first other character, no digits give 0,
  // out of range saturates); the default when there is no such entry.
  Int32 getInt(const char* name, Int32 defaultValue) const;
  // getInt of section + "." + key.
  Int32 getSectionInt(const char* section, const char* key, Int32 defaultValue) const;

  // The number of entries held.
  UInt32 count() const { return UInt32(m_entries.size()); }

 private:
  // False when there is no application folder or no name.
  bool buildPath(const char* extension, std::string* path) const;
  // True when the XML file opened and parsed; the table then holds its
  // entries and the cache has been rewritten.
  bool loadXml(const std::string& xmlPath, const std::string& cachePath);
  void writeCache(const std::string& cachePath, const UInt8* content, UInt32 size) const;
  // Replaces the table with the cache's entries; leaves it as it was when the
  // cache is absent, unreadable or not a whole list of pairs.
  void loadCache(const std::string& cachePath);

  // Names compare bytewise; the first entry of a name wins.
  std::map<std::string, std::string> m_entries;
  char m_name[kMaxNameLength + 1];
};
