#include "KOR/vx_resource_source_pdb.h"

// TEMPORARY until the Palm database classes land on main.
CVXResourceSourcePDB::CVXResourceSourcePDB(const char*, UInt32, UInt32, UInt8) {}
CVXResourceSourcePDB::~CVXResourceSourcePDB() {}
VXResource* CVXResourceSourcePDB::getResource(UInt32, UInt16) { return nullptr; }
VXStatus CVXResourceSourcePDB::releaseResource(VXResource*) { return 0; }
VXStatus CVXResourceSourcePDB::unlockResource(VXResource*) { return 0; }
VXStatus CVXResourceSourcePDB::preloadResources(const VXResourceOverride*) { return 0; }
Int16 CVXResourceSourcePDB::loadAll(UInt32, UInt32) { return 0; }
Int16 CVXResourceSourcePDB::freeAll() { return 0; }
bool CVXResourceSourcePDB::hasResource(UInt32, UInt16) { return false; }
UInt32 CVXResourceSourcePDB::liveHandles(UInt32, UInt16) const { return 0; }
VXStatus vxFindResourceDatabases(UInt32, UInt32, std::vector<std::string>&) { return -1; }
