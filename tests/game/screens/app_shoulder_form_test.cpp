/*
 * Checks how page keys turn into gadget presses, using a form that records the control events it
 * receives instead of acting on them.
 */
#include "game/screens/app_shoulder_form.h"

#include <gtest/gtest.h>

#include <vector>

#include "VXF/gadgets/vxf_gadget_params.h"

namespace {

class RecordingShoulderForm : public CAppShoulderForm {
 public:
  Int16 onControl(const VXFGadgetEvent* event) override {
    presses.push_back(event->id);
    kinds.push_back(event->kind);
    // An unusual result, so the table can tell that onKey hands back what onControl returned.
    return 7;
  }
  std::vector<UInt16> presses;
  std::vector<UInt32> kinds;
};

TEST(AppShoulderForm, PageKeysBecomePressesOfGadgetsOneAndTwo) {
  // The key alone is not enough: 0xFF40 with a second value of 1 presses gadget 1, while with 0 it
  // is not handled.
  const struct {
    UInt16 key, second;
    Int16 result;
    UInt16 gadget;  // 0: nothing pressed
  } cases[] = {
      {0xFF40, 1, 7, 1}, {0xFF41, 1, 7, 2}, {0xFF40, 0, vxfNotHandled, 0},
      {0xFF42, 1, vxfNotHandled, 0}, {13, 1, vxfNotHandled, 0},
  };
  for (const auto& c : cases) {
    RecordingShoulderForm form;
    VXFKeyEvent event{c.key, c.second, 0};
    EXPECT_EQ(form.onKey(&event), c.result) << std::hex << c.key;
    if (c.gadget) {
      ASSERT_EQ(form.presses.size(), 1u);
      EXPECT_EQ(form.presses[0], c.gadget);
      EXPECT_EQ(form.kinds[0], 1u);
    } else {
      EXPECT_TRUE(form.presses.empty());
    }
  }
}

}  // namespace
