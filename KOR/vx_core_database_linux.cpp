/*
 * Finds Palm database files in the application folder by their header codes and moves big-endian
 * values in and out of memory buffers. The search lists and sorts the folder once, then each call
 * resumes at m_next and opens files until a header matches. The buffer methods touch no object
 * state and check no bounds, so offset plus count must lie within the caller's buffer.
 */
#include "KOR/vx_core_database_linux.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_palm_format.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_settings.h"

namespace {

bool endsWithPdb(const char* name) {
  size_t n = std::strlen(name);
  return n > 3 && std::strcmp(name + n - 4, ".pdb") == 0;
}

bool readHeaderOf(const char* path, VXPalmHeader& header) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  UInt8 bytes[vxPalmHeaderSize];
  // A file shorter than a header is rejected, and the && below then keeps the partly filled array
  // from being parsed.
  bool ok = std::fread(bytes, 1, sizeof bytes, f) == sizeof bytes;
  std::fclose(f);
  VXByteReader r(bytes, sizeof bytes);
  return ok && vxPalmReadHeader(r, header);
}

}  // namespace

VXStatus CVXCoreDatabaseLinux::findDatabase(UInt32 creator, UInt32 type, bool restart,
                                            char* outName) {
  // A new listing is made on request, after a search that ran out, or when the folder could not be
  // opened before. Otherwise the old position is kept even if creator or type differ from the last
  // call, so a search for other codes needs restart.
  if (restart || !m_scanOpen || m_searchDone) {
    m_dir.clear();
    m_next = 0;
    m_searchDone = false;
    m_scanOpen = false;
    char folder[kPathSize];
    if (buildPath(folder, nullptr, false, false)) {
      if (DIR* d = ::opendir(folder)) {
        while (dirent* e = ::readdir(d)) {
          if (endsWithPdb(e->d_name)) m_dir.push_back(e->d_name);
        }
        ::closedir(d);
        m_scanOpen = true;
      }
    }
    std::sort(m_dir.begin(), m_dir.end());
  }
  // m_next moves on before the checks, so a rejected file is not opened again in this scan and the
  // call after a match starts with the following name.
  while (m_next < m_dir.size()) {
    const std::string& entry = m_dir[m_next++];
    if (!buildPath(m_path, entry.c_str(), false, false)) continue;
    VXPalmHeader header;
    if (!readHeaderOf(m_path, header)) continue;
    if (header.creator != creator || header.type != type) continue;
    // The 4 is the length of ".pdb". A longer name is cut to leave room for the terminating zero.
    size_t n = std::min<size_t>(entry.size() - 4, vxPalmNameSize - 1);
    std::memcpy(outName, entry.data(), n);
    outName[n] = 0;
    return vxErrNone;
  }
  m_searchDone = true;
  return vxErrFailed;
}

VXStatus CVXCoreDatabaseLinux::copyIn(UInt8* buffer, const UInt8* source, UInt32 offset,
                                      UInt16 count) {
  // memmove allows source and buffer to overlap. The offset applies to buffer here and in copyOut
  // alike.
  std::memmove(buffer + offset, source, count);
  return vxErrNone;
}

VXStatus CVXCoreDatabaseLinux::copyOut(UInt8* dest, const UInt8* buffer, UInt32 offset,
                                       UInt16 count) {
  std::memmove(dest, buffer + offset, count);
  return vxErrNone;
}

VXStatus CVXCoreDatabaseLinux::writeBytes(UInt8* buffer, UInt32 offset, const void* source,
                                          UInt32 count) {
  std::memmove(buffer + offset, source, count);
  return vxErrNone;
}

VXStatus CVXCoreDatabaseLinux::readBytes(void* dest, const UInt8* buffer, UInt32 offset,
                                         UInt32 count) {
  std::memmove(dest, buffer + offset, count);
  return vxErrNone;
}

VXStatus CVXCoreDatabaseLinux::putU8(UInt8* buffer, UInt32 offset, UInt8 value) {
  buffer[offset] = value;
  return vxErrNone;
}

UInt8 CVXCoreDatabaseLinux::getU8(const UInt8* buffer, UInt32 offset) { return buffer[offset]; }

// The high byte goes first whatever the host's byte order, and byte access needs no alignment:
// 0x1234 at offset 4 puts 0x12 at 4 and 0x34 at 5.
VXStatus CVXCoreDatabaseLinux::putU16(UInt8* buffer, UInt32 offset, UInt16 value) {
  buffer[offset] = UInt8(value >> 8);
  buffer[offset + 1] = UInt8(value);
  return vxErrNone;
}

UInt16 CVXCoreDatabaseLinux::getU16(const UInt8* buffer, UInt32 offset) {
  return UInt16((buffer[offset] << 8) | buffer[offset + 1]);
}

VXStatus CVXCoreDatabaseLinux::putU32(UInt8* buffer, UInt32 offset, UInt32 value) {
  putU16(buffer, offset, UInt16(value >> 16));
  return putU16(buffer, offset + 2, UInt16(value));
}

UInt32 CVXCoreDatabaseLinux::getU32(const UInt8* buffer, UInt32 offset) {
  // The upper half is widened before the shift, because a UInt16 promotes to signed int and a set
  // top bit would overflow it.
  return (UInt32(getU16(buffer, offset)) << 16) | getU16(buffer, offset + 2);
}

VXStatus CVXCoreDatabaseLinux::putU64(UInt8* buffer, UInt32 offset, uint64_t value) {
  putU32(buffer, offset, UInt32(value >> 32));
  return putU32(buffer, offset + 4, UInt32(value));
}

uint64_t CVXCoreDatabaseLinux::getU64(const UInt8* buffer, UInt32 offset) {
  // Without the 64-bit cast the shift by 32 would be as wide as the type, which is undefined.
  return (uint64_t(getU32(buffer, offset)) << 32) | getU32(buffer, offset + 4);
}

char* CVXCoreDatabaseLinux::buildPath(char* dest, const char* name, bool addExtension,
                                      bool createFolder) {
  char folder[kPathSize];
  if (vxGetCallingPath(folder, sizeof folder) != vxErrNone) return nullptr;
  folder[sizeof folder - 1] = 0;
  // The platform's folder ends with "/"; joining must not double it.
  size_t length = std::strlen(folder);
  while (length > 1 && folder[length - 1] == '/') folder[--length] = 0;
  if (createFolder) vxMakePath(folder);
  // snprintf returns the length the full text needs even when it cuts it, so 1023 characters plus
  // the zero still fit and a result of 1024 is refused.
  int n;
  if (name && *name) {
    n = std::snprintf(dest, kPathSize, "%s/%s%s", folder, name, addExtension ? ".pdb" : "");
  } else {
    n = std::snprintf(dest, kPathSize, "%s", folder);
  }
  // A cut path would name some other file.
  if (n < 0 || UInt32(n) >= kPathSize) return nullptr;
  return dest;
}
