// The framework resource manager and resource holder have landed; this
// header only forwards to them until the includes point there directly.
#pragma once

#include "VXF/vxf_resource_handle.h"
#include "VXF/vxf_resource_manager.h"
