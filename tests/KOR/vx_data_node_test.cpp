/*
 * Exchanges typed fields with the children of an XML element: one call per field either stores the
 * variable or fills it, depending on the node's direction. Each field carries a version, and a
 * default takes its place when it is absent or of another version. Numbers and byte blocks are
 * kept as hex, texts as UTF-8. Further tests cover groups, walking and removing children, the
 * check value of a group and the conversions of text and keys.
 */
#include "KOR/vx_data_node.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <memory>
#include <string>

#include "KOR/vx_latin1.h"

namespace {

// A bare element to exchange fields on, printed for checks.
class DataNodeTest : public ::testing::Test {
 protected:
  DataNodeTest() : element("grp"), node(&element) {}

  std::string field(const char* key, const char* attribute) {
    TiXmlElement* e = element.FirstChildElement(key);
    const char* v = e ? e->Attribute(attribute) : nullptr;
    return v ? v : "<none>";
  }
  void write() { node.setDirection(VXDataNode::kWrite); }
  void read() { node.setDirection(VXDataNode::kRead); }

  // Must stay declared before node, which is built on its address; members are constructed in this
  // order and destroyed in reverse.
  TiXmlElement element;
  VXDataNode node;
};

}  // namespace

TEST_F(DataNodeTest, NumbersAreStoredAsBigEndianHexWithTheirVersion) {
  write();
  Int16 minusTwo = -2;
  UInt32 big = 65536;
  UInt16 six = 600;
  UInt8 yes = 1;
  Int8 small = -128;
  Int32 negative = -1;
  float half = 0.5f;
  node.exchangeI16("i16", &minusTwo, 0, 0);
  node.exchangeU32("u32", &big, 0, 3);
  node.exchangeU16("u16", &six, 0, 0);
  node.exchangeBool("flag", &yes, 0, 0);
  node.exchangeI8("i8", &small, 0, 0);
  node.exchangeI32("i32", &negative, 0, 0);
  node.exchangeFloat("f", &half, 0.0f, 0);
  // The number of hex digits follows the type's size, so -2 in 16 bits is fffe and -128 in 8 bits
  // is 80. The flag has a single digit, and the float is stored as its IEEE bit pattern, 3f000000
  // for 0.5.
  const struct {
    const char* key;
    const char* value;
    const char* ver;
  } expected[] = {{"i16", "fffe", "0"}, {"u32", "00010000", "3"}, {"u16", "0258", "0"}, {"flag", "1", "0"},
                  {"i8", "80", "0"},    {"i32", "ffffffff", "0"}, {"f", "3f000000", "0"}};
  for (const auto& e : expected) {
    EXPECT_EQ(field(e.key, "value"), e.value) << e.key;
    EXPECT_EQ(field(e.key, "ver"), e.ver) << e.key;
  }
  read();
  Int16 i16 = 0;
  UInt32 u32 = 0;
  float f = 0;
  // The defaults 7 and 1.0 differ from what was stored, so a field that was not found would show
  // up.
  node.exchangeI16("i16", &i16, 7, 0);
  node.exchangeU32("u32", &u32, 7, 3);
  node.exchangeFloat("f", &f, 1.0f, 0);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(u32, 65536u);
  EXPECT_EQ(f, 0.5f);
}

TEST_F(DataNodeTest, DefaultsAreNotStoredAndOtherVersionsReadAsDefault) {
  write();
  UInt16 value = 5;
  node.exchangeU16("k", &value, 0, 0);
  ASSERT_EQ(field("k", "value"), "0005");
  // 0 is the default passed in the next call, so the field stored a moment ago has to go. Were it
  // left, a later read would bring back the old 5.
  value = 0;
  node.exchangeU16("k", &value, 0, 0);
  EXPECT_EQ(element.FirstChildElement("k"), nullptr) << "writing the default removes the field";
  read();
  value = 9;
  node.exchangeU16("k", &value, 42, 0);
  EXPECT_EQ(value, 42);

  write();
  value = 5;
  node.exchangeU16("k", &value, 0, 1);
  read();
  node.exchangeU16("k", &value, 42, 0);
  EXPECT_EQ(value, 42) << "a field of version 1 read with version 0";
  node.exchangeU16("k", &value, 42, 1);
  EXPECT_EQ(value, 5);
  element.FirstChildElement("k")->RemoveAttribute("ver");
  node.exchangeU16("k", &value, 42, 1);
  EXPECT_EQ(value, 42) << "no version at all";
}

TEST_F(DataNodeTest, HandEditedValuesParseLeniently) {
  // Digits fill the number from the top and missing ones count as zero, so "1" gives 0x1000. A
  // character that is no hex digit counts as zero but keeps its place, and only the first four
  // digits are used.
  const struct {
    const char* stored;
    UInt16 expected;
  } cases[] = {{"000A", 10}, {"00fF", 255}, {"zz10", 0x0010}, {"1", 0x1000}, {"", 0}, {"12345678", 0x1234}};
  read();
  for (const auto& c : cases) {
    element.Clear();
    TiXmlElement* e = new TiXmlElement("k");
    e->SetAttribute("value", c.stored);
    // Without a matching version the read would give the default and never parse the value.
    e->SetAttribute("ver", "0");
    element.LinkEndChild(e);
    UInt16 v = 1;
    node.exchangeU16("k", &v, 0, 0);
    EXPECT_EQ(v, c.expected) << "\"" << c.stored << "\"";
  }
  element.FirstChildElement("k")->SetAttribute("value", "0A");
  UInt8 byte = 0;
  node.exchangeU8("k", &byte, 0, 0);
  EXPECT_EQ(byte, 10);
}

TEST_F(DataNodeTest, TextsRoundTripAsUtf8AndCompareWithTheDefault) {
  write();
  // The double space, the line break and the space at the end are the parts an XML parser is
  // likely to squeeze, and the two bytes C3 A9 are one character.
  std::string accented = "caf\xC3\xA9  line\nbreak ";
  node.exchangeString("s", &accented, "", 0);
  EXPECT_EQ(std::string(element.FirstChildElement("s")->GetText()), "caf\xC3\xA9  line\nbreak ");
  char* none = nullptr;
  node.exchangeCString("nullText", &none, nullptr, 0);
  EXPECT_EQ(element.FirstChildElement("nullText"), nullptr) << "null equals a null default";
  char empty[4] = "";
  // An empty text differs from the default "x", so the element is written, though with no text
  // inside. Reading it back below as a C string gives null.
  node.exchangeText("emptyText", empty, "x", 0);
  ASSERT_NE(element.FirstChildElement("emptyText"), nullptr);
  char same[8] = "abc";
  node.exchangeText("same", same, "abc", 0);
  EXPECT_EQ(element.FirstChildElement("same"), nullptr);

  // Through a printed and parsed document, as the file does it.
  TiXmlPrinter printer;
  element.Accept(&printer);
  // TinyXML condenses white space unless told not to, which would turn the double space and the
  // line break into single spaces. The setting is static, so it also holds for documents parsed
  // later in this process.
  TiXmlBase::SetCondenseWhiteSpace(false);
  TiXmlDocument doc;
  doc.Parse(printer.CStr());
  ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
  VXDataNode back(doc.FirstChildElement("grp"));
  std::string s;
  back.exchangeString("s", &s, "dflt", 0);
  EXPECT_EQ(s, accented);
  char* c = new char[2]{'z', 0};
  back.exchangeCString("emptyText", &c, "dflt", 0);
  EXPECT_EQ(c, nullptr) << "no text child gives a null string";
  back.exchangeCString("missing", &c, "dflt", 0);
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c, "dflt");
  delete[] c;
  // The text begins with caf and a two-byte letter. Five bytes leave room for four and the
  // terminator, which would split that letter, so it is dropped whole. Six bytes are just enough.
  char small[5];
  back.exchangeText("s", small, "", 0);
  EXPECT_STREQ(small, "caf") << "cut before the character that does not fit whole, and terminated";
  char fits[6];
  back.exchangeText("s", fits, "", 0);
  EXPECT_STREQ(fits, "caf\xC3\xA9");
  char viaPointer[3];
  // A pointer carries no size, so this form takes it as an argument; the calls above get it from
  // the array type.
  back.exchangeText("s", viaPointer, sizeof viaPointer, "", 0);
  EXPECT_STREQ(viaPointer, "ca");
}

TEST_F(DataNodeTest, ByteBlocksAreHexAlwaysWrittenAndBounded) {
  write();
  UInt8 bytes[] = {0x00, 0xAB, 0x10};
  UInt8* data = bytes;
  UInt32 size = 3;
  node.exchangeBytes("b", &data, &size, 0, 0, nullptr);
  EXPECT_STREQ(element.FirstChildElement("b")->GetText(), "00ab10");
  // The block is too large to store. The write must be refused before the existing field is
  // touched, as the next check shows.
  std::unique_ptr<UInt8[]> huge(new UInt8[70000]());
  UInt8* hugeData = huge.get();
  UInt32 hugeSize = 70000;
  EXPECT_EQ(node.exchangeBytes("b", &hugeData, &hugeSize, 0, 0, nullptr), vxErrFull);
  EXPECT_STREQ(element.FirstChildElement("b")->GetText(), "00ab10") << "the stored block is kept";

  read();
  // The read allocates the buffer and the caller frees it with delete[], here and for the default
  // bytes below.
  UInt8* out = nullptr;
  UInt32 outSize = 0;
  node.exchangeBytes("b", &out, &outSize, 0, 0, nullptr);
  ASSERT_EQ(outSize, 3u);
  EXPECT_EQ(std::memcmp(out, bytes, 3), 0);
  delete[] out;
  const UInt8 fallback[] = {7, 8};
  out = nullptr;
  node.exchangeBytes("missing", &out, &outSize, 2, 0, fallback);
  ASSERT_EQ(outSize, 2u);
  EXPECT_EQ(out[1], 8);
  delete[] out;
  out = nullptr;
  // 77 is a marker: with no default to copy, the read must leave the size alone.
  outSize = 77;
  node.exchangeBytes("missing", &out, &outSize, 0, 0, nullptr);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(outSize, 77u) << "no default: size unchanged";
}

TEST_F(DataNodeTest, GroupsKeepTheLastOfSeveralAndModesWork) {
  // The attribute n tells the three equal groups apart. Opening keeps the last one, n = 2, removes
  // the other two and marks the survivor with dty, which a later save looks at.
  for (int i = 0; i < 3; ++i) {
    TiXmlElement* g = new TiXmlElement("dup");
    g->SetAttribute("n", i);
    element.LinkEndChild(g);
  }
  std::unique_ptr<VXDataNode> g(node.openGroup("dup", VXDataNode::kOpenExisting));
  ASSERT_NE(g, nullptr);
  EXPECT_STREQ(g->element()->Attribute("n"), "2");
  EXPECT_STREQ(g->element()->Attribute("dty"), "1");
  int count = 0;
  for (TiXmlElement* e = element.FirstChildElement("dup"); e; e = e->NextSiblingElement("dup")) ++count;
  EXPECT_EQ(count, 1);
  EXPECT_EQ(std::unique_ptr<VXDataNode>(node.openGroup("absent", VXDataNode::kOpenExisting)), nullptr);
  // 7 is not a known mode, so no group is made and null comes back.
  EXPECT_EQ(std::unique_ptr<VXDataNode>(node.openGroup("absent", 7)), nullptr);
  // The old group had n = 2; its absence shows that nothing of the old content was carried over.
  std::unique_ptr<VXDataNode> fresh(node.openGroup("dup", VXDataNode::kCreateAfresh));
  EXPECT_EQ(fresh->element()->Attribute("n"), nullptr);
  std::unique_ptr<VXDataNode> made(node.openGroup("made", VXDataNode::kOpenOrCreate));
  EXPECT_EQ(element.LastChild()->ToElement(), made->element());
  std::unique_ptr<VXDataNode> found(node.findGroup("made"));
  EXPECT_EQ(found->element(), made->element());
}

TEST_F(DataNodeTest, RemovingChildrenWhileWalkingVisitsEveryOther) {
  for (const char* n : {"a", "b", "c", "d"}) element.LinkEndChild(new TiXmlElement(n));
  std::string seen;
  // nextChild(1) starts the walk and nextChild(0) continues it. Removing the current child must
  // not lose the place, so the node has to know what follows before the element is deleted.
  for (std::unique_ptr<VXDataNode> c(node.nextChild(1)); c; c.reset(node.nextChild(0))) {
    seen += c->name();
    // The length of seen is odd after a and c, so those two are removed. The wrapper survives, but
    // its element becomes null and must not be used.
    if (seen.size() % 2) node.removeChild(c.get());
    EXPECT_EQ(c->element() == nullptr, seen.size() % 2 == 1);
  }
  EXPECT_EQ(seen, "abcd");
  std::string left;
  for (TiXmlElement* e = element.FirstChildElement(); e; e = e->NextSiblingElement()) left += e->Value();
  EXPECT_EQ(left, "bd");
}

TEST(VXDataNodeCheckValue, ChangesWithContentAndClearsMarks) {
  TiXmlElement group("g");
  group.SetAttribute("sc", "1");
  group.SetAttribute("dty", "1");
  TiXmlElement* f = new TiXmlElement("k");
  f->SetAttribute("value", "01");
  f->SetAttribute("dty", "1");
  group.LinkEndChild(f);
  // Besides computing the value, the call strips the dty marks from the group and its fields, so
  // having been opened does not change the result.
  UInt32 first = VXDataNode::checkValue(&group);
  EXPECT_EQ(group.Attribute("dty"), nullptr);
  EXPECT_EQ(f->Attribute("dty"), nullptr);
  // The value is stored in the group it describes. If it were covered too, checking a saved group
  // would never give the same number again.
  group.SetAttribute("scval", "12345678");
  EXPECT_EQ(VXDataNode::checkValue(&group), first) << "scval itself is not covered";
  f->SetAttribute("value", "02");
  EXPECT_NE(VXDataNode::checkValue(&group), first);
}

TEST(VXLatin1, ConvertsBothWaysAndStopsAtTheTerminator) {
  // 0xE9 does not fit in seven bits, so it becomes the two bytes C3 A9. The result is allocated
  // with new[].
  char* two = vxLatin1ToUtf8(0xE9);
  EXPECT_STREQ(two, "\xC3\xA9");
  delete[] two;
  // The euro sign, U+20AC, has no Latin-1 form and keeps only its low byte, AC. The last two texts
  // end inside a character, and the conversion must not read past the terminator.
  const struct {
    const char* utf8;
    const char* latin1;
  } cases[] = {{"\xC3\xA9", "\xE9"}, {"a\xE2\x82\xAC", "a\xAC"}, {"\xC3", "\xC3"}, {"\xE2\x82", "\x82"}};
  for (const auto& c : cases) EXPECT_EQ(vxUtf8TextToLatin1(c.utf8), c.latin1) << c.utf8;
}

TEST(VXStorageKey, IllegalBytesBecomeHexEscapes) {
  // Letters, digits, underscore, dot and minus stay. Other bytes become an underscore and two hex
  // digits, so the space turns into _20.
  EXPECT_EQ(vxStorageKeyToElementName("Ua b<c>_.-9"), "Ua_20b_3cc_3e_.-9");
  EXPECT_EQ(vxStorageKeyToElementName("U\xE9"), "U_e9");
}
