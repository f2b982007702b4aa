// Nothing stands in here any more: the framework resource manager and the
// resource holder are in VXF/vxf_resource_manager and VXF/vxf_resource_handle.
#include "KOR/vx_pending_framework.h"
