// A byte stream kept as the chunks in which it arrived (HTTP bodies), so
// nothing is copied into one block while it grows.
#pragma once

#include <memory>
#include <vector>

#include "KOR/vx_types.h"

class CVXChunkBuffer {
 public:
  CVXChunkBuffer() = default;
  CVXChunkBuffer(const CVXChunkBuffer&) = delete;
  CVXChunkBuffer& operator=(const CVXChunkBuffer&) = delete;

  // Takes ownership of data (a new[] block of size bytes) and appends it; 0.
  VXStatus append(UInt32 size, UInt8* data);

  // Copies up to count bytes from offset bytes into the stream to dest,
  // across chunk borders; the number copied (less at the end of the data).
  UInt32 read(UInt32 offset, UInt32 count, void* dest) const;

  // Drops the first n bytes (all of them when n is larger).
  void discard(UInt32 n);

  // Frees every chunk.
  void clear();

  UInt32 size() const { return m_size; }
  size_t chunkCount() const { return m_chunks.size(); }

 private:
  struct Chunk {
    UInt32 size;
    std::unique_ptr<UInt8[]> data;
  };
  UInt32 m_size = 0;
  std::vector<Chunk> m_chunks;
};
