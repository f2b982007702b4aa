/*
 * Converts between the bytes of a Palm database file and in-memory headers, entries and blocks,
 * holding no state of its own. A reader calls vxPalmReadHeader first, then vxPalmReadEntries with
 * the header's record count, because both consume the same sequential reader. vxPalmBuildFile goes
 * the other way and lays out a whole file in memory. Compression is a separate step: blocks pass
 * through the builder as given, so the caller compresses before building and inflates after
 * loading.
 */
#include "KOR/vx_palm_format.h"

#include <zlib.h>

#include <cstring>
#include <new>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_byte_writer.h"

namespace {

// Deflate never packs more than 1032 bytes into one byte of its stream; a
// length beyond that bound is a garbled header, and refusing it keeps a
// hostile file from asking for gigabytes.
constexpr uint64_t kMaxInflateRatio = 1040;
// Added to the ratio bound in vxPalmInflateResource: a 10-byte stream may claim at most 10 * 1040
// + 4096 = 14496 bytes.
constexpr uint64_t kInflateSlack = 4096;

}  // namespace

void vxPalmClearHeader(VXPalmHeader& header) { std::memset(&header, 0, sizeof header); }

// A null name leaves the field empty. The field is cleared before the copy, so name must not point
// into this same header.
void vxPalmSetName(VXPalmHeader& header, const char* name) {
  std::memset(header.name, 0, sizeof header.name);
  if (name) std::memcpy(header.name, name, strnlen(name, sizeof header.name - 1));
}

void vxPalmNewHeader(VXPalmHeader& header, const char* name, UInt32 creator, UInt32 type,
                     bool resourceForm) {
  vxPalmClearHeader(header);
  vxPalmSetName(header, name);
  header.attributes = resourceForm ? (vxPalmAttrBackup | vxPalmAttrResource) : vxPalmAttrBackup;
  header.version = 1;
  header.type = type;
  header.creator = creator;
}

// The fields must be read in file order, since the reader only moves forward. The single check at
// the end stands for all of them, so after a false return the header may be partly filled and must
// not be used.
bool vxPalmReadHeader(VXByteReader& reader, VXPalmHeader& header) {
  vxPalmClearHeader(header);
  const UInt8* name = reader.take(vxPalmNameSize);
  if (!name) return false;
  // The field need not hold a NUL; the last byte is given up to terminate it.
  std::memcpy(header.name, name, vxPalmNameSize - 1);
  header.attributes = reader.u16();
  header.version = reader.u16();
  header.creationDate = reader.u32();
  header.modificationDate = reader.u32();
  header.lastBackupDate = reader.u32();
  header.modificationNumber = reader.u32();
  header.appInfoID = reader.u32();
  header.sortInfoID = reader.u32();
  header.type = reader.u32();
  header.creator = reader.u32();
  header.uniqueIDSeed = reader.u32();
  header.nextRecordListID = reader.u32();
  header.numRecords = reader.u16();
  return reader.ok();
}

// The name goes through a zeroed buffer so that bytes lying after its NUL in memory never reach
// the file. The widths add up to the fixed header size: 32 for the name, 2 * 2, 10 * 4 and 2 make
// 78.
void vxPalmWriteHeader(VXByteWriter& writer, const VXPalmHeader& header) {
  char name[vxPalmNameSize];
  std::memset(name, 0, sizeof name);
  std::memcpy(name, header.name, strnlen(header.name, sizeof name - 1));
  writer.bytes(name, sizeof name);
  writer.u16(header.attributes);
  writer.u16(header.version);
  writer.u32(header.creationDate);
  writer.u32(header.modificationDate);
  writer.u32(header.lastBackupDate);
  writer.u32(header.modificationNumber);
  writer.u32(header.appInfoID);
  writer.u32(header.sortInfoID);
  writer.u32(header.type);
  writer.u32(header.creator);
  writer.u32(header.uniqueIDSeed);
  writer.u32(header.nextRecordListID);
  writer.u16(header.numRecords);
}

VXStatus vxPalmReadEntries(VXByteReader& reader, UInt16 count, bool resourceForm,
                           uint64_t fileSize, std::vector<VXPalmEntry>& out) {
  out.clear();
  out.reserve(count);
  for (UInt32 i = 0; i < count; ++i) {
    VXPalmEntry e{};
    if (resourceForm) {
      e.type = reader.u32();
      e.id = reader.u16();
      e.offset = reader.u32();
    } else {
      e.offset = reader.u32();
      e.attribute = reader.u8();
      reader.skip(3);  // unique id, not kept
    }
    if (reader.failed()) return vxErrFailed;
    out.push_back(e);
  }
  // Sizes need a second pass because a block ends where the next one starts. Offsets 96 and 106 in
  // a file of 126 bytes give sizes 10 and 20; two equal offsets are valid and give an empty block.
  for (size_t i = 0; i < out.size(); ++i) {
    uint64_t end = i + 1 < out.size() ? out[i + 1].offset : fileSize;
    if (out[i].offset > end || end > fileSize || end - out[i].offset > 0xFFFFFFFFu) {
      return vxErrFailed;
    }
    out[i].size = UInt32(end - out[i].offset);
  }
  return vxErrNone;
}

VXStatus vxPalmBuildFile(const VXPalmHeader& header, bool resourceForm,
                         const std::vector<VXPalmBlock>& blocks, std::vector<UInt8>& out) {
  if (blocks.size() > 0xFFFF) return vxErrFailed;
  const UInt32 entrySize = resourceForm ? vxPalmResourceEntrySize : vxPalmRecordEntrySize;
  // The sums are 64-bit so they cannot wrap before the 4 GiB check, which in turn makes the 32-bit
  // offset casts below exact. Two records of 10 and 20 bytes start at 78 + 2 * 8 + 2 = 96 and 106,
  // in a file of 126 bytes.
  uint64_t offset = vxPalmHeaderSize + uint64_t(entrySize) * blocks.size() + vxPalmGapSize;
  uint64_t total = offset;
  for (const VXPalmBlock& b : blocks) total += b.size;
  if (total > 0xFFFFFFFFu) return vxErrFailed;

  VXByteWriter w;
  w.data().reserve(size_t(total));
  // The count is set on a copy, so it always matches the blocks written while the caller's header
  // stays as it was.
  VXPalmHeader h = header;
  h.numRecords = UInt16(blocks.size());
  vxPalmWriteHeader(w, h);
  for (const VXPalmBlock& b : blocks) {
    if (resourceForm) {
      w.u32(b.type);
      w.u16(b.id);
      w.u32(UInt32(offset));
    } else {
      w.u32(UInt32(offset));
      w.u8(b.attribute);
      // Reading drops the unique id, so there is none to write back.
      w.zeros(3);
    }
    offset += b.size;
  }
  w.zeros(vxPalmGapSize);
  // The data must follow in the same order as the entries, as each offset was computed from the
  // sizes before it.
  for (const VXPalmBlock& b : blocks) w.bytes(b.data, b.size);
  out = w.take();
  return vxErrNone;
}

bool vxPalmIsCompressedType(UInt32 type) { return (type & 0xFF) == 'z'; }

VXStatus vxPalmCompressResource(const UInt8* data, UInt32 size, std::vector<UInt8>& stored) {
  uLongf bound = compressBound(size);
  stored.assign(4 + size_t(bound), 0);
  uLongf streamSize = bound;
  // Empty input may come with a null pointer, so zlib is given a valid address instead. It still
  // produces a short stream, which inflates back to length 0.
  if (compress(stored.data() + 4, &streamSize, size ? data : reinterpret_cast<const Bytef*>(""),
               size) != Z_OK) {
    stored.clear();
    return vxErrCompress;
  }
  stored[0] = UInt8(size);
  stored[1] = UInt8(size >> 8);
  stored[2] = UInt8(size >> 16);
  stored[3] = UInt8(size >> 24);
  // The buffer was sized for the worst case; only the part zlib filled is kept.
  stored.resize(4 + size_t(streamSize));
  return vxErrNone;
}

VXStatus vxPalmInflateResource(const UInt8* stored, UInt32 storedSize,
                               std::unique_ptr<UInt8[]>& out, UInt32& outSize) {
  VXByteReader r(stored, storedSize);
  UInt32 length = r.u32le();
  if (r.failed()) return vxErrFailed;
  UInt32 streamSize = r.remaining();
  if (uint64_t(length) > uint64_t(streamSize) * kMaxInflateRatio + kInflateSlack) return vxErrFailed;
  // One byte more than asked, so an empty result still has a block.
  std::unique_ptr<UInt8[]> block(new (std::nothrow) UInt8[size_t(length) + 1]);
  if (!block) return vxErrNoMemory;
  uLongf produced = length;
  int rc = uncompress(block.get(), &produced, r.take(streamSize), streamSize);
  // A stream that ends early still returns Z_OK, so the produced length is compared too. out and
  // outSize are set only after this check and keep their old values on failure.
  if (rc != Z_OK || produced != length) return vxErrFailed;
  out = std::move(block);
  outSize = length;
  return vxErrNone;
}
