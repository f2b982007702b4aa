// A 4-byte value field of a screen's stored state that is written even when
// it is 0, and reads as 0 unless stored with version 0: the form the game's
// state machines ("m_state", "m_starStage") are kept in.
#pragma once

#include "KOR/vx_data_node.h"
#include "KOR/vx_types.h"

inline void appExchangeRawI32(VXDataNode* node, const char* key, Int32* value) {
  if (node->direction() == VXDataNode::kWrite) {
    node->writeValue(key, 4, VXDataNode::kKindI32, value, 0);
  } else {
    node->exchangeI32(key, value, 0, 0);
  }
}
