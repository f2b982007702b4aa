/*
 * Keeps all records of an open database in memory. open() matches the header, then readRecords
 * loads every record; callers edit the bytes through the pointers from recordData and newRecord.
 * Nothing reaches the disk until save(), which rebuilds the whole file and hands it to
 * vxWriteFileAtomic. close() and the destructor also save an open database, while remove()
 * discards it. create() writes a file without records but does not open it, so open() must follow.
 */
#include "KOR/vx_record_database_linux.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "KOR/vx_atomic_file.h"
#include "KOR/vx_byte_reader.h"

CVXRecordDatabase* vxNewRecordDatabase() { return new (std::nothrow) CVXRecordDatabaseLinux(); }

CVXRecordDatabaseLinux::CVXRecordDatabaseLinux() : m_core(new CVXCoreDatabaseLinux()) {
  vxPalmClearHeader(m_header);
}

CVXRecordDatabaseLinux::~CVXRecordDatabaseLinux() {
  // The status is lost here; a caller that must know whether the data was written calls close()
  // first.
  if (m_isOpen) save();
}

VXStatus CVXRecordDatabaseLinux::create(const char* name, UInt32 creator, UInt32 type) {
  char path[CVXCoreDatabaseLinux::kPathSize];
  if (!m_core->buildPath(path, name, true, true)) return vxErrFailed;
  VXPalmHeader header;
  vxPalmNewHeader(header, name, creator, type, false);
  std::vector<UInt8> bytes;
  if (vxPalmBuildFile(header, false, {}, bytes) != vxErrNone) return vxErrFailed;
  return vxWriteFileAtomic(path, bytes.data(), bytes.size());
}

VXStatus CVXRecordDatabaseLinux::open(const char* name, UInt32 creator, UInt32 type,
                                      bool anyName) {
  if (m_isOpen) return vxErrNoDatabase;
  vxPalmClearHeader(m_header);
  char path[CVXCoreDatabaseLinux::kPathSize];
  if (!m_core->buildPath(path, name, true, false)) return vxErrNoDatabase;
  FILE* f = std::fopen(path, "rb");
  if (!f) return vxErrNoDatabase;
  UInt8 bytes[vxPalmHeaderSize];
  VXPalmHeader header;
  VXByteReader r(bytes, sizeof bytes);
  // The reader was set up over a buffer that is still empty, so the order of the && matters: the
  // header is parsed only after all 78 bytes have arrived.
  bool match = std::fread(bytes, 1, sizeof bytes, f) == sizeof bytes &&
               vxPalmReadHeader(r, header) && header.creator == creator && header.type == type;
  if (match && !anyName) {
    // The wanted name is cut to 31 characters just as the stored one was, so a 40-character name
    // still matches the file created with it. Case is ignored.
    char wanted[vxPalmNameSize] = {};
    std::strncpy(wanted, name ? name : "", sizeof wanted - 1);
    match = ::strcasecmp(wanted, header.name) == 0;
  }
  if (!match) {
    std::fclose(f);
    return vxErrNoDatabase;
  }
  // readRecords takes the record count from m_header and expects the file position just after the
  // header, so both must be in place before the call.
  m_header = header;
  m_path = path;
  m_isOpen = 1;
  VXStatus status = readRecords(f);
  std::fclose(f);
  if (status != vxErrNone) {
    // Drops the records loaded before the failure and marks the database closed, so the destructor
    // cannot save a partial list over the file.
    m_records.clear();
    m_isOpen = 0;
    m_path.clear();
    vxPalmClearHeader(m_header);
  }
  return status;
}

VXStatus CVXRecordDatabaseLinux::readRecords(FILE* f) {
  struct stat st;
  if (::fstat(::fileno(f), &st) != 0) return vxErrFailed;
  // The gap is read together with the entries: 3 records take 3 * 8 + 2 = 26 bytes, and a file
  // ending before that is refused.
  std::vector<UInt8> table(size_t(m_header.numRecords) * vxPalmRecordEntrySize + vxPalmGapSize);
  if (std::fread(table.data(), 1, table.size(), f) != table.size()) return vxErrFailed;
  VXByteReader tr(table.data(), UInt32(table.size()));
  std::vector<VXPalmEntry> entries;
  // Checking against the real file length also keeps every allocation below within the size of the
  // file.
  if (vxPalmReadEntries(tr, m_header.numRecords, false, uint64_t(st.st_size), entries) != vxErrNone) {
    return vxErrFailed;
  }
  // Each record is read from where its entry says it lies, so files with an
  // application-info block before the records read correctly too.
  for (const VXPalmEntry& e : entries) {
    VXDatabaseRecord rec;
    rec.attribute = e.attribute;
    rec.size = e.size;
    rec.data.reset(new (std::nothrow) UInt8[size_t(e.size) + 1]);
    if (!rec.data) return vxErrFailed;
    if (fseeko(f, off_t(e.offset), SEEK_SET) != 0) return vxErrFailed;
    if (e.size && std::fread(rec.data.get(), 1, e.size, f) != e.size) return vxErrFailed;
    m_records.push_back(std::move(rec));
  }
  return vxErrNone;
}

VXStatus CVXRecordDatabaseLinux::save() {
  if (!m_isOpen) return vxErrFailed;
  std::vector<VXPalmBlock> blocks;
  blocks.reserve(m_records.size());
  for (const VXDatabaseRecord& r : m_records) {
    // The blocks only borrow the record memory, so m_records must not change until the file is
    // built.
    blocks.push_back(VXPalmBlock{0, 0, r.attribute, r.data.get(), r.size});
  }
  std::vector<UInt8> bytes;
  if (vxPalmBuildFile(m_header, false, blocks, bytes) != vxErrNone) return vxErrFailed;
  if (vxWriteFileAtomic(m_path.c_str(), bytes.data(), bytes.size()) != vxErrNone) {
    return vxErrFailed;
  }
  // Updated only after a successful write, so the kept header goes on describing the file on disk.
  m_header.numRecords = UInt16(m_records.size());
  return vxErrNone;
}

VXStatus CVXRecordDatabaseLinux::close() {
  VXStatus status = vxErrFailed;
  if (m_isOpen) {
    // The database closes and its records are dropped even if this save fails. A caller that wants
    // to retry must call save() itself and check it before closing.
    status = save();
    m_isOpen = 0;
  }
  m_records.clear();
  return status;
}

VXStatus CVXRecordDatabaseLinux::remove() {
  if (m_isOpen) {
    ::unlink(m_path.c_str());
    // Clearing the flag keeps the destructor from writing the file again. On a closed database no
    // file is deleted, yet the result is still vxErrNone.
    m_isOpen = 0;
    m_path.clear();
    vxPalmClearHeader(m_header);
  }
  m_records.clear();
  return vxErrNone;
}

// The pointer survives the adding of other records, since a growing list moves the records but not
// their data blocks. close() and remove() free it.
UInt8* CVXRecordDatabaseLinux::recordData(UInt16 index) {
  return index < m_records.size() ? m_records[index].data.get() : nullptr;
}

UInt16 CVXRecordDatabaseLinux::recordSize(UInt16 index) {
  // A record of 70000 bytes reports 70000 - 65536 = 4464.
  return index < m_records.size() ? UInt16(m_records[index].size) : 0;
}

UInt8* CVXRecordDatabaseLinux::newRecord(UInt32 size, UInt16* index) {
  // The count must still fit the header's 16-bit field.
  if (m_records.size() >= 0xFFFF) return nullptr;
  VXDatabaseRecord rec;
  rec.size = size;
  rec.data.reset(new (std::nothrow) UInt8[size_t(size) + 1]());
  if (!rec.data) return nullptr;
  // The count before the append is the new record's index; *index stays unchanged when the
  // allocation fails.
  if (index) *index = UInt16(m_records.size());
  m_records.push_back(std::move(rec));
  return m_records.back().data.get();
}
