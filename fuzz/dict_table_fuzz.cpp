// Every query of the word dictionary over one word table of arbitrary bytes,
// which every source request receives: no byte may be read past the table.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "VXF/vxf_dict.h"
#include "VXF/vxf_dict_source.h"

namespace {

class BytesSource : public CVXFDictSource {
 public:
  BytesSource(CVXFDict* d, const uint8_t* data, size_t size) : CVXFDictSource(d), m_bytes(data, data + size) {}
  UInt8 open(UInt32) override { return 1; }
  const UInt8* getTable(UInt32, UInt16, UInt32* size) override {
    // A copy of exactly the input's size, so a read past it is caught.
    m_copy.assign(m_bytes.begin(), m_bytes.end());
    *size = UInt32(m_copy.size());
    return m_copy.empty() ? nullptr : m_copy.data();
  }

 private:
  std::vector<UInt8> m_bytes;
  std::vector<UInt8> m_copy;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CVXFDict dict;
  dict.init(0, 1);
  dict.addSource(new BytesSource(&dict, data, size));
  dict.setLanguage(1033);
  dict.isWord("ABCDE");
  dict.isWord("AB");
  dict.findMatches("A?C?", 50, 0, 3, 0, 63);
  dict.findAnagrams("ABCDE", 50, 2, 5, 0, 3, 0, 63);
  dict.findInString("ABCDEF", 50, 2, 6, 0, 3, 0, 63);
  dict.randomWord(2, 5, 0, 3, 0, 63);
  if (size > 2) {
    UInt32 offset = 0;
    const UInt16 recordSize = UInt16(1 + data[0] % 8);
    CVXFDict::findInTable(data, data, UInt32(size), recordSize, &offset);
  }
  return 0;
}
