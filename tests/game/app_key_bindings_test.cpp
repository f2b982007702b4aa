/*
 * Runs bindDefaultKeys over key maps with a chosen number of device keys and a chosen layout, then
 * reads the bindings back both ways: from key to button with query, and from button to keys with
 * keysForButton.
 */
#include "game/app_key_bindings.h"

#include <gtest/gtest.h>

#include <vector>

#include "VXF/vxf_key_map.h"

namespace {

// A key map whose layout the test chooses.
class LayoutKeyMap : public VXFKeyMap {
 public:
  LayoutKeyMap(const UInt16* keys, UInt16 count, UInt8 alternate) : VXFKeyMap(keys, count), m_alternate(alternate) {}
  UInt8 hasAlternateLayout() override { return m_alternate; }
  UInt8 m_alternate;
};

// Device key i has the code 100 + i.
const UInt16 kKeys[] = {100, 101, 102, 103, 104, 105, 106, 107, 108};

}  // namespace

TEST(AppKeyBindings, DefaultsFollowTheLayoutAndTheNumberOfDeviceKeys) {
  const struct {
    UInt16 deviceKeys;
    UInt8 alternate;
    std::vector<std::pair<UInt16, UInt16>> bound;  // key code, button
  } cases[] = {
      {9, 0, {{100, 0}, {101, 1}, {102, 2}, {103, 3}, {104, 8}}},
      {9, 1, {{100, 0}, {101, 1}, {107, 2}, {108, 3}, {106, 8}}},
      {5, 0, {{100, 0}, {101, 1}, {102, 2}, {103, 3}, {104, 8},
              {'2', 0}, {'8', 1}, {'4', 2}, {'6', 3}, {'5', 8}}},
  };
  for (const auto& c : cases) {
    // A count of 5 hides codes 105 to 108 from the map; that is the case where the digits are
    // bound too.
    LayoutKeyMap map(kKeys, c.deviceKeys, c.alternate);
    EXPECT_EQ(map.init(nullptr, bindDefaultKeys), vxErrNone);
    for (const auto& b : c.bound) {
      EXPECT_EQ(map.query(b.first), b.second)
          << "key " << b.first << " with " << c.deviceKeys << " keys, layout " << int(c.alternate);
    }
    UInt16 keys[8];
    UInt16 total = 0;
    // Summing the keys per button exposes an extra binding that no query above asks for; the
    // five-key case must give 5 + 5 = 10.
    for (UInt16 button : {0, 1, 2, 3, 8}) total = UInt16(total + map.keysForButton(button, 8, keys));
    EXPECT_EQ(total, c.bound.size()) << "nothing else is bound";
  }
  EXPECT_EQ(bindDefaultKeys(nullptr), vxErrNone);
}
