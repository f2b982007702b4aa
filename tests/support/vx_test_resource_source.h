// An in-memory resource source for tests of the resource manager: resources
// are byte vectors keyed by (type, id), and every request and give-back is
// counted so tests can see what the manager asked for.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "KOR/vx_byte_writer.h"
#include "KOR/vx_resource_source.h"

class VXTestResourceSource : public CVXResourceSource {
 public:
  void put(UInt32 type, UInt16 id, std::vector<UInt8> bytes) { m_resources[{type, id}] = std::move(bytes); }
  void put(UInt32 type, UInt16 id, const VXByteWriter& w) { put(type, id, w.data()); }
  // A text resource with its terminator.
  void putText(UInt32 type, UInt16 id, const std::string& text);

  VXResource* getResource(UInt32 type, UInt16 id) override;
  VXStatus releaseResource(VXResource* handle) override;
  VXStatus unlockResource(VXResource* handle) override;
  VXStatus preloadResources(const VXResourceOverride*) override { return 0; }
  Int16 loadAll(UInt32, UInt32) override { return 0; }
  Int16 freeAll() override {
    ++m_freeAlls;
    return 0;
  }

  int m_requests = 0;  // every getResource call
  int m_releases = 0;
  int m_unlocks = 0;
  int m_freeAlls = 0;
  int m_live = 0;  // handles out and not given back
  // When set, deleting the source counts into it (tests of ownership).
  int* m_deletedCounter = nullptr;
  ~VXTestResourceSource() override {
    if (m_deletedCounter) ++*m_deletedCounter;
  }

 private:
  std::map<std::pair<UInt32, UInt16>, std::vector<UInt8>> m_resources;
};
