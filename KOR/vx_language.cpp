/*
 * Reads and writes the current language straight in the shared saved preferences record.
 */
#include "KOR/vx_language.h"

#include "KOR/vx_core_prefs.h"
#include "KOR/vx_device_queries.h"

UInt16 vxGetLanguage() { return gVXSavedPrefs.language; }

void vxSetLanguage(UInt16 language) { gVXSavedPrefs.language = language; }

void vxInitLanguage() { vxSetLanguage(vxGetDefaultLanguage()); }
