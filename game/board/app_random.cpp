/*
 * Each step adds two words of a 55-word ring that stay 31 places apart and writes the 30-bit sum
 * back, so the output depends only on the seed and the steps taken since.
 */
#include "game/board/app_random.h"

namespace {
constexpr UInt32 kWordMask = (1u << 30) - 1;
}

CAppRandom::CAppRandom() { seed(0); }

void CAppRandom::seed(UInt32 s) {
  m_i = 0;
  m_j = 31;
  m_table[0] = s & kWordMask;
  m_table[1] = 1;
  for (UInt32 n = 2; n < kTableSize; ++n) m_table[n] = (m_table[n - 1] + m_table[n - 2]) & kWordMask;
}

UInt32 CAppRandom::step() {
  const UInt32 x = (m_table[m_j] + m_table[m_i]) & kWordMask;
  m_table[m_i] = x;
  m_i = m_i + 1 >= kTableSize ? 0 : m_i + 1;
  m_j = m_j + 1 >= kTableSize ? 0 : m_j + 1;
  return x;
}

UInt32 CAppRandom::next() { return step() >> 6; }

Int32 CAppRandom::random(Int32 n) {
  if (n == 0) return 0;
  // |INT32_MIN| does not fit an Int32; take the magnitude unsigned.
  const UInt32 m = n < 0 ? UInt32(0) - UInt32(n) : UInt32(n);
  // For n = 6, p is 8 and the mask 7; masked values 6 and 7 then wrap to 0 and 1.
  UInt32 mask = 1;
  if (m > 2) {
    UInt32 p = 4;
    while (p < m && p < 0x80000000u) p <<= 1;
    mask = p - 1;
  }
  const UInt32 x = step();
  return Int32(((x >> 6) & mask) % m);
}
