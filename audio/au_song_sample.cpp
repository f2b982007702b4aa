#include "audio/au_song_sample.h"

namespace {

// Hz of middle C for each 4-bit finetune: 0..7, then -8..-1.
const UInt32 kFinetuneRates[16] = {8363, 8413, 8463, 8529, 8581, 8651, 8723, 8757,
                                   7895, 7941, 7985, 8046, 8107, 8169, 8232, 8280};

}  // namespace

void AuSongSample::setRate(UInt32 rate, Int32 finetune) {
  m_rate = rate;
  if (m_length == 0 || rate == 0) return;
  const uint64_t reference = uint64_t(kFinetuneRates[finetune & 15]) << 12;
  m_periodBase = UInt32((reference + rate / 2) / rate);
}
