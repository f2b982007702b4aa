#include "KOR/vx_atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

bool writeAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

VXStatus vxWriteFileAtomic(const char* path, const void* data, size_t size, unsigned mode) {
  if (!path || !*path) return vxErrFailed;
  std::string temp = std::string(path) + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode_t(mode));
  if (fd < 0) return vxErrFailed;
  bool ok = writeAll(fd, data, size);
  // The data must be on the disk before the rename makes it the file, or a
  // power cut could leave the new name over empty blocks.
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(temp.c_str(), path) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return vxErrFailed;
  }
  return vxErrNone;
}

bool vxReadWholeFile(const char* path, std::vector<UInt8>& out, size_t maxSize) {
  out.clear();
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return false;
  struct stat st;
  bool ok = ::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= maxSize;
  if (ok) {
    out.resize(size_t(st.st_size));
    ok = out.empty() || std::fread(out.data(), 1, out.size(), f) == out.size();
    // A file that grew since fstat is read as it was measured.
  }
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}
