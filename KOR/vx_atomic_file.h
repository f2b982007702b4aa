// Replacing a file so that a crash at any moment leaves either the old
// contents or the new, never a torn mix: the bytes go to "<path>.tmp", are
// flushed to the disk, and the temporary file is renamed over path.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "KOR/vx_types.h"

// 0, or vxErrFailed when any step fails (path is then untouched and the
// temporary file removed). A new file gets mode (less the umask); the
// default keeps settings private to the user.
VXStatus vxWriteFileAtomic(const char* path, const void* data, size_t size, unsigned mode = 0600);

// Reads a whole file; false when it cannot be opened or read, or when it is
// larger than maxSize bytes.
bool vxReadWholeFile(const char* path, std::vector<UInt8>& out, size_t maxSize = 0xFFFFFFFFu);
