// Feeds arbitrary bytes to gadget creation as a form's record run: the first
// two bytes are the record count, the rest the records. The handler sits in
// a form of a small application (graphics facade without a pipe, a glyph
// font, metrics), so every gadget class can be built, text entries and
// timers included; what runs is the bounded reading of every record type,
// nested handlers included, and the layout that follows. Then the gadgets
// get a pen, a key and a frame, and are saved and read back through the
// binary stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_state_stream.h"
#include "game/app_layout_table.h"
#include "support/vxf_gadget_test_support.h"

namespace {

GadgetWorld& world() {
  static GadgetWorld* w = [] {
    GadgetWorld* made = new GadgetWorld();
    made->app.m_metrics = new CVXFMetrics(&made->app);
    return made;
  }();
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const Int16 kValues[] = {0, 10, -5, 300, 32767, -32768, 50};
  static const LayoutTable kTable = {kValues, UInt16(sizeof kValues / sizeof kValues[0])};
  GadgetWorld& w = world();
  vxfSetLayoutTable(&kTable);

  const UInt16 count = UInt16((data[0] << 8) | data[1]);
  CVXFGadgetHandler& root = *w.makeRoot(0, 0, 320, 0xFFFF);
  VXStatus status = 0;
  const UInt32 used = root.createGadgets(count, data + 2, UInt32(size - 2), 0, 0, 127, &status);
  if (used > size - 2) __builtin_trap();

  root.setFocus(0xFFFF, 1);
  root.handlePen(vxPenDown, 10, 10);
  root.handlePen(vxPenUp, 10, 10);
  root.handleKey(vxKeyTab, 1);
  root.update();

  VXFStateStream measure = vxfMakeStateStream(3, vxfStreamMeasure, nullptr, 0);
  if (root.streamState(&measure) == 0 && measure.m_position < 1u << 20) {
    std::vector<UInt8> bytes(measure.m_position + 1);
    VXFStateStream out = vxfMakeStateStream(3, vxfStreamWriteMemory, bytes.data(), measure.m_position);
    root.streamState(&out);
    VXFStateStream in = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), measure.m_position);
    root.streamState(&in);
  }
  w.root.reset();
  return 0;
}
