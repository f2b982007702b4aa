/*
 * Runs a whole file through zlib in either direction, one buffer at a time, and moves the result
 * into place only after success. The object is itself the z_stream, so zlib's counters and buffer
 * pointers sit beside the files and result code that the methods share. pass() steps until the
 * input runs out, drains what zlib still holds, then closes and renames. The two free functions
 * each run one pass on an engine of their own.
 */
#include "VXF/vxf_zlib_engine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

ZlibEngine::ZlibEngine() {
  z_stream* base = this;
  // Only the z_stream base is cleared, as wiping the whole object would destroy its virtual table
  // pointer. Null allocator fields make zlib use its own.
  std::memset(base, 0, sizeof *base);
}

void ZlibEngine::progress(UInt32) {}

void ZlibEngine::status(const char*) {}

Int32 ZlibEngine::deflateFile(const char* src, const char* dst, int level) {
  return pass(src, dst, true, level);
}

Int32 ZlibEngine::inflateFile(const char* src, const char* dst) { return pass(src, dst, false, 0); }

UInt32 ZlibEngine::percentDone() const {
  // An empty source counts as done, which also avoids dividing by zero.
  if (m_inputLength <= 0) return 100;
  const uint64_t done = total_in;
  // For long inputs one percent is worked out first: 5,000,000 of 25,000,000 bytes is 5,000,000 /
  // 250,000 = 20.
  if (m_inputLength > 10000000) return UInt32(done / (uint64_t(m_inputLength) / 100));
  return UInt32(100 * done / uint64_t(m_inputLength));
}

int ZlibEngine::step(bool deflating, int flush) {
  // Each step starts again at the front of the buffer, so flushOutput() must run between steps or
  // output is overwritten.
  next_out = m_outputBuffer;
  avail_out = kBufferSize;
  return deflating ? deflate(this, flush) : inflate(this, flush);
}

bool ZlibEngine::flushOutput() {
  size_t produced = kBufferSize - avail_out;
  return produced == 0 || std::fwrite(m_outputBuffer, 1, produced, m_output) == produced;
}

Int32 ZlibEngine::pass(const char* src, const char* dst, bool deflating, int level) {
  m_abort = 0;
  m_lastResult = 0;
  // The result goes to a temporary file first, so a failed pass never leaves
  // a half-written dst or spoils an existing one.
  const std::string temp = std::string(dst ? dst : "") + ".tmp";
  struct stat st;
  m_input = src ? std::fopen(src, "rb") : nullptr;
  if (!m_input || ::fstat(::fileno(m_input), &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size > 0x7FFFFFFF) {
    if (m_input) std::fclose(m_input);
    m_input = nullptr;
    status("Zlib Error");
    return 2;
  }
  m_inputLength = Int32(st.st_size);
  m_output = dst ? std::fopen(temp.c_str(), "wb") : nullptr;
  if (!m_output) {
    std::fclose(m_input);
    m_input = nullptr;
    status("Zlib Error");
    return Z_ERRNO;
  }

  z_stream* base = this;
  // Clears what an earlier pass on the same engine left behind.
  std::memset(base, 0, sizeof *base);
  int rc = deflating ? deflateInit(this, level) : inflateInit(this);
  bool ended = false;  // the stream reached its end
  // A failed start skips both loops but still goes through the shared cleanup.
  if (rc != Z_OK) m_lastResult = rc;

  // Main loop: feed the input through, writing whatever comes out.
  while (m_lastResult == 0) {
    // zlib can stop with input left over when the output buffer fills, so more is read only once
    // everything has been consumed.
    if (avail_in == 0) {
      size_t n = std::fread(m_inputBuffer, 1, kBufferSize, m_input);
      if (n == 0) {
        if (std::ferror(m_input)) m_lastResult = Z_ERRNO;
        break;
      }
      next_in = m_inputBuffer;
      avail_in = uInt(n);
    }
    rc = step(deflating, Z_NO_FLUSH);
    if (!flushOutput()) {
      m_lastResult = Z_ERRNO;
      break;
    }
    if (rc == Z_STREAM_END) {
      ended = true;
      break;
    }
    if (rc != Z_OK) {
      m_lastResult = rc;
      break;
    }
    progress(percentDone());
    if (m_abort) break;
  }

  // Finishing loop: drain what zlib still holds. A stream that needs input
  // that is not there is cut short.
  while (m_lastResult == 0 && !ended && !m_abort) {
    // Z_FINISH is repeated while deflate fills buffer after buffer, until it reports the stream's
    // end.
    rc = step(deflating, deflating ? Z_FINISH : Z_NO_FLUSH);
    if (!flushOutput()) {
      m_lastResult = Z_ERRNO;
      break;
    }
    if (rc == Z_STREAM_END) {
      ended = true;
    } else if (rc != Z_OK || (!deflating && avail_out == kBufferSize)) {
      m_lastResult = rc == Z_OK ? Z_BUF_ERROR : rc;
    }
  }

  progress(percentDone());
  if (deflating) {
    deflateEnd(this);
  } else {
    inflateEnd(this);
  }
  // An abort raised by the last progress call, after the stream has ended, does not discard the
  // finished result.
  const bool aborted = m_abort != 0 && !ended;
  if (aborted) {
    status("User Abort");
  } else if (ended && m_lastResult == 0) {
    status("Success");
  } else {
    if (m_lastResult == 0) m_lastResult = Z_BUF_ERROR;
    status("Zlib Error");
  }
  std::fclose(m_input);
  m_input = nullptr;
  // Closing writes out buffered data, so a write error may show only here. It is therefore checked
  // before the rename.
  bool closed = std::fclose(m_output) == 0;
  m_output = nullptr;
  if (!aborted && m_lastResult == 0 && (!closed || std::rename(temp.c_str(), dst) != 0)) {
    m_lastResult = Z_ERRNO;
  }
  if (aborted || m_lastResult != 0) ::unlink(temp.c_str());
  return aborted ? Int32(vxErrCompress) : m_lastResult;
}

VXStatus decompressFile(const char* src, const char* dst) {
  ZlibEngine engine;
  return engine.inflateFile(src, dst) == 0 ? VXStatus(vxErrNone) : VXStatus(vxErrFailed);
}

VXStatus compressFile(const char* src, const char* dst) {
  ZlibEngine engine;
  return engine.deflateFile(src, dst, 6) == 0 ? VXStatus(vxErrNone) : VXStatus(vxErrFailed);
}
