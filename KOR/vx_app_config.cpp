/*
 * Holds the process-wide configuration record and resets it by assigning a value-initialised one.
 */
#include "KOR/vx_app_config.h"

VXAppConfig gVXAppConfig{};

void vxResetAppConfig() { gVXAppConfig = VXAppConfig{}; }
