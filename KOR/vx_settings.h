// The settings of the system: the one settings tree (the state archive kept
// in "<creator>-Settings.save" in the application folder), the core
// preferences read from it at start-up and written back at shutdown, and the
// legacy preferences database.
#pragma once

#include "KOR/vx_types.h"

class VXDataTree;

VXStatus vxOpenSettings();
void vxReadCorePrefs();
void vxWriteCorePrefs();
void vxClearPreviouslyRun();
VXStatus vxSaveSettings();
VXStatus vxCloseSettings();
// The settings tree, or null before vxOpenSettings and after vxCloseSettings.
VXDataTree* vxSettingsTree();

// Legacy preferences records (resource type (id << 16) | 'SA' or 'UN', id 0).
UInt16 vxGetPrefsRecordSize(UInt16 id, UInt32 saved);
VXStatus vxReadPrefsRecord(UInt16 id, UInt32 saved, void* buffer, Int16 size, UInt8 verify);

// Creates every missing directory of path (mode 0700); 0.
VXStatus vxMakePath(const char* path);
// Called when a table's best score beats its default table's best; nothing
// to do on this platform.
VXStatus vxReportHighscore();
