/*
 * Each call passes straight to the C stream when one is open and otherwise returns its failure
 * value, so callers need not test isOpen first.
 */
#include "KOR/vx_file.h"

CVXFile::~CVXFile() { close(); }

bool CVXFile::open(const char* path, const char* mode) {
  // The old stream goes first, so a failed open leaves the object closed rather than on the
  // previous file.
  close();
  m_stream = fopen(path, mode);
  return m_stream != nullptr;
}

size_t CVXFile::read(void* buffer, size_t size, size_t count) {
  return m_stream ? fread(buffer, size, count, m_stream) : 0;
}

size_t CVXFile::write(const void* buffer, size_t size, size_t count) {
  return m_stream ? fwrite(buffer, size, count, m_stream) : 0;
}

int CVXFile::putChar(int c) { return m_stream ? fputc(c, m_stream) : EOF; }

Int32 CVXFile::seek(Int32 offset, Int32 whence) { return m_stream ? fseek(m_stream, offset, whence) : -1; }

Int32 CVXFile::tell() { return m_stream ? Int32(ftell(m_stream)) : -1; }

Int32 CVXFile::error() { return m_stream ? ferror(m_stream) : -1; }

void CVXFile::close() {
  if (!m_stream) return;
  fclose(m_stream);
  // Clearing the pointer makes a second close, such as the destructor's, do nothing.
  m_stream = nullptr;
}
