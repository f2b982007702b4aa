// The handle on one resource: the bytes a source lent out, or a text cut out
// of a string table that the handle owns. Users get a handle from the
// resource manager, read it, and delete it; every pointer taken from a handle
// is valid only while the handle lives.
#pragma once

#include <string>

#include "KOR/vx_types.h"

class CVXResourceSource;

class VXResource {
 public:
  VXResource() = default;
  ~VXResource();
  VXResource(const VXResource&) = delete;
  VXResource& operator=(const VXResource&) = delete;

  const UInt8* data() const { return m_data; }
  // Bytes behind data(); for a compressed type the inflated length.
  UInt32 size() const { return m_size; }
  UInt32 type() const { return m_type; }
  UInt16 id() const { return m_id; }

  // The data as a terminated text. Stored bytes that carry no terminator
  // within their size are copied once into an owned, terminated text, so no
  // reader ever runs past the resource.
  const char* text();
  // Length of text(); 0 without data.
  UInt16 textLength();
  // 1 after out holds the text, 0 without data.
  Int16 getText(std::string& out);
  // Copies at most bufferSize - 1 characters and a terminator; the count
  // copied. Nothing is written without data or without room for the
  // terminator.
  Int16 copyText(Int16 bufferSize, char* dest);
  // Makes the handle an owned vSTR text holding at most length characters.
  void setText(UInt16 id, const char* text, UInt16 length);
  // Gives the bytes back and lets the source free them once no other handle
  // uses them.
  VXStatus unlock();
  // Called by a source when it takes its bytes back: the handle no longer
  // refers to them, so a later unlock or delete does not give them back twice.
  void detachFromSource();

  // Filled by the source that made the handle.
  CVXResourceSource* m_source = nullptr;
  const UInt8* m_data = nullptr;
  UInt32 m_size = 0;
  UInt32 m_type = 0;
  UInt16 m_id = 0;
  UInt8 m_ownsText = 0;
  char* m_text = nullptr;

 private:
  void freeOwnedText();
};

// Resource types the core reads.
constexpr UInt32 vxResTypeString = vxFourCC("vSTR");
constexpr UInt32 vxResTypePalmString = vxFourCC("tSTR");
constexpr UInt32 vxResTypeStringHeader = vxFourCC("vSTH");
constexpr UInt32 vxResTypeStringTable = vxFourCC("vSTB");
constexpr UInt32 vxResTypeOverrides = vxFourCC("vRIL");
constexpr UInt32 vxResTypeProfileList = vxFourCC("vGML");
constexpr UInt32 vxResTypeScaleTable = vxFourCC("vSCA");
constexpr UInt32 vxResTypeMetrics = vxFourCC("vMET");

// The id that names no resource.
constexpr UInt16 vxResNoId = 65535;
