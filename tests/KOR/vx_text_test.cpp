/*
 * Covers text helpers: URL escaping, conversion between strings and code points in byte and UTF-8
 * mode, stepping through UTF-8, letter case, replacement and comparison. The string conversions
 * read m_textMode from the global configuration, while the vxUtf8 functions are tested without
 * setting it. Malformed input is expected to yield U+FFFD and a defined length, so that a walk
 * over broken text still moves on.
 */
#include "KOR/vx_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KOR/vx_app_config.h"

namespace {

class TextTest : public ::testing::Test {
 protected:
  // Some tests set m_textMode, which is global and would otherwise carry over into the next test.
  void TearDown() override { vxResetAppConfig(); }
};

TEST_F(TextTest, EscapesURLTexts) {
  // A space becomes "+", and hex digits are lowercase. "&", "=", "?" and "/" pass unchanged, so
  // this suits a whole address and not a single value that may contain them.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a b&c~", "a+b&c%7e"},
      {"Az09-*./&=?_", "Az09-*./&=?_"},
      {"100%\"#", "100%25%22%23"},
      {"\xc3\xa9", "%c3%a9"},
      {"", ""},
  };
  for (const Case& c : cases) {
    char out[64];
    // Filled with a visible letter so that a missing terminator shows up, even for the empty
    // input.
    memset(out, 'x', sizeof out);
    vxEscapeURLString(out, c.in);
    EXPECT_STREQ(out, c.out) << c.in;
  }
}

TEST_F(TextTest, ByteModeMapsEveryByteToOneCodePoint) {
  gVXAppConfig.m_textMode = 0;
  EXPECT_EQ(vxStringToCodePoints("A\xe9\xff"), (std::u32string{0x41, 0xE9, 0xFF}));
  // Byte mode can write codes up to 0xFF. 0x20AC and 0x100 lie above that, and each becomes a
  // single "?".
  EXPECT_EQ(vxCodePointsToString(std::u32string{0x41, 0xE9, 0x20AC, 0x100}), "A\xe9??");
}

TEST_F(TextTest, UTF8ModeDecodesAndEncodes) {
  gVXAppConfig.m_textMode = 1;
  const std::string text = "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
  const std::u32string points{0x41, 0xE9, 0x20AC, 0x1F600};
  EXPECT_EQ(vxStringToCodePoints(text), points);
  EXPECT_EQ(vxCodePointsToString(points), text);
}

TEST_F(TextTest, UTF8ModeReplacesWhatCannotBeCoded) {
  gVXAppConfig.m_textMode = 1;
  // The literal is split because "b" is a hex digit and would join the \xff escape. The two bytes
  // of the unfinished sequence at the end give one replacement, not two.
  EXPECT_EQ(vxStringToCodePoints("a\xff" "b\xe2\x82"), (std::u32string{'a', 0xFFFD, 'b', 0xFFFD}));
  EXPECT_EQ(vxCodePointsToString(std::u32string{0xD800, 0x110000}), "\xef\xbf\xbd\xef\xbf\xbd");
}

TEST_F(TextTest, Utf8DecodeTakesWellFormedSequencesAndReplacesTheRest) {
  const char32_t bad = 0xFFFD;
  struct Case {
    const char* bytes;
    size_t available;
    char32_t code;
    UInt32 length;
  } cases[] = {
      {"A", 1, 'A', 1},
      {"\xC3\xA9!", 3, 0xE9, 2},
      {"\xE2\x80\x9E", 3, 0x201E, 3},
      {"\xF0\x9F\x98\x80", 4, 0x1F600, 4},
      {"\xC3\xA9", 1, bad, 1},              // cut short by the bytes available
      {"\xC3", 9, bad, 1},                  // cut short by the terminator, never read past it
      {"\xE2\x82" "a", 9, bad, 2},          // the valid beginning is one character
      {"\xA9\xA9", 9, bad, 1},              // a lone continuation byte
      {"\xC0\xAF", 9, bad, 1},              // overlong
      {"\xE0\x80\xAF", 9, bad, 1},          // overlong
      {"\xED\xA0\x80", 9, bad, 1},          // a surrogate
      {"\xF4\x90\x80\x80", 9, bad, 1},      // beyond U+10FFFF
      {"\xFF", 9, bad, 1},
      {"", 9, 0, 1},                        // the terminator is a character of its own
      {"A", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A start value that no case expects shows that the length is written each time, even as 0
    // when no bytes are available.
    UInt32 length = 99;
    EXPECT_EQ(vxUtf8Decode(c.bytes, c.available, &length), c.code) << testing::PrintToString(c.bytes);
    EXPECT_EQ(length, c.length) << testing::PrintToString(c.bytes);
  }
}

TEST_F(TextTest, Utf8StepsBackAndForthMeetTheSameCharacterStarts) {
  const char* texts[] = {
      "Gr\xC3\xBC\xC3\x9F" "e",
      "\xE2\x80\x9E" "a\xF0\x9F\x98\x80",
      "a\xA9\xA9\xA9\xA9" "b",        // continuation bytes with no lead
      "\xC3\xC3\xA9",                  // a lead without its continuation, then a whole character
      "\xE2\x82" "x\xF0\x9F\x98",      // sequences cut short
      "\xED\xA0\x80\xC3\xA9",
  };
  for (const char* text : texts) {
    const UInt32 length = UInt32(strlen(text));
    std::vector<UInt32> forward;
    // In "\xC3\xC3\xA9" the lone lead is one character and the whole pair the next, so the starts
    // are 0 and 1. The backward walk goes from 3 to 1 and then to 0.
    for (UInt32 pos = 0; pos < length; pos = vxUtf8Next(text, pos)) forward.push_back(pos);
    EXPECT_EQ(vxUtf8Next(text, length), length) << "the terminator holds the walk";
    std::vector<UInt32> backward;
    for (UInt32 pos = length; pos > 0;) {
      pos = vxUtf8Previous(text, pos);
      backward.insert(backward.begin(), pos);
    }
    EXPECT_EQ(backward, forward) << testing::PrintToString(text);
    // Any byte, also one in the middle, must lie inside the character whose start is returned: the
    // start is not after it and the next start is.
    for (UInt32 pos = 0; pos < length; ++pos) {
      const UInt32 start = vxUtf8CharStart(text, pos);
      EXPECT_LE(start, pos);
      EXPECT_GT(vxUtf8Next(text, start), pos) << testing::PrintToString(text) << " byte " << pos;
    }
  }
}

TEST_F(TextTest, Utf8EncodeWritesEachLengthAndReplacesWhatIsNoCharacter) {
  struct Case {
    char32_t code;
    const char* bytes;
  } cases[] = {{'a', "a"},
               {0xE9, "\xC3\xA9"},
               {0x152, "\xC5\x92"},
               {0x20AC, "\xE2\x82\xAC"},
               {0x1F600, "\xF0\x9F\x98\x80"},
               {0xDC00, "\xEF\xBF\xBD"},
               {0x110000, "\xEF\xBF\xBD"}};
  for (const Case& c : cases) {
    // Four bytes hold the longest form. No terminator is counted on, so the result is built from
    // the returned length.
    char out[4];
    const UInt32 n = vxUtf8Encode(c.code, out);
    EXPECT_EQ(std::string(out, n), c.bytes) << std::hex << UInt32(c.code);
  }
}

TEST_F(TextTest, OtherCasePairsTheLettersOfTheLatinScripts) {
  // Most pairs lie a fixed distance apart, but 0xFF pairs with 0x178. Codes without a partner
  // here, such as 0xDF, 0xD7 and 0x131, come back unchanged.
  struct Case {
    char32_t code, other;
  } cases[] = {
      {'a', 'A'}, {'Z', 'z'}, {0xC6, 0xE6} /* Æ æ */, {0xF8, 0xD8} /* ø Ø */, {0xFF, 0x178} /* ÿ Ÿ */,
      {0x178, 0xFF}, {0x152, 0x153} /* Œ œ */, {0x141, 0x142} /* Ł ł */, {0x17E, 0x17D} /* ž Ž */,
      {0xDF, 0xDF} /* ß */, {0xD7, 0xD7} /* × */, {0xF7, 0xF7} /* ÷ */, {'1', '1'}, {0x131, 0x131}, {0x201E, 0x201E},
  };
  for (const Case& c : cases) EXPECT_EQ(vxOtherCase(c.code), c.other) << std::hex << UInt32(c.code);
}

TEST_F(TextTest, ReplaceAllReplacesEveryOccurrence) {
  char text[64] = "my saved game";
  vxStrReplaceAll(text, " ", "_");
  EXPECT_STREQ(text, "my_saved_game");
  char grown[64] = "a-b-c";
  vxStrReplaceAll(grown, "-", "<>");
  EXPECT_STREQ(grown, "a<>b<>c");
  char same[16] = "abc";
  // An empty search text matches nothing and leaves the text alone.
  vxStrReplaceAll(same, "", "x");
  EXPECT_STREQ(same, "abc");
}

TEST_F(TextTest, ReplaceAllStopsBeforeTheWorkBufferOverflows) {
  char text[2048];
  memset(text, 'a', 1000);
  text[1000] = 0;
  // Each replacement brings the token back, so only the size limit ends it.
  vxStrReplaceAll(text, "a", "aa");
  // Each step adds one letter, so 1000 grows to 1022 or 1023 and stops, leaving room for the
  // terminator within 1024 bytes although the caller's buffer is larger.
  EXPECT_LT(strlen(text), 1024u);
  EXPECT_GE(strlen(text), 1022u);
}

TEST_F(TextTest, CompareCutsTheResultTo16Bits) {
  // The third letter differs but lies outside the length of 2, so the texts count as equal.
  EXPECT_EQ(vxStrNCompare("abc", "abd", 2), 0);
  EXPECT_LT(vxStrNCompare("abc", "abd", 3), 0);
  EXPECT_GT(vxStrNCompare("b", "a", 1), 0);
}

}  // namespace
