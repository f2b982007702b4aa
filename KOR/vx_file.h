// A thin owner of one C stream; the stream is closed with the object.
#pragma once

#include <cstdio>

#include "KOR/vx_types.h"

class CVXFile {
 public:
  CVXFile() = default;
  ~CVXFile();
  CVXFile(const CVXFile&) = delete;
  CVXFile& operator=(const CVXFile&) = delete;

  // fopen; closes a stream that was open before. True when open.
  bool open(const char* path, const char* mode);
  bool isOpen() const { return m_stream != nullptr; }

  // fread / fwrite: the number of whole items transferred; 0 when closed.
  size_t read(void* buffer, size_t size, size_t count);
  size_t write(const void* buffer, size_t size, size_t count);
  // fputc: the character written, or EOF.
  int putChar(int c);

  // fseek (0 on success), ftell, ferror; -1 when closed.
  Int32 seek(Int32 offset, Int32 whence);
  Int32 tell();
  Int32 error();

  void close();

 private:
  FILE* m_stream = nullptr;
};
