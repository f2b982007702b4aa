// The thin road from the picture loaders to the core resource manager: the
// parsers work on byte buffers, and only this fetches them.
#pragma once

#include <functional>

#include "KOR/vx_types.h"

typedef std::function<VXStatus(const UInt8* data, UInt32 size)> VXResourceBytesFn;

// Fetches (type, id) through the core resource manager, hands its bytes to
// use, then unlocks and deletes the handle. -5 (vxErrNotFound) when there is
// no such resource; emptyStatus for a handle without data; else the result
// of use.
VXStatus vxUseGraphicsResource(UInt32 type, UInt16 id, UInt8 overrideOnly, VXStatus emptyStatus,
                               const VXResourceBytesFn& use);
