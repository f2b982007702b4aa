// Word tables from the application's own resources.
#pragma once

#include "VXF/vxf_dict_source.h"

class VXFResourceHandle;

// Tables are lent through m_handle, so their pointers must not outlive the source.
class CVXFDictSourceResource : public CVXFDictSource {
 public:
  explicit CVXFDictSourceResource(CVXFDict* dict);
  ~CVXFDictSourceResource() override;

  UInt8 open(UInt32 tag) override;
  const UInt8* getTable(UInt32 type, UInt16 length, UInt32* size) override;

 private:
  // Owned; when its allocation failed, getTable returns null.
  VXFResourceHandle* m_handle;
};
