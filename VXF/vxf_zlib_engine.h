// File-to-file zlib passes with 4096-byte buffers. A derived class may watch
// the progress and stop a pass by setting m_abort from the progress hook.
#pragma once

#include <zlib.h>

#include <cstdio>

#include "KOR/vx_types.h"

class ZlibEngine : public z_stream {
 public:
  static constexpr UInt32 kBufferSize = 4096;

  ZlibEngine();
  virtual ~ZlibEngine() = default;
  virtual void progress(UInt32 percent);
  virtual void status(const char* text);

  // 0 on success; vxErrCompress when aborted; otherwise the failure: 2 when
  // the source cannot be read, Z_ERRNO when the output cannot be written, or
  // zlib's error (a corrupt or truncated stream included). The output file
  // appears only when the pass succeeded; an existing one is then replaced.
  Int32 deflateFile(const char* src, const char* dst, int level);
  Int32 inflateFile(const char* src, const char* dst);

  UInt32 m_abort = 0;
  FILE* m_input = nullptr;
  FILE* m_output = nullptr;
  Int32 m_inputLength = 0;
  Int32 m_lastResult = 0;
  UInt8 m_inputBuffer[kBufferSize];
  UInt8 m_outputBuffer[kBufferSize];

 private:
  Int32 pass(const char* src, const char* dst, bool deflating, int level);
  int step(bool deflating, int flush);
  bool flushOutput();
  UInt32 percentDone() const;
};

// Inflates src (a zlib stream) into dst; 0, or -1 on any failure.
VXStatus decompressFile(const char* src, const char* dst);
// Deflates src into dst at level 6; 0, or -1 on any failure.
VXStatus compressFile(const char* src, const char* dst);
