// Sound fixtures built at run time: RIFF WAVE bytes from the project's byte
// writer, Ogg Vorbis streams made by oggenc from such a WAV, and synthesized
// test signals.
#pragma once

#include <string>
#include <vector>

#include "KOR/vx_types.h"

struct AuTestChunk {
  std::string id;  // four characters
  std::vector<UInt8> data;
};

// A RIFF WAVE file: "fmt " chunk of fmtSize bytes (16 or 18), the chunks in
// extra, then "data" holding pcm. dataSizeField overrides the size written in
// the data chunk header when it is not -1.
std::vector<UInt8> auTestWave(UInt16 channels, UInt32 rate, UInt16 bits,
                              const std::vector<UInt8>& pcm,
                              const std::vector<AuTestChunk>& extra = {}, UInt32 fmtSize = 16,
                              long long dataSizeField = -1);
// Little-endian bytes of 16-bit samples, and the 8-bit unsigned form.
std::vector<UInt8> auTestPcm16(const std::vector<Int16>& samples);
std::vector<UInt8> auTestPcm8(const std::vector<Int16>& samples);
// A sine of the given frequency and amplitude (full scale 32767).
std::vector<Int16> auTestSine(UInt32 rate, double hz, double seconds, double amplitude);
// A fresh scratch folder under the test temporary directory.
std::string auTestTempDir(const std::string& name);
// Encodes a mono or stereo 16-bit signal with oggenc; empty when oggenc fails.
std::vector<UInt8> auTestOgg(const std::vector<Int16>& interleaved, UInt16 channels, UInt32 rate,
                             const std::string& dir);
bool auTestWriteFile(const std::string& path, const std::vector<UInt8>& data);
bool auTestReadFile(const std::string& path, std::vector<UInt8>& out);
// Root-mean-square of a signal, and of the difference of two.
double auTestRms(const Int16* samples, size_t count);
double auTestRmsDifference(const Int16* a, const Int16* b, size_t count);
