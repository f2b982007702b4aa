/*
 * These tests pin the arithmetic of the fixed-factor scale functions. A table of single divisions
 * covers rounding of negative values and results too large for 16 bits. A second table pairs each
 * multiplier with its divider and checks that they undo each other and that products wrap at 32
 * bits.
 */
#include "VXF/vxf_scale_functions.h"

#include <gtest/gtest.h>

// Powers of two round down as an arithmetic shift does, so -33 / 32 gives -2. Other divisors drop
// the fraction, so -1 / 117 gives 0. Only the low 16 bits are kept: 2097152 / 64 is 32768, which
// reads as -32768, and INT32_MIN / 128 is -16777216, whose low 16 bits are 0.
TEST(VXFScaleFunctions, DividersShiftOrTruncateAndCutTo16Bits) {
  const struct {
    const char* name;
    VXFScaleDivFn fn;
    Int32 in;
    Int16 out;
  } cases[] = {
      {"scaleDiv128(-1)", scaleDiv128, -1, -1},        {"scaleDiv117(-1)", scaleDiv117, -1, 0},
      {"scaleDiv20(39)", scaleDiv20, 39, 1},           {"scaleDiv26(26624)", scaleDiv26, 26624, 1024},
      {"scaleDiv64(2^21)", scaleDiv64, 2097152, -32768}, {"scaleDiv32(-33)", scaleDiv32, -33, -2},
      {"scaleDiv128(-129)", scaleDiv128, -129, -2},    {"scaleDiv128(INT32_MIN)", scaleDiv128, INT32_MIN, 0},
      {"scaleDiv99(-199)", scaleDiv99, -199, -2},      {"scaleDiv94(188)", scaleDiv94, 188, 2},
      {"scaleDiv86(-86)", scaleDiv86, -86, -1},        {"scaleDiv59(118)", scaleDiv59, 118, 2},
      {"scaleDiv52(51)", scaleDiv52, 51, 0},           {"scaleDiv45(90)", scaleDiv45, 90, 2},
      {"scaleDiv43(-43)", scaleDiv43, -43, -1},        {"scaleDiv35(70)", scaleDiv35, 70, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << c.name;
}

TEST(VXFScaleFunctions, MultipliersWrapAt32BitsAndPairUp) {
  const struct {
    VXFScaleMulFn mul;
    VXFScaleDivFn div;
    UInt32 factor;
  } pairs[] = {{scaleMul128, scaleDiv128, 128}, {scaleMul117, scaleDiv117, 117}, {scaleMul99, scaleDiv99, 99},
               {scaleMul94, scaleDiv94, 94},    {scaleMul86, scaleDiv86, 86},    {scaleMul64, scaleDiv64, 64},
               {scaleMul59, scaleDiv59, 59},    {scaleMul52, scaleDiv52, 52},    {scaleMul45, scaleDiv45, 45},
               {scaleMul43, scaleDiv43, 43},    {scaleMul35, scaleDiv35, 35},    {scaleMul32, scaleDiv32, 32},
               {scaleMul26, scaleDiv26, 26},    {scaleMul20, scaleDiv20, 20}};
  for (const auto& p : pairs) {
    EXPECT_EQ(p.mul(1024), 1024 * p.factor) << p.factor;
    // For factor 117, 768 becomes 89856 and then 768 again, which still fits the 16-bit result.
    EXPECT_EQ(p.div(Int32(p.mul(768))), 768) << p.factor;
    // Only the lowest bit of the factor survives: odd factors such as 117 give 0x80000000, even
    // ones give 0.
    EXPECT_EQ(p.mul(0x80000000u), (0x80000000u * p.factor) & 0xFFFFFFFFu) << p.factor;
  }
  EXPECT_EQ(scaleMul26(1024), 26624u);
}
