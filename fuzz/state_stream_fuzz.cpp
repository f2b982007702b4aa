// Runs a sequence of state-stream field operations chosen by the input over
// the rest of the input, in every mode, checking that nothing reaches
// outside the buffer.
#include <cstring>
#include <vector>

#include "VXF/vxf_state_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const UInt16 version = data[0] % 8;
  const size_t ops = data[1] % 32;
  if (size < 2 + ops) return 0;
  const uint8_t* program = data + 2;
  std::vector<UInt8> buffer(data + 2 + ops, data + size);
  for (UInt32 mode : {UInt32(vxfStreamMeasure), UInt32(vxfStreamReadMemory), UInt32(vxfStreamWriteMemory)}) {
    // An exactly sized copy, so that any touch past the end is caught.
    std::vector<UInt8> copy(buffer);
    VXFStateStream s = vxfMakeStateStream(version, mode, copy.empty() ? nullptr : copy.data(), UInt32(copy.size()));
    UInt8 u8[4] = {};
    UInt16 u16[4] = {};
    UInt32 u32[4] = {};
    char text[300];
    std::memset(text, 'x', sizeof text);
    for (size_t i = 0; i < ops; ++i) {
      const UInt8 op = program[i];
      const UInt16 minVersion = op >> 5;
      const UInt16 count = UInt16((op >> 3) & 3) + 1;
      switch (op & 7) {
        case 0: s.fieldU8(u8, count, minVersion); break;
        case 1: s.fieldU16(u16, count, minVersion); break;
        case 2: s.fieldU32(u32, count, minVersion); break;
        case 3: s.fieldString(UInt16(op), text, minVersion); break;
        case 4: s.fieldString16(UInt16(op), text, minVersion); break;
        case 5: s.m_checkpoint = s.m_position; break;
        case 6: s.m_position = s.m_checkpoint; break;
        default: s.m_position += op; break;
      }
    }
  }
  return 0;
}
