/*
 * Chooses which set of string tables a source uses and finds single strings in it.
 * selectStringTable() has to pick a set first; until then findString() returns null.
 */
#include "KOR/vx_resource_source.h"

#include <memory>
#include <new>

#include "KOR/vx_resource_formats.h"

bool CVXResourceSource::hasResource(UInt32, UInt16) { return false; }

VXStatus CVXResourceSource::selectStringTable(UInt16 language, UInt8 profile) {
  // Cleared first, so that each early return leaves the source without string tables.
  m_hasStringTables = 0;
  m_tableCount = 0;
  m_firstTable = 0;
  std::unique_ptr<VXResource> res(getResource(vxResTypeStringHeader, 0));
  if (!res) return 0;
  VXStringTableHeader header;
  VXStatus status = vxReadStringTableHeader(res->data(), res->size(), header);
  if (status < 0) return status;

  // Exact language beats the 1033 fallback, which beats any other; within
  // each, the same profile beats "any profile". Nothing that scores 0 is
  // chosen and the first of equal scores wins.
  Int32 best = 0;
  UInt16 first = 0;
  for (const VXStringTableEntry& e : header.entries) {
    if (best > 33) break;
    // For language 1031 and profile 3, an entry (1031, 0) scores 33 and beats (1033, 3) with 18.
    // Only 34, exact on both, ends the search early.
    Int32 score = e.language == language ? 32 : e.language == 1033 ? 16 : 0;
    score += e.profile == profile ? 2 : e.profile == 0 ? 1 : 0;
    if (score > best) {
      best = score;
      first = e.firstTable;
    }
  }
  if (best == 0) return 0;
  m_hasStringTables = 1;
  m_tableCount = header.tableCount;
  m_firstTable = first;
  return 0;
}

VXResource* CVXResourceSource::findString(UInt16 id) {
  if (!m_hasStringTables || m_tableCount == 0) return nullptr;
  // With 4 tables from 100, id 10 is looked up in table 102, as 10 % 4 is 2.
  UInt16 tableId = UInt16(m_firstTable + id % m_tableCount);
  std::unique_ptr<VXResource> table(getResource(vxResTypeStringTable, tableId));
  if (!table) return nullptr;
  const UInt8* text = nullptr;
  UInt16 length = 0;
  if (vxFindTableString(table->data(), table->size(), id, &text, &length) < 0) return nullptr;
  VXResource* res = new (std::nothrow) VXResource();
  if (!res) return nullptr;
  // The text pointer leads into the table's bytes, which are held only until this method returns.
  res->setText(id, reinterpret_cast<const char*>(text), length);
  if (!res->data()) {
    delete res;
    return nullptr;
  }
  return res;
}
