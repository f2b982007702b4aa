/*
 * Writes a 44-byte header, then the samples, front to back with no patching.
 */
#include "synth_wave_file.h"

#include "KOR/vx_byte_writer.h"

std::vector<UInt8> SynthWaveFile::bytes(const std::vector<Int16>& samples, UInt32 rate) {
  VXByteWriter w;
  const UInt32 data = UInt32(samples.size() * 2);
  w.bytes("RIFF", 4);
  // Bytes after this field: 100 samples give 36 + 200 = 236.
  w.u32le(36 + data);
  w.bytes("WAVEfmt ", 8);
  w.u32le(16);
  w.u16le(1);  // PCM
  w.u16le(1);  // mono
  w.u32le(rate);
  w.u32le(rate * 2);
  w.u16le(2);
  w.u16le(16);
  w.bytes("data", 4);
  w.u32le(data);
  for (Int16 s : samples) w.u16le(UInt16(s));
  return w.take();
}
