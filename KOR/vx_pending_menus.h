// Stands in for the colour widening of the gadget subsystem until it lands;
// the full-screen popup and the menu bar fill with colours made by it.
#pragma once

#include "KOR/vx_types.h"

// RGB565 to {255, r, g, b}, each channel widened by bit replication.
void colour565ToRGBA(UInt8 out[4], UInt16 colour);
