// The current language: a Windows language identifier kept in the saved core
// preferences, so it is stored with them at shutdown.
#pragma once

#include "KOR/vx_types.h"

UInt16 vxGetLanguage();
void vxSetLanguage(UInt16 language);

// Takes the platform's default language; start-up calls it on the first run.
void vxInitLanguage();
