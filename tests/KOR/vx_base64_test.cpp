/*
 * Encodes short byte strings and compares the Base64 text; lengths from zero to six cover all
 * three padding forms, and bytes above 0x7f show that input is taken as unsigned.
 */
#include "KOR/vx_base64.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Base64Test, EncodesTheStandardVectors) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
               {"\xff\xfe\xfd", "//79"}};
  for (const Case& c : cases) {
    EXPECT_EQ(vxBase64Encode(reinterpret_cast<const UInt8*>(c.in), Int32(strlen(c.in))), c.out) << c.in;
  }
}

TEST(Base64Test, NegativeLengthGivesAnEmptyText) {
  const UInt8 data[] = {1, 2, 3};
  EXPECT_EQ(vxBase64Encode(data, -3), "");
}

}  // namespace
