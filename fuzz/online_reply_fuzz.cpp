// Feeds arbitrary text to the online client's reply reading, the only input
// that comes from the network: the first byte chooses the request it answers
// (a post of either game type, or the table of either), the rest is the
// reply. Whatever comes, the result is one of the known ones, each table
// holds at most the rows the leaderboard shows, every text stays
// terminated, and the rows can be walked from the head.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/app_object_comms.h"

namespace {

template <size_t N>
void checkTerminated(const char (&text)[N]) {
  if (std::memchr(text, 0, N) == nullptr) __builtin_trap();
}

void checkList(const AppScoreList& list) {
  if (list.count > CAppObjectComms::kTableRows) __builtin_trap();
  const AppScoreNode* node = list.head;
  for (UInt32 i = 0; i < list.count; ++i) {
    if (!node) __builtin_trap();
    checkTerminated(node->row.name);
    checkTerminated(node->row.country);
    checkTerminated(node->row.device);
    if (node->row.highlight > 1) __builtin_trap();
    node = node->next;
  }
  // A list in use ends with its cleared sentinel.
  if (list.head && (node != list.tail || !node || node->next)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  CAppObjectComms comms(nullptr);
  comms.m_requestKind = data[0] % 4;
  // The client reads the body as text up to its first zero byte.
  const std::string reply(reinterpret_cast<const char*>(data + 1), size - 1);
  // Twice, as a second table fetch reads into lists and a message that the
  // first one may have filled.
  for (int round = 0; round < 2; ++round) {
    const Int32 result = comms.parseReply(reply.c_str());
    if (result < appCommsSuccess || result > appCommsEmptyTable) __builtin_trap();
    const bool post = comms.m_requestKind == CAppObjectComms::kPostStandard ||
                      comms.m_requestKind == CAppObjectComms::kPostTimed;
    if (post && result > appCommsFailed) __builtin_trap();
    if (!post && result > appCommsSuccess && result < appCommsUnreadable) __builtin_trap();
    checkList(comms.m_rowsStandard);
    checkList(comms.m_rowsTimed);
    checkTerminated(comms.m_messageText);
    checkTerminated(comms.m_messageHref);
    if (!comms.m_hasMessage && (comms.m_messageText[0] || comms.m_messageHref[0])) __builtin_trap();
  }
  return 0;
}
