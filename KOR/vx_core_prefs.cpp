/*
 * Defines the global preference objects, every field starting at zero.
 */
#include "KOR/vx_core_prefs.h"

VXTimingPrefs gVXTimingPrefs{};
VXSavedPrefs gVXSavedPrefs{};
