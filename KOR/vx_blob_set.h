// VXBlobSet: one "vBST" resource, the texture atlas and its blobs. Every
// blob enters the global blob table under its global id while the set is
// loaded.
#pragma once

#include <vector>

#include "KOR/vx_blob.h"
#include "KOR/vx_texture.h"
#include "KOR/vx_types.h"

class VXBlob;

// The first 14 bytes of a vBST resource.
struct VXBlobSetHeader {
  UInt16 tableOffset;
  UInt32 unpackedSize;
  UInt32 packedSize;
  UInt16 blobCount;
  UInt8 pixelFormat;
  Int8 storageKind;  // 4 is the only kind that is loaded
};

const UInt32 kVXBlobSetHeaderBytes = 14;
const Int8 kVXBlobSetKindAtlas = 4;

class VXBlobSet {
 public:
  VXBlobSet() = default;
  virtual ~VXBlobSet();
  VXBlobSet(const VXBlobSet&) = delete;
  VXBlobSet& operator=(const VXBlobSet&) = delete;

  // Loads resource ("vBST", setId); on success setId is the id.
  VXStatus load(Int16 setId, UInt16 reserved, UInt8 overrideOnly);
  VXStatus loadResource(Int16 setId, UInt16 reserved, UInt8 overrideOnly);
  // Parses a whole vBST resource of size bytes: 0, -1 for a storage kind
  // other than 4 or corrupt pixel data, -10 (vxErrStreamShort) when an
  // offset or count reaches past the resource's end.
  VXStatus parse(const UInt8* data, UInt32 size, UInt16 reserved = 0);
  // The blob table (texture size, records, then the pixel data), size bytes
  // from table to the resource's end.
  VXStatus parseBlobTable(const UInt8* table, UInt32 size, Int16 count, UInt8 pixelFormat, UInt32 packedSize,
                          UInt32 unpackedSize);
  // Inflates packedSize bytes into the atlas and uploads it.
  VXStatus uploadPixels(const UInt8* packed, UInt8 pixelFormat, UInt32 packedSize, UInt32 unpackedSize);
  // Deletes every blob (leaving the global table) and the texture; 0.
  VXStatus clear();

  Int16 m_setId = 0;
  std::vector<VXBlob*> m_blobs;
  VXTexture m_texture;
};

// What a vBST resource is written from: the atlas as a whole storage image
// in the format's layout, and its blobs.
struct VXBlobDesc {
  UInt16 globalId = 0;
  UInt8 flag = 0;  // bit 0 of the record's flags
  UInt16 width = 0;
  UInt16 height = 0;
  std::vector<VXBlobRect> pieces;
  std::vector<UInt16> hitMask;  // written (flags bit 1) when not empty
};

struct VXBlobSetDesc {
  UInt16 textureWidth = 0;  // the atlas size before rounding up
  UInt16 textureHeight = 0;
  UInt8 pixelFormat = 0;
  std::vector<UInt8> storagePixels;
  std::vector<VXBlobDesc> blobs;
};

class VXByteWriter;
// Pieces as a vBST or vFN2 record stores them (six UInt16 each).
void vxWritePieces(VXByteWriter& w, const std::vector<VXBlobRect>& pieces);

// A vBST resource of storage kind 4.
std::vector<UInt8> vxWriteBlobSet(const VXBlobSetDesc& desc);

// Reads the 14-byte header; false when the data are shorter.
bool vxParseBlobSetHeader(const UInt8* data, UInt32 size, VXBlobSetHeader* out);

// Loads the set with id setId into the set table: 0 when loaded now or
// already; -2 when the table is full; else the failure of the load.
VXStatus vxLoadBlobSet(Int16 setId, UInt16 reserved, UInt8 overrideOnly);
// 0, or -1 when the set is not loaded.
VXStatus vxUnloadBlobSet(Int16 setId);
VXStatus vxReloadLostBlobSets();
