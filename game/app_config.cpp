/*
 * Sets four fields of the caller's record, which must not be null.
 */
#include "game/app_config.h"

VXStatus fillAppConfig(VXAppConfig* config) {
  config->m_creator = vxFourCC("Qzmt");
  config->m_blobTableSize = 1800;
  config->m_blobSetTableSize = 25;
  config->m_imageSlotCount = 10;
  return vxErrNone;
}
