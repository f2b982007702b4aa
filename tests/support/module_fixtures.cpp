/*
 * Builds Scream Tracker 3 and Impulse Tracker files byte by byte in memory, and plays a loaded
 * song through a mixer of its own. Both builders write the header and zeroed pointer tables first,
 * then append each block and patch its position into its table, so a block's place and its table
 * entry must change together. Pattern events are packed row by row in channel order. The rig
 * counts the frames it has rendered, which lets calls by length and calls by song position be
 * mixed.
 */
#include "support/module_fixtures.h"

#include <algorithm>
#include <cstring>

#include "KOR/vx_byte_writer.h"

namespace {

// Scream Tracker pointers count 16-byte units, so a block that one points to must start on such a
// boundary: size 35 grows to 48, while 48 stays.
void padTo16(VXByteWriter& w) {
  while (w.size() % 16) w.u8(0);
}

// The pointers lead into p.events, so p must outlive the result. Two events in one cell are both
// kept, in no fixed order.
std::vector<const AuTestModuleEvent*> rowEvents(const AuTestModulePattern& p, UInt16 row) {
  std::vector<const AuTestModuleEvent*> out;
  for (const AuTestModuleEvent& e : p.events) {
    if (e.row == row) out.push_back(&e);
  }
  std::sort(out.begin(), out.end(),
            [](const AuTestModuleEvent* a, const AuTestModuleEvent* b) { return a->channel < b->channel; });
  return out;
}

// Writes 64 rows whatever p.rows says, each closed by a zero byte. An event on channel 1 with note
// 0x40, instrument 1 and nothing else packs to 21 40 01 in hex.
std::vector<UInt8> packS3m(const AuTestModulePattern& p) {
  if (!p.raw.empty()) return p.raw;
  VXByteWriter w;
  for (UInt16 row = 0; row < 64; ++row) {
    for (const AuTestModuleEvent* e : rowEvents(p, row)) {
      UInt8 what = e->channel & 31;
      // Note and instrument share one flag, so either alone makes both bytes appear; 255 then
      // fills in for a missing note.
      if (e->note || e->instrument) what |= 0x20;
      // Volume 0 is a real value that silences the note, which is why absence is -1 and the test
      // is not for zero.
      if (e->volume >= 0) what |= 0x40;
      if (e->command) what |= 0x80;
      w.u8(what);
      if (what & 0x20) {
        w.u8(e->note ? e->note : 255);
        w.u8(e->instrument);
      }
      if (what & 0x40) w.u8(UInt8(e->volume));
      if (what & 0x80) {
        w.u8(e->command);
        w.u8(e->parameter);
      }
    }
    w.u8(0);
  }
  return w.take();
}

// Unlike Scream Tracker patterns, these have p.rows rows, and note and instrument each have their
// own flag bit.
std::vector<UInt8> packIt(const AuTestModulePattern& p) {
  if (!p.raw.empty()) return p.raw;
  VXByteWriter w;
  for (UInt16 row = 0; row < p.rows; ++row) {
    for (const AuTestModuleEvent* e : rowEvents(p, row)) {
      UInt8 mask = 0;
      if (e->note) mask |= 1;
      if (e->instrument) mask |= 2;
      if (e->volume >= 0) mask |= 4;
      if (e->command) mask |= 8;
      // The channel is stored plus one because a zero byte ends the row. The high bit announces a
      // mask byte, so no event leans on an earlier mask of its channel: channel 2 gives 0x83.
      w.u8(UInt8(((e->channel & 63) + 1) | 0x80));
      w.u8(mask);
      if (mask & 1) w.u8(e->note);
      if (mask & 2) w.u8(e->instrument);
      if (mask & 4) w.u8(UInt8(e->volume));
      if (mask & 8) {
        w.u8(e->command);
        w.u8(e->parameter);
      }
    }
    w.u8(0);
  }
  return w.take();
}

// Six bytes of 16-bit data make 3 frames. An override changes only the header's length and loop
// end; the data is still written whole.
UInt32 frameCount(const AuTestModuleSample& s) {
  if (s.framesField >= 0) return UInt32(s.framesField);
  return UInt32(s.data.size() / (s.sixteenBit ? 2 : 1));
}

}  // namespace

// With period 8 and amplitude 50, four frames of 50 are followed by four of -50, or 178 and 78 in
// unsigned form. An odd period gives the extra frame to the low half; period must not be 0.
std::vector<UInt8> auTestSquare8(UInt32 frames, UInt32 period, Int8 amplitude, bool unsignedForm) {
  std::vector<UInt8> out(frames);
  for (UInt32 i = 0; i < frames; ++i) {
    const Int32 v = (i % period) < period / 2 ? amplitude : -amplitude;
    out[i] = UInt8(unsignedForm ? v + 128 : v);
  }
  return out;
}

std::vector<UInt8> auTestS3mBytes(const AuTestS3m& m) {
  VXByteWriter w;
  char title[28] = {};
  // Copying at most 27 characters into the zeroed array keeps the title terminated.
  std::strncpy(title, m.title, 27);
  w.bytes(title, 28);
  w.u8(0x1A);
  w.u8(16);
  w.u16le(0);
  w.u16le(UInt16(m.orders.size()));
  w.u16le(UInt16(m.samples.size()));
  w.u16le(UInt16(m.patterns.size()));
  w.u16le(m.flags);
  w.u16le(m.createdWith);
  // Format 2 declares unsigned samples, so 8-bit data should come from the unsigned form of
  // auTestSquare8.
  w.u16le(2);
  w.bytes("SCRM", 4);
  w.u8(m.globalVolume);
  w.u8(m.speed);
  w.u8(m.tempo);
  w.u8(m.masterVolume);
  w.u8(0);
  // 252 announces the pan table that follows the pattern pointers; there, bit 0x20 marks each
  // entry as set.
  w.u8(m.defaultPans.empty() ? 0 : 252);
  w.zeros(10);
  for (UInt32 i = 0; i < 32; ++i) w.u8(i < m.channelSettings.size() ? m.channelSettings[i] : 255);
  w.bytes(m.orders.data(), UInt32(m.orders.size()));
  const UInt32 samplePointers = w.size();
  w.zeros(UInt32(m.samples.size()) * 2);
  const UInt32 patternPointers = w.size();
  w.zeros(UInt32(m.patterns.size()) * 2);
  for (UInt8 pan : m.defaultPans) w.u8(pan | 0x20);

  std::vector<UInt32> headers;
  for (const AuTestModuleSample& s : m.samples) {
    padTo16(w);
    headers.push_back(w.size());
    // The entry is the header's position divided by 16, low byte first: a header at 0x90 is stored
    // as 9.
    w.data()[samplePointers + 2 * (headers.size() - 1)] = UInt8((w.size() / 16) & 0xFF);
    w.data()[samplePointers + 2 * (headers.size() - 1) + 1] = UInt8((w.size() / 16) >> 8);
    w.u8(1);
    w.zeros(12);
    w.zeros(3);  // data pointer, patched below
    w.u32le(frameCount(s));
    w.u32le(s.loopBegin);
    // The loop end is the frame count, so a loop runs from loopBegin to the end of the sample. The
    // flag below decides whether it is used.
    w.u32le(frameCount(s));
    w.u8(s.volume);
    w.u8(0);
    w.u8(0);
    w.u8(UInt8((s.loop ? 1 : 0) | (s.sixteenBit ? 4 : 0)));
    w.u32le(s.rate);
    w.zeros(12);
    w.zeros(28);
    w.bytes("SCRS", 4);
  }
  for (size_t i = 0; i < m.samples.size(); ++i) {
    padTo16(w);
    const UInt32 para = w.size() / 16;
    // This 24-bit pointer has its top byte first, then the low 16 bits with the low byte first:
    // unit 0x12 is stored as 00 12 00.
    w.data()[headers[i] + 0x0D] = UInt8(para >> 16);
    w.data()[headers[i] + 0x0E] = UInt8(para & 0xFF);
    w.data()[headers[i] + 0x0F] = UInt8((para >> 8) & 0xFF);
    w.bytes(m.samples[i].data.data(), UInt32(m.samples[i].data.size()));
  }
  for (size_t i = 0; i < m.patterns.size(); ++i) {
    padTo16(w);
    const UInt32 para = w.size() / 16;
    w.data()[patternPointers + 2 * i] = UInt8(para & 0xFF);
    w.data()[patternPointers + 2 * i + 1] = UInt8(para >> 8);
    const std::vector<UInt8> packed = packS3m(m.patterns[i]);
    // The length counts its own two bytes: a pattern without events packs to 64 bytes and stores
    // 66.
    w.u16le(UInt16(packed.size() + 2));
    w.bytes(packed.data(), UInt32(packed.size()));
  }
  return w.take();
}

std::vector<UInt8> auTestItBytes(const AuTestIt& m) {
  VXByteWriter w;
  w.bytes("IMPM", 4);
  w.zeros(26);
  w.u16le(0x1004);
  w.u16le(UInt16(m.orders.size()));
  w.u16le(UInt16(m.instruments.size()));
  w.u16le(UInt16(m.samples.size()));
  w.u16le(UInt16(m.patterns.size()));
  w.u16le(0x0214);
  w.u16le(0x0214);
  // Bit 2 selects instrument mode, where a note finds its sample through the instrument's keyboard
  // table; without it, an event's instrument number names a sample directly.
  w.u16le(UInt16(m.flags | (m.instruments.empty() ? 0 : 4)));
  w.u16le(0);
  w.u8(m.globalVolume);
  w.u8(48);
  w.u8(m.speed);
  w.u8(m.tempo);
  w.u8(128);
  w.u8(0);
  w.u16le(0);
  w.u32le(0);
  w.u32le(0);
  for (UInt32 i = 0; i < 64; ++i) w.u8(i < m.channelPans.size() ? m.channelPans[i] : 0x80);
  for (UInt32 i = 0; i < 64; ++i) w.u8(64);
  w.bytes(m.orders.data(), UInt32(m.orders.size()));
  const UInt32 instrumentOffsets = w.size();
  w.zeros(UInt32(m.instruments.size()) * 4);
  const UInt32 sampleOffsets = w.size();
  w.zeros(UInt32(m.samples.size()) * 4);
  const UInt32 patternOffsets = w.size();
  w.zeros(UInt32(m.patterns.size()) * 4);

  for (size_t i = 0; i < m.instruments.size(); ++i) {
    const AuTestItInstrument& ins = m.instruments[i];
    const UInt32 at = w.size();
    // Offsets here are plain byte positions, low byte first, so no block needs padding.
    for (int k = 0; k < 4; ++k) w.data()[instrumentOffsets + 4 * i + k] = UInt8(at >> (8 * k));
    w.bytes("IMPI", 4);
    w.zeros(0x14);
    w.u8(128);  // 0x18 global volume
    w.u8(32);   // 0x19 default pan
    w.zeros(0x40 - 0x1A);
    // Each key maps to its own note, so nothing is transposed. A keyboard that is not empty must
    // hold 120 entries.
    for (UInt32 n = 0; n < 120; ++n) {
      w.u8(UInt8(n));
      w.u8(ins.keyboard.empty() ? ins.sample : ins.keyboard[n]);
    }
    w.u8(ins.envFlags);  // 0x130
    // The table below has room for 25 nodes, so envNodes must not hold more.
    w.u8(UInt8(ins.envNodes.size()));
    w.u8(0);
    w.u8(0);
    w.u8(ins.sustainBegin);
    w.u8(ins.sustainEnd);
    for (UInt32 n = 0; n < 25; ++n) {
      w.u8(n < ins.envNodes.size() ? ins.envNodes[n].first : 0);
      w.u16le(n < ins.envNodes.size() ? ins.envNodes[n].second : 0);
    }
    // Fills the instrument up to its fixed 554 bytes. The 385 written so far leave 169 zeros,
    // which keep the remaining envelopes off.
    w.zeros(554 - (w.size() - at));
  }

  std::vector<UInt32> headers;
  for (size_t i = 0; i < m.samples.size(); ++i) {
    const AuTestModuleSample& s = m.samples[i];
    const UInt32 at = w.size();
    headers.push_back(at);
    for (int k = 0; k < 4; ++k) w.data()[sampleOffsets + 4 * i + k] = UInt8(at >> (8 * k));
    w.bytes("IMPS", 4);
    w.zeros(13);
    w.u8(64);  // 0x11 global volume
    // Bit 0 says that the sample has data; a looped 16-bit sample gives 0x13.
    w.u8(UInt8(1 | (s.sixteenBit ? 2 : 0) | (s.loop ? 0x10 : 0)));
    w.u8(s.volume);
    w.zeros(26);
    w.u8(1);   // 0x2E convert: signed
    w.u8(32);  // 0x2F default pan
    w.u32le(frameCount(s));
    w.u32le(s.loopBegin);
    w.u32le(frameCount(s));
    w.u32le(s.rate);
    w.u32le(0);
    w.u32le(0);
    w.u32le(0);  // 0x48 data offset, patched below
    w.u32le(0);
  }
  // Data follows all the headers, so each data offset is patched through the header position saved
  // above.
  for (size_t i = 0; i < m.samples.size(); ++i) {
    const UInt32 at = w.size();
    for (int k = 0; k < 4; ++k) w.data()[headers[i] + 0x48 + k] = UInt8(at >> (8 * k));
    w.bytes(m.samples[i].data.data(), UInt32(m.samples[i].data.size()));
  }
  for (size_t i = 0; i < m.patterns.size(); ++i) {
    const UInt32 at = w.size();
    for (int k = 0; k < 4; ++k) w.data()[patternOffsets + 4 * i + k] = UInt8(at >> (8 * k));
    const std::vector<UInt8> packed = packIt(m.patterns[i]);
    // This length leaves out the 8-byte pattern header, so 64 rows without events store 64.
    w.u16le(UInt16(packed.size()));
    w.u16le(m.patterns[i].rows);
    w.u32le(0);
    w.bytes(packed.data(), UInt32(packed.size()));
  }
  return w.take();
}

#include "audio/au_mixer.h"
#include "audio/au_song.h"
#include "audio/au_song_player.h"

// The song must not be null. Rendering goes through the mixer alone, so the player is heard only
// by way of the mixer set here.
AuTestSongRig::AuTestSongRig(AuSong* s, Int16 firstVoice) : mixer(new AuMixer()), song(s) {
  mixer->setOutputRate(22050);
  mixer->init(4);
  player = song->createPlayer();
  player->setFirstVoice(firstVoice);
  player->setMixer(mixer);
  player->setSong(song);
}

// The player goes first because it was given both the song and the mixer.
AuTestSongRig::~AuTestSongRig() {
  delete player;
  delete song;
  delete mixer;
}

// A count of zero or less gives an empty result and leaves the position unchanged.
std::vector<Int16> AuTestSongRig::render(Int32 frames) {
  std::vector<Int16> out(size_t(frames > 0 ? frames : 0));
  if (frames > 0) mixer->render(out.data(), frames);
  framesRendered += frames > 0 ? frames : 0;
  return out;
}

// Returns only the frames not rendered yet, and none if the target has passed. At 441 frames per
// tick and speed 6, row 2 tick 3 is 441 * 15 + 1 = 6616 frames from the start; the extra one is
// the tick's first frame. A speed or tempo change on the way makes this count differ from the
// song's real position.
std::vector<Int16> AuTestSongRig::renderTo(Int32 row, Int32 tick) {
  const long long target =
      (long long)(player->samplesPerTick()) * (row * player->speed() + tick) + 1;
  return render(Int32(target - framesRendered));
}
