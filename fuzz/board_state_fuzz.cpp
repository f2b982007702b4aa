// Restoring a saved board (its fields, tiles and character) from stored XML
// of arbitrary bytes: a save that does not hold together is dropped, and
// nothing may crash, over-read or leave the board half restored.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <tinyxml.h>

#include "KOR/vx_data_node.h"
#include "game/board/app_board.h"
#include "game/board/app_tile.h"
#include "game/board/app_tyler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TiXmlDocument doc;
  doc.Parse(text.c_str());
  TiXmlElement* root = doc.RootElement();
  if (!root) return 0;

  CAppBoard board(nullptr);
  board.init();
  VXDataNode node(root, VXDataNode::kRead);
  const VXStatus status = board.serialise(&node);
  if (status < 0) {
    // Dropped: a new board without tiles.
    if (board.tile(0, 0) != nullptr) std::abort();
    return 0;
  }
  // A kept board holds together: every standing cell has its tile, and the
  // character stands on the board.
  if (board.m_numRows > CAppBoard::kMaxRows || board.m_tylerCol >= CAppBoard::kColumns) std::abort();
  for (UInt32 r = 0; r < board.m_numRows; ++r) {
    for (UInt32 c = 0; c < CAppBoard::kColumns; ++c) {
      if (!board.tile(c, r) || board.cell(c, r) != AppCellCode(board.tile(c, r)->m_type)) std::abort();
    }
  }
  // Saving it again works.
  TiXmlElement out("board");
  VXDataNode writer(&out, VXDataNode::kWrite);
  board.serialise(&writer);
  return 0;
}
