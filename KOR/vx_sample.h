// One loaded sound: its sample descriptor and the resource that holds the
// descriptor's bytes, both owned.
#pragma once

#include "KOR/vx_types.h"

class AuSampleData;
class VXResource;

class VXSample {
 public:
  VXSample() = default;
  // Deletes the descriptor, then gives the resource back to its source.
  virtual ~VXSample();
  VXSample(const VXSample&) = delete;
  VXSample& operator=(const VXSample&) = delete;

  // Loads sound id from the first of its resource types that exists: -5 when
  // none does, -1 when the resource has no bytes, the descriptor's status
  // when the bytes are no sound it can play (nothing is kept then), else 0.
  VXStatus load(UInt16 id);

  AuSampleData* m_data = nullptr;
  VXResource* m_resource = nullptr;
};
