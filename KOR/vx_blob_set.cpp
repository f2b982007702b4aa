/*
 * Loads, writes and unloads sprite atlas resources. Loading reads the header, then the texture
 * size and blob records, and finally inflates the pixels that follow them into the atlas. Blobs
 * enter the global table while their set is still being parsed, so each failure path ends in
 * clear, which takes them out again. A set owns its blobs and texture, and the blobs point back at
 * that texture.
 */
#include "KOR/vx_blob_set.h"

#include <new>

#include "KOR/vx_blob.h"
#include "KOR/vx_byte_reader.h"
#include "KOR/vx_byte_writer.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_graphics_resources.h"
#include "KOR/vx_platform.h"

namespace {

const UInt32 kBlobSetType = vxFourCC("vBST");
const UInt8 kFlagHitMask = 0x02;

// Reads one blob record; null (and the reader failed) when it reaches past
// the data.
VXBlob* readBlobRecord(VXByteReader& r, UInt8 pixelFormat, const VXTexture* texture) {
  const UInt16 globalId = r.u16();
  const UInt8 flags = r.u8();
  const UInt8 pieceCount = r.u8();
  const UInt16 width = r.u16();
  const UInt16 height = r.u16();
  // Each piece takes 12 bytes, six 16-bit values. Checking the total before allocating means the
  // piece loop below cannot run short.
  if (!r.has(12u * pieceCount)) {
    r.fail();
    return nullptr;
  }
  VXBlob* blob = new (std::nothrow) VXBlob;
  if (!blob) {
    r.fail();
    return nullptr;
  }
  blob->m_valid = 1;
  blob->m_globalId = Int16(globalId);
  blob->m_pixelFormat = pixelFormat;
  blob->m_flag = flags & 1;
  blob->m_width = Int16(width);
  blob->m_height = Int16(height);
  blob->m_texture = texture;
  blob->m_pieces.resize(pieceCount);
  for (VXBlobRect& piece : blob->m_pieces) {
    piece.offsetX = r.u16();
    piece.offsetY = r.u16();
    piece.width = r.u16();
    piece.height = r.u16();
    piece.textureX = r.u16();
    piece.textureY = r.u16();
  }
  if (flags & kFlagHitMask) {
    // The mask's length is not stored but follows from the box: 10 x 5 pixels need 50 bits, so 4
    // words. Even 65535 x 65535 plus the rounding term fits in 32 bits.
    const UInt32 words = vxHitMaskWords(width, height);
    if (!r.has(2 * words)) {
      r.fail();
      delete blob;
      return nullptr;
    }
    blob->m_hitMask.resize(words);
    for (UInt16& word : blob->m_hitMask) word = r.u16();
  }
  return blob;
}

}  // namespace

VXBlobSet::~VXBlobSet() { clear(); }

// The field order must stay the same as in readBlobRecord, which reads these values back.
void vxWritePieces(VXByteWriter& w, const std::vector<VXBlobRect>& pieces) {
  for (const VXBlobRect& p : pieces) {
    w.u16(UInt16(p.offsetX));
    w.u16(UInt16(p.offsetY));
    w.u16(UInt16(p.width));
    w.u16(UInt16(p.height));
    w.u16(UInt16(p.textureX));
    w.u16(UInt16(p.textureY));
  }
}

std::vector<UInt8> vxWriteBlobSet(const VXBlobSetDesc& desc) {
  const std::vector<UInt8> packed = vxDeflate(desc.storagePixels);
  VXByteWriter w;
  // The table offset equals the header size, so the texture size written after the 14 header bytes
  // is where parseBlobTable starts reading.
  w.u16(UInt16(kVXBlobSetHeaderBytes));
  w.u32(UInt32(desc.storagePixels.size()));
  w.u32(UInt32(packed.size()));
  w.u16(UInt16(desc.blobs.size()));
  w.u8(desc.pixelFormat);
  w.u8(UInt8(kVXBlobSetKindAtlas));
  w.u16(desc.textureWidth);
  w.u16(desc.textureHeight);
  for (const VXBlobDesc& blob : desc.blobs) {
    w.u16(blob.globalId);
    // Bit 1 is derived from the mask, not taken from the caller: flag 1 with a mask is stored as
    // 3. The reader works out the mask length from width and height, so hitMask must hold exactly
    // vxHitMaskWords words or the following records shift.
    w.u8(UInt8((blob.flag & 1) | (blob.hitMask.empty() ? 0 : kFlagHitMask)));
    // The count has a single byte in the record, so a blob may have at most 255 pieces.
    w.u8(UInt8(blob.pieces.size()));
    w.u16(blob.width);
    w.u16(blob.height);
    vxWritePieces(w, blob.pieces);
    for (UInt16 word : blob.hitMask) w.u16(word);
  }
  w.bytes(packed.data(), UInt32(packed.size()));
  return w.take();
}

bool vxParseBlobSetHeader(const UInt8* data, UInt32 size, VXBlobSetHeader* out) {
  VXByteReader r(data, size);
  out->tableOffset = r.u16();
  out->unpackedSize = r.u32();
  out->packedSize = r.u32();
  out->blobCount = r.u16();
  out->pixelFormat = r.u8();
  out->storageKind = r.i8();
  // One check is enough because a short read makes the later ones fail too; on false the missing
  // fields are zero.
  return r.ok();
}

VXStatus VXBlobSet::load(Int16 setId, UInt16 reserved, UInt8 overrideOnly) {
  const VXStatus status = loadResource(setId, reserved, overrideOnly);
  // The id is stored only after success, so a failed load leaves the previous value.
  if (status >= 0) m_setId = setId;
  return status;
}

VXStatus VXBlobSet::loadResource(Int16 setId, UInt16 reserved, UInt8 overrideOnly) {
  return vxUseGraphicsResource(kBlobSetType, UInt16(setId), overrideOnly, vxErrFailed,
                               [&](const UInt8* data, UInt32 size) -> VXStatus {
                                 if (gVXColourDepth != 16 && gVXColourDepth != 32) return vxErrFailed;
                                 return parse(data, size, reserved);
                               });
}

VXStatus VXBlobSet::parse(const UInt8* data, UInt32 size, UInt16) {
  VXBlobSetHeader header;
  if (!data || !vxParseBlobSetHeader(data, size, &header)) return vxErrStreamShort;
  if (header.storageKind != kVXBlobSetKindAtlas) return vxErrFailed;
  // An offset equal to size passes here and fails on the first read of the table. The check also
  // keeps the subtraction below from wrapping.
  if (header.tableOffset > size) return vxErrStreamShort;
  const VXStatus status = parseBlobTable(data + header.tableOffset, size - header.tableOffset,
                                         Int16(header.blobCount), header.pixelFormat, header.packedSize,
                                         header.unpackedSize);
  // A set that failed leaves nothing behind in the global blob table.
  if (status < 0) clear();
  return status;
}

VXStatus VXBlobSet::parseBlobTable(const UInt8* table, UInt32 size, Int16 count, UInt8 pixelFormat,
                                   UInt32 packedSize, UInt32 unpackedSize) {
  VXByteReader r(table, size);
  const UInt16 textureWidth = r.u16();
  const UInt16 textureHeight = r.u16();
  if (r.failed()) return vxErrStreamShort;
  m_texture.setSize(textureWidth, textureHeight);
  m_texture.create();
  // The count is a UInt16 in the file.
  const UInt32 records = UInt16(count);
  for (UInt32 i = 0; i < records; ++i) {
    VXBlob* blob = readBlobRecord(r, pixelFormat, &m_texture);
    // Blobs entered by earlier rounds stay in m_blobs, and parse removes them through clear.
    if (!blob) return vxErrStreamShort;
    m_blobs.push_back(blob);
    vxEnterBlob(blob);
  }
  // The packed pixels start right after the last record; bytes beyond packedSize are ignored.
  if (packedSize > r.remaining()) return vxErrStreamShort;
  return uploadPixels(table + r.position(), pixelFormat, packedSize, unpackedSize);
}

VXStatus VXBlobSet::uploadPixels(const UInt8* packed, UInt8 pixelFormat, UInt32 packedSize, UInt32 unpackedSize) {
  return vxInflateAndUpload(&m_texture, packed, packedSize, unpackedSize, pixelFormat);
}

VXStatus VXBlobSet::clear() {
  for (VXBlob* blob : m_blobs) {
    // A blob leaves the global table before it is deleted, so no lookup can return a freed blob.
    // Emptying the list afterwards lets the destructor call clear again after a failed parse.
    vxRemoveBlob(blob);
    delete blob;
  }
  m_blobs.clear();
  m_texture.destroy();
  return vxErrNone;
}

VXStatus vxLoadBlobSet(Int16 setId, UInt16 reserved, UInt8 overrideOnly) {
  // A set already in the table is kept as it is, so loading the same id twice neither reads the
  // resource again nor enters its blobs twice.
  if (vxFindBlobSet(setId)) return vxErrNone;
  VXBlobSet* set = new (std::nothrow) VXBlobSet;
  if (!set) return vxErrNoMemory;
  const VXStatus status = set->load(setId, reserved, overrideOnly);
  if (status < 0) {
    delete set;
    return status;
  }
  // The set is complete by now and its blobs are in the global table; when no slot is free,
  // deleting the set takes them out again.
  if (vxAddBlobSet(set) < 0) {
    delete set;
    return vxErrFull;
  }
  return vxErrNone;
}

VXStatus vxUnloadBlobSet(Int16 setId) {
  VXBlobSet* set = vxFindBlobSet(setId);
  if (!set) return vxErrFailed;
  // The table entry goes first, as the set's memory is freed next.
  vxRemoveBlobSet(set);
  delete set;
  return vxErrNone;
}

VXStatus vxReloadLostBlobSets() {
  // Collected first: a reload puts the set into the first free slot, which
  // the scan may not have reached yet.
  std::vector<Int16> lost;
  for (UInt16 i = 0; i < vxBlobSetTableCapacity(); ++i) {
    VXBlobSet* set = vxBlobSetAt(i);
    // Sets without blobs are passed over. Ids are collected, not pointers, because unloading
    // deletes the set object.
    if (set && !set->m_blobs.empty() && set->m_texture.reupload() != vxErrNone) lost.push_back(set->m_setId);
  }
  for (Int16 id : lost) {
    vxUnloadBlobSet(id);
    vxLoadBlobSet(id, 0, 0);
  }
  return vxErrNone;
}
