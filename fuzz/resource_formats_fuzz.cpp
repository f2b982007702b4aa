// Feeds arbitrary bytes to every resource layout the resource manager and
// the display metrics read: the readers directly, then the manager over a
// source whose override table, profile list, string-table header, string
// table, scale table, texts and metrics are all the input, split in parts.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "KOR/vx_display_metrics_base.h"
#include "KOR/vx_resource_formats.h"
#include "KOR/vx_resource_manager.h"

namespace {

class FuzzSource : public CVXResourceSource {
 public:
  std::map<std::pair<UInt32, UInt16>, std::vector<UInt8>> m_resources;
  VXResource* getResource(UInt32 type, UInt16 id) override {
    auto it = m_resources.find({type, id});
    if (id == 65535 || it == m_resources.end()) return nullptr;
    VXResource* res = new VXResource();
    res->m_source = this;
    // An empty resource still has a (zero-length) block.
    res->m_data = it->second.empty() ? reinterpret_cast<const UInt8*>(this) : it->second.data();
    res->m_size = UInt32(it->second.size());
    res->m_type = type;
    res->m_id = id;
    return res;
  }
  VXStatus releaseResource(VXResource* handle) override {
    handle->detachFromSource();
    return 0;
  }
  VXStatus unlockResource(VXResource* handle) override { return releaseResource(handle); }
  VXStatus preloadResources(const VXResourceOverride*) override { return 0; }
  Int16 loadAll(UInt32, UInt32) override { return 0; }
  Int16 freeAll() override { return 0; }
};

// Exactly-sized copies, so the sanitizer sees any read past a resource.
std::vector<UInt8> part(const uint8_t* data, size_t size, size_t index, size_t parts) {
  size_t begin = size * index / parts, end = size * (index + 1) / parts;
  return std::vector<UInt8>(data + begin, data + end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const UInt32 n = UInt32(size);
  {
    std::vector<UInt8> whole(data, data + size);
    std::vector<VXOverrideRecord> records;
    vxReadOverrideTable(whole.data(), n, records);
    std::vector<Int16> profiles;
    vxReadProfileList(whole.data(), n, profiles);
    VXStringTableHeader header;
    vxReadStringTableHeader(whole.data(), n, header);
    const UInt8* text = nullptr;
    UInt16 length = 0;
    for (UInt16 id : {0, 1, 7, 300, 65535})
      if (vxFindTableString(whole.data(), n, id, &text, &length) == 0 && length) {
        volatile UInt8 last = text[length - 1];
        (void)last;
      }
    std::vector<UInt16> values;
    vxReadScaleTable(whole.data(), n, values);
    std::vector<VXMetricsProfile> metrics;
    vxReadMetricsProfiles(whole.data(), n, metrics);
  }

  // The same bytes as every resource of one source, in seven parts.
  const size_t parts = 7;
  auto* source = new FuzzSource();
  source->m_resources[{vxResTypeOverrides, 1}] = part(data, size, 0, parts);
  source->m_resources[{vxResTypeProfileList, 0}] = part(data, size, 1, parts);
  source->m_resources[{vxResTypeStringHeader, 0}] = part(data, size, 2, parts);
  std::vector<UInt8> table = part(data, size, 3, parts);
  source->m_resources[{vxResTypeScaleTable, 1}] = part(data, size, 4, parts);
  source->m_resources[{vxResTypeString, 9}] = part(data, size, 5, parts);
  source->m_resources[{vxResTypeMetrics, 1}] = part(data, size, 6, parts);
  // Make the string table reachable from whatever the header selects.
  {
    VXStringTableHeader header;
    const std::vector<UInt8>& h = source->m_resources[{vxResTypeStringHeader, 0}];
    if (vxReadStringTableHeader(h.data(), UInt32(h.size()), header) == 0)
      for (const VXStringTableEntry& e : header.entries)
        for (UInt32 t = 0; t < header.tableCount && t < 4; ++t)
          source->m_resources[{vxResTypeStringTable, UInt16(e.firstTable + t)}] = table;
  }

  VXResourceManager* saved = gVXResourceManager;
  VXResourceManager manager;
  gVXResourceManager = &manager;
  manager.addSource(source);
  Int16 language = size >= 2 ? Int16(data[0] << 8 | data[1]) : Int16(1033);
  manager.setProfileAndLanguage(size >= 3 ? Int16(data[2]) : Int16(0), language);
  for (UInt16 id : {0, 1, 9, 255, 1000, 65535}) {
    std::unique_ptr<VXResource> res(manager.getString(id));
    if (res) {
      char buffer[16];
      res->copyText(sizeof buffer, buffer);
      res->textLength();
    }
  }
  for (UInt32 i = 0; i < 4; ++i) manager.scaValue(i);
  std::unique_ptr<VXResource> form(manager.get(vxFourCC("vFRM"), 1, 0));
  VXDisplayMetricsBase metrics;
  metrics.loadProfiles(1);
  Int32 w = 0, h = 0;
  metrics.fitScreenSize(metrics.findMatchingProfile(), &w, &h);
  gVXResourceManager = saved;
  return 0;
}
