// VXBlob: a sprite made of rectangular pieces cut from its set's texture
// atlas, reached everywhere by its global blob id.
#pragma once

#include <vector>

#include "KOR/vx_types.h"

class VXTexture;

// One piece: where it lies inside the blob's box and its top left corner in
// the atlas, in texels (unsigned 16-bit values in the file).
struct VXBlobRect {
  Int32 offsetX = 0;
  Int32 offsetY = 0;
  Int32 width = 0;
  Int32 height = 0;
  Int32 textureX = 0;
  Int32 textureY = 0;
};

class VXBlob {
 public:
  VXBlob() = default;
  virtual ~VXBlob();
  VXBlob(const VXBlob&) = delete;
  VXBlob& operator=(const VXBlob&) = delete;

  // The mask bit of pixel (x, y) of the box; 0 outside it or without a mask.
  UInt32 hitTest(Int32 x, Int32 y) const;
  // The mask bit under the screen point (px, py) for the blob drawn at
  // (x0, y0); 0 unless valid, inside the box and at colour depth 32.
  UInt32 hitTestAt(Int32 x0, Int32 y0, Int32 px, Int16 py) const;

  UInt8 m_valid = 0;
  Int16 m_width = 0;
  Int16 m_height = 0;
  UInt8 m_pixelFormat = 0;
  UInt8 m_flag = 0;
  // One bit per pixel of the box, bit i = x + width * y, LSB first within
  // each byte of the words as stored.
  std::vector<UInt16> m_hitMask;
  const VXTexture* m_texture = nullptr;
  std::vector<VXBlobRect> m_pieces;
  Int16 m_globalId = 0;
};

// Mask words a width x height box needs: ceil(width * height / 16).
UInt32 vxHitMaskWords(UInt32 width, UInt32 height);

// hitTestAt for a global blob id: 0 for an id outside the table or an
// empty entry.
UInt32 vxHitTestBlob(Int32 blobId, Int32 x0, Int32 y0, Int32 px, Int16 py);
