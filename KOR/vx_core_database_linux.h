// The core database object for files in the application folder.
#pragma once

#include <string>
#include <vector>

#include "KOR/vx_core_database.h"

class CVXCoreDatabaseLinux : public CVXCoreDatabase {
 public:
  static constexpr UInt32 kPathSize = 1024;

  ~CVXCoreDatabaseLinux() override = default;

  // Matching files are taken in sorted name order, so which database wins
  // never depends on the order the file system happens to list them in.
  VXStatus findDatabase(UInt32 creator, UInt32 type, bool restart, char* outName) override;
  VXStatus copyIn(UInt8* buffer, const UInt8* source, UInt32 offset, UInt16 count) override;
  VXStatus copyOut(UInt8* dest, const UInt8* buffer, UInt32 offset, UInt16 count) override;
  VXStatus writeBytes(UInt8* buffer, UInt32 offset, const void* source, UInt32 count) override;
  VXStatus readBytes(void* dest, const UInt8* buffer, UInt32 offset, UInt32 count) override;
  VXStatus putU8(UInt8* buffer, UInt32 offset, UInt8 value) override;
  UInt8 getU8(const UInt8* buffer, UInt32 offset) override;
  VXStatus putU16(UInt8* buffer, UInt32 offset, UInt16 value) override;
  UInt16 getU16(const UInt8* buffer, UInt32 offset) override;
  VXStatus putU32(UInt8* buffer, UInt32 offset, UInt32 value) override;
  UInt32 getU32(const UInt8* buffer, UInt32 offset) override;
  VXStatus putU64(UInt8* buffer, UInt32 offset, uint64_t value) override;
  uint64_t getU64(const UInt8* buffer, UInt32 offset) override;

  // dest (kPathSize bytes) := the application folder, "/" and name (with
  // ".pdb" when addExtension is set), or the folder alone for an empty name.
  // Null when the folder is unknown or the path would not fit; with
  // createFolder every missing directory of the folder is made.
  char* buildPath(char* dest, const char* name, bool addExtension, bool createFolder);

 private:
  std::vector<std::string> m_dir;  // the names of the current scan, sorted
  size_t m_next = 0;
  bool m_scanOpen = false;
  bool m_searchDone = false;
  char m_path[kPathSize] = {};
};
