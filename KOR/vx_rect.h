// Helpers on the shared rectangle type (top-left point and extent, pixels).
#pragma once

#include "KOR/vx_types.h"

// True when (x, y) lies inside: left and top edges included, right and
// bottom excluded.
bool vxRectContains(const VXRect* rect, Int16 x, Int16 y);

void vxRectSet(VXRect* rect, Int16 x, Int16 y, Int16 width, Int16 height);

// The overlap of a and b into out; its width and height are never below 0.
void vxRectIntersect(const VXRect* a, const VXRect* b, VXRect* out);

void vxRectCopy(VXRect* to, const VXRect* from);
