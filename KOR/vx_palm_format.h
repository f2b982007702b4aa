// The Palm database file format shared by the record and resource databases
// and by the resource compiler: the 78-byte big-endian header, the entry
// tables, and the compressed-resource form (a 4-byte length, then a zlib
// stream). Keeping it in one place means every reader and writer of ".pdb"
// files agrees on every byte.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "KOR/vx_types.h"

class VXByteReader;
class VXByteWriter;

constexpr UInt32 vxPalmHeaderSize = 78;
constexpr UInt32 vxPalmGapSize = 2;
constexpr UInt32 vxPalmRecordEntrySize = 8;
constexpr UInt32 vxPalmResourceEntrySize = 10;
constexpr UInt32 vxPalmNameSize = 32;  // NUL-padded, at most 31 characters
constexpr UInt16 vxPalmAttrResource = 0x0001;
constexpr UInt16 vxPalmAttrBackup = 0x0008;

// Every header field, in file order. Kept with an open database and written
// back unchanged by a save, except numRecords.
struct VXPalmHeader {
  char name[vxPalmNameSize];  // always NUL-terminated in memory
  UInt16 attributes;
  UInt16 version;
  UInt32 creationDate;
  UInt32 modificationDate;
  UInt32 lastBackupDate;
  UInt32 modificationNumber;
  UInt32 appInfoID;
  UInt32 sortInfoID;
  UInt32 type;
  UInt32 creator;
  UInt32 uniqueIDSeed;
  UInt32 nextRecordListID;
  UInt16 numRecords;
};

// One stored block of a database file, located by the entry table.
struct VXPalmEntry {
  UInt32 type;       // resource form only
  UInt16 id;         // resource form only
  UInt8 attribute;   // record form only
  UInt32 offset;     // from the start of the file
  UInt32 size;       // the stored size
};

// A block to be written: the stored bytes (already compressed if its type asks).
struct VXPalmBlock {
  UInt32 type;
  UInt16 id;
  UInt8 attribute;
  const UInt8* data;
  UInt32 size;
};

void vxPalmClearHeader(VXPalmHeader& header);
// The header of a newly created database (attributes 8 or 9, version 1, the
// rest 0). A name longer than 31 characters is cut to fit the field.
void vxPalmNewHeader(VXPalmHeader& header, const char* name, UInt32 creator, UInt32 type,
                     bool resourceForm);
void vxPalmSetName(VXPalmHeader& header, const char* name);
// False when fewer than 78 bytes remain.
bool vxPalmReadHeader(VXByteReader& reader, VXPalmHeader& header);
void vxPalmWriteHeader(VXByteWriter& writer, const VXPalmHeader& header);

// Reads count entries of either form and works out each block's size from the
// next entry's offset (the last block runs to fileSize). Offsets that go
// backwards or beyond the end of the file make the table inconsistent:
// vxErrFailed, so that no size is ever negative or reaches past the file.
VXStatus vxPalmReadEntries(VXByteReader& reader, UInt16 count, bool resourceForm,
                           uint64_t fileSize, std::vector<VXPalmEntry>& out);

// Header, entries (offsets computed here), the 2 gap bytes and the data, in
// the order given. Fails with vxErrFailed when the blocks do not fit the
// format (more than 65535 of them, or a file beyond 4 GiB).
VXStatus vxPalmBuildFile(const VXPalmHeader& header, bool resourceForm,
                         const std::vector<VXPalmBlock>& blocks, std::vector<UInt8>& out);

// A type is stored compressed when its code's last character is 'z' (the
// byte at the lowest address on the little-endian machines that wrote the
// files). "zTSL" starts with 'z' and so stays plain.
bool vxPalmIsCompressedType(UInt32 type);
// The stored form of a compressed resource: the inflated length as 4 bytes
// little-endian (the native order of those machines), then a zlib stream.
VXStatus vxPalmCompressResource(const UInt8* data, UInt32 size, std::vector<UInt8>& stored);
// Inflates a stored compressed resource into a new block of exactly the
// length its first 4 bytes give. A short block, a length that no zlib stream
// of that size could produce, a corrupt stream or one that inflates to
// another length all give vxErrFailed; allocation failure gives vxErrNoMemory.
VXStatus vxPalmInflateResource(const UInt8* stored, UInt32 storedSize,
                               std::unique_ptr<UInt8[]>& out, UInt32& outSize);
