// The start-up configuration record: filled once by vxfConfigure (through the
// game's configuration function) before anything else runs, read-only after.
#pragma once

#include <string>

#include "KOR/vx_types.h"

struct VXAppConfig {
  std::string m_productKey;    // content requests; while empty none is started
  std::string m_platformName;  // empty means "webos"
  UInt8 m_highscoreVersion;
  UInt8 m_highscoreMinEncoding;
  UInt8 m_showDebugBox;
  UInt32 m_creator;  // four-character creator code
  UInt16 m_blobTableSize;
  UInt16 m_blobSetTableSize;
  UInt16 m_imageSlotCount;
  Int32 m_orientationMode;  // 0 native, 1 rotated by -90 degrees, 4 landscape forced
  UInt8 m_noSoundPreload;
  UInt8 m_compressSaves;
  const char* m_contentService;
  UInt8 m_contentEncoded;
  UInt32 m_textMode;  // 1: texts are UTF-8; otherwise one byte per character
};

// The one record of the process; zero before main.
extern VXAppConfig gVXAppConfig;

// Clears the record to its state before main (tests start many times).
void vxResetAppConfig();
