/*
 * Serves reads and discards by walking the chunks from the front and using up the offset or count
 * on each one passed, while m_size is kept equal to the sum of the chunk sizes.
 */
#include "KOR/vx_chunk_buffer.h"

#include <algorithm>
#include <cstring>

VXStatus CVXChunkBuffer::append(UInt32 size, UInt8* data) {
  m_chunks.push_back(Chunk{size, std::unique_ptr<UInt8[]>(data)});
  m_size += size;
  return vxErrNone;
}

UInt32 CVXChunkBuffer::read(UInt32 offset, UInt32 count, void* dest) const {
  UInt8* out = static_cast<UInt8*>(dest);
  UInt32 copied = 0;
  for (const Chunk& chunk : m_chunks) {
    if (copied == count) break;
    if (offset >= chunk.size) {
      offset -= chunk.size;
      continue;
    }
    const UInt32 n = std::min(chunk.size - offset, count - copied);
    memcpy(out + copied, chunk.data.get() + offset, n);
    copied += n;
    offset = 0;
  }
  return copied;
}

void CVXChunkBuffer::discard(UInt32 n) {
  size_t whole = 0;
  while (whole < m_chunks.size() && n >= m_chunks[whole].size) {
    n -= m_chunks[whole].size;
    m_size -= m_chunks[whole].size;
    ++whole;
  }
  m_chunks.erase(m_chunks.begin(), m_chunks.begin() + std::ptrdiff_t(whole));
  if (n == 0 || m_chunks.empty()) return;
  // Only part of this chunk goes. With chunks of 4 and 6 bytes, discard(5) drops the first,
  // arrives here with n = 1 and moves the last 5 bytes to a new block.
  Chunk& first = m_chunks.front();
  const UInt32 keep = first.size - n;
  std::unique_ptr<UInt8[]> rest(new UInt8[keep]);
  memcpy(rest.get(), first.data.get() + n, keep);
  first.data = std::move(rest);
  first.size = keep;
  m_size -= n;
}

void CVXChunkBuffer::clear() {
  m_chunks.clear();
  m_size = 0;
}
