// The state archive: one XML document holding all persistent state, kept in
// "<name>.save" in the application folder, plain or compressed ("COMPR", 0,
// the big-endian length of the text, a zlib stream).
//
// Loading renames the file to "<name>.save.bak", so the last good copy lives
// on until the next save writes ".save" again. Saves go to a temporary file
// that is flushed and renamed over ".save", so a crash at any moment leaves a
// whole file. A ".save" that cannot be read is moved aside to ".save.bad"
// (never deleted) before the backup is loaded.
#pragma once

#include <cstddef>
#include <string>

#include "KOR/vx_types.h"

class TiXmlDocument;
class TiXmlElement;
class VXDataNode;

class VXDataTree {
 public:
  VXDataTree();
  ~VXDataTree();
  VXDataTree(const VXDataTree&) = delete;
  VXDataTree& operator=(const VXDataTree&) = delete;

  VXStatus open(const char* name, UInt8 compress);
  VXStatus create(const char* name, UInt8 compress);
  VXStatus save(UInt32 forcePlain);
  VXStatus verifyFile();
  // A handle (direction read) on the root element; the caller deletes it.
  VXDataNode* root();
  VXStatus loadFile(const char* path);

  const char* name() const { return m_name.c_str(); }
  const char* path() const { return m_hasPath ? m_path.c_str() : nullptr; }
  TiXmlDocument* document() { return m_document; }

  // Compressed texts longer than this are inflated through a file instead of
  // in memory (the path taken when memory is short).
  static void setInflateMemoryLimit(size_t bytes);

 private:
  void buildPaths(const char* name);
  void newDocument();
  VXStatus parseText(const char* text);
  VXStatus inflateThroughFile(const char* path, const UInt8* stream, size_t streamSize);

  TiXmlDocument* m_document;
  UInt8 m_compress = 0;
  std::string m_name;
  std::string m_path;
  bool m_hasPath = false;
  std::string m_rootName;
};
