/*
 * Saves a tree of groups and fields as an XML file, plain or compressed, and loads it again. A
 * loaded ".save" is renamed to ".save.bak", an unreadable one is moved to ".save.bad" and the
 * backup is used instead. The tests check the exact bytes on disk, feed in broken files and kill a
 * process in the middle of saving. Tree, root node and group node are separate objects: a caller
 * opens or creates the tree, asks for the root, opens a group and exchanges fields on it.
 */
#include "KOR/vx_data_tree.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <tinyxml.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "KOR/vx_data_node.h"
#include "support/storage_fixture.h"

namespace {

// Opening the group also marks it as touched since the last save. A value of 0 equals the default
// and would remove the field, so the tests store counters from 1 up.
void setCounter(VXDataTree& tree, UInt32 value) {
  std::unique_ptr<VXDataNode> root(tree.root());
  std::unique_ptr<VXDataNode> g(root->openGroup("g", VXDataNode::kOpenOrCreate));
  g->setDirection(VXDataNode::kWrite);
  g->exchangeU32("counter", &value, 0, 0);
}

UInt32 counterOf(VXDataTree& tree) {
  std::unique_ptr<VXDataNode> root(tree.root());
  // A tree that failed to open has no root. The result is then 0, the same as for a missing
  // counter. No direction is set, since a new node reads.
  std::unique_ptr<VXDataNode> g(root ? root->openGroup("g", VXDataNode::kOpenOrCreate) : nullptr);
  UInt32 value = 0;
  if (g) g->exchangeU32("counter", &value, 0, 0);
  return value;
}

std::string text(const std::vector<UInt8>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST(VXDataTree, PlainFileLayoutAndRenameToBackupOnLoad) {
  std::string dir = vxStorageAppDir();
  {
    VXDataTree tree;
    ASSERT_EQ(tree.create("My Game!", 0), vxErrNone);
    setCounter(tree, 600);
    ASSERT_EQ(tree.save(0), vxErrNone);
  }
  // The two names are cleaned differently: the file name turns the space into an underscore and
  // keeps the exclamation mark, while the root element, My_Game, drops it.
  const std::string save = dir + "/My_Game!.save";
  EXPECT_EQ(text(vxStorageReadFile(save)),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
            "<My_Game>\n"
            "    <g>\n"
            "        <counter value=\"00000258\" ver=\"0\" />\n"
            "    </g>\n"
            "</My_Game>\n")
      << "the open group's dty mark is gone after the save";

  VXDataTree loaded;
  ASSERT_EQ(loaded.open("My Game!", 0), vxErrNone);
  EXPECT_EQ(counterOf(loaded), 600u);
  EXPECT_FALSE(vxStorageFileExists(save)) << "a loaded file lives on as the backup";
  EXPECT_TRUE(vxStorageFileExists(save + ".bak"));
  ASSERT_EQ(loaded.save(0), vxErrNone);
  EXPECT_TRUE(vxStorageFileExists(save));
}

TEST(VXDataTree, CompressedFileHasHeaderAndZlibStream) {
  std::string dir = vxStorageAppDir();
  VXDataTree tree;
  ASSERT_EQ(tree.create("Packed", 1), vxErrNone);
  setCounter(tree, 7);
  ASSERT_EQ(tree.save(0), vxErrNone);
  std::vector<UInt8> file = vxStorageReadFile(dir + "/Packed.save");
  ASSERT_GT(file.size(), 10u);
  // The file starts with six bytes of signature, zero included, then the length of the unpacked
  // text in four big-endian bytes. The zlib stream begins at byte 10.
  EXPECT_EQ(std::memcmp(file.data(), "COMPR\0", 6), 0);
  UInt32 length = (UInt32(file[6]) << 24) | (file[7] << 16) | (file[8] << 8) | file[9];
  std::vector<char> plain(length);
  // uncompress takes the room available in size and puts the number of bytes written there, so it
  // is compared with the header's length afterwards.
  uLongf size = length;
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &size, &file[10], file.size() - 10), Z_OK);
  ASSERT_EQ(size, length);
  EXPECT_EQ(plain.back(), 0) << "the length counts the terminating zero";
  EXPECT_NE(std::string(plain.data()).find("<counter value=\"00000007\""), std::string::npos);

  // forcePlain writes plain text whatever the flag says, and either form
  // loads whatever the flag says.
  ASSERT_EQ(tree.save(1), vxErrNone);
  EXPECT_EQ(vxStorageReadFile(dir + "/Packed.save")[0], '<');
  ASSERT_EQ(tree.save(0), vxErrNone);
  VXDataTree back;
  // The flag 0 asks for plain, yet the file on disk is compressed: loading goes by the file's
  // first bytes, and the flag matters for saving.
  ASSERT_EQ(back.open("Packed", 0), vxErrNone);
  EXPECT_EQ(counterOf(back), 7u);
}

TEST(VXDataTree, UnreadableSaveIsMovedAsideAndBackupLoaded) {
  std::string dir = vxStorageAppDir();
  const std::string save = dir + "/S.save";
  {
    VXDataTree tree;
    ASSERT_EQ(tree.create("S", 0), vxErrNone);
    setCounter(tree, 1);
    ASSERT_EQ(tree.save(0), vxErrNone);
  }
  // One good file of each form is kept in memory, both with counter 1, and the broken cases are
  // made from these.
  std::vector<UInt8> good = vxStorageReadFile(save);
  std::vector<UInt8> packed;
  {
    VXDataTree tree;
    ASSERT_EQ(tree.create("S", 1), vxErrNone);
    setCounter(tree, 1);
    ASSERT_EQ(tree.save(0), vxErrNone);
    packed = vxStorageReadFile(save);
  }
  struct Case {
    const char* what;
    std::vector<UInt8> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"truncated plain", std::vector<UInt8>(good.begin(), good.begin() + good.size() / 2)});
  cases.push_back({"shorter than a header", {'<', 'a'}});
  // The parser steps over the whole of a multi-byte character even when the
  // file ends inside it.
  const std::string cut = "<?xml version=\"1.0\" ?>\n<S>\n    <k \xe6";
  cases.push_back({"character cut by the end", std::vector<UInt8>(cut.begin(), cut.end())});
  // Eight bytes off the end take the four-byte checksum and some of the compressed data with it.
  cases.push_back({"truncated compressed", std::vector<UInt8>(packed.begin(), packed.end() - 8)});
  std::vector<UInt8> wrongRoot(good);
  // This text is well-formed XML and differs only in its root name, so it must be turned down by
  // that comparison and not by the parser.
  std::string other = text(good);
  other.replace(other.find("<S>"), 3, "<T>");
  other.replace(other.find("</S>"), 4, "</T>");
  cases.push_back({"another root", std::vector<UInt8>(other.begin(), other.end())});
  std::vector<UInt8> garbled(packed);
  // The zlib stream starts at byte 10 with a two-byte header, so byte 14 lies in the compressed
  // data.
  garbled[14] ^= 0xFF;
  cases.push_back({"garbled stream", garbled});
  std::vector<UInt8> hugeLength(packed);
  // Byte 6 is the top byte of the length, which now claims more than 4 billion bytes for a tiny
  // stream.
  hugeLength[6] = 0xFF;
  cases.push_back({"length beyond any stream", hugeLength});

  for (const Case& c : cases) {
    // The backup holds counter 5, the broken ".save" whatever the case gives.
    {
      VXDataTree tree;
      ASSERT_EQ(tree.create("S", 0), vxErrNone);
      setCounter(tree, 5);
      ASSERT_EQ(tree.save(0), vxErrNone);
      // The backup has to be made before the broken file is written, since save puts its output
      // under the same ".save" name.
      ASSERT_EQ(std::rename(save.c_str(), (save + ".bak").c_str()), 0);
    }
    vxStorageWriteFile(save, c.bytes);
    VXDataTree tree;
    ASSERT_EQ(tree.open("S", 0), vxErrNone) << c.what;
    // The undamaged originals held 1, so 5 can only have come from the backup.
    EXPECT_EQ(counterOf(tree), 5u) << c.what;
    EXPECT_EQ(vxStorageReadFile(save + ".bad"), c.bytes) << c.what << ": the broken file is kept";
    EXPECT_FALSE(vxStorageFileExists(save)) << c.what;
  }

  // Nothing readable at all: -1 and no name, so the caller creates a store.
  std::remove((save + ".bak").c_str());
  // Eleven bytes are more than the ten-byte header, so the file is not turned down for its length
  // alone. With no backup left, open fails, there is no root and save refuses to write.
  vxStorageWriteFile(save, {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'});
  VXDataTree none;
  EXPECT_EQ(none.open("S", 0), vxErrFailed);
  EXPECT_EQ(none.root(), nullptr);
  EXPECT_EQ(none.save(0), vxErrFailed);
}

TEST(VXDataTree, LargeCompressedTextIsInflatedThroughAPlainFile) {
  std::string dir = vxStorageAppDir();
  const std::string save = dir + "/Low.save";
  {
    VXDataTree tree;
    ASSERT_EQ(tree.create("Low", 1), vxErrNone);
    std::unique_ptr<VXDataNode> root(tree.root());
    root->setDirection(VXDataNode::kWrite);
    for (int i = 0; i < 3000; ++i) {
      // Starts at 1 because a 0 would equal the default and not be stored. The last field, k2999,
      // therefore holds 3000.
      UInt32 v = UInt32(i + 1);
      root->exchangeU32(("k" + std::to_string(i)).c_str(), &v, 0, 0);
    }
    ASSERT_EQ(tree.save(0), vxErrNone);
  }
  ASSERT_EQ(vxStorageReadFile(save)[0], 'C');
  // The text of 3000 fields is far longer than 1000 bytes, so it may not be inflated in memory and
  // goes through a file.
  VXDataTree::setInflateMemoryLimit(1000);
  VXDataTree tree;
  VXStatus status = tree.open("Low", 1);
  // The limit is shared by all trees, so it is put back before the status is checked: a failing
  // ASSERT leaves the test at once and would keep the small limit for later tests.
  VXDataTree::setInflateMemoryLimit(size_t(256) << 20);
  ASSERT_EQ(status, vxErrNone);
  std::unique_ptr<VXDataNode> root(tree.root());
  UInt32 v = 0;
  root->exchangeU32("k2999", &v, 0, 0);
  EXPECT_EQ(v, 3000u);
  // The loaded file was renamed, so it is looked for under ".bak". The zero that ends the packed
  // text must not have been written to the plain file.
  std::string plain = text(vxStorageReadFile(save + ".bak"));
  EXPECT_EQ(plain.compare(0, 5, "<?xml"), 0) << "the file now holds the plain form";
  EXPECT_EQ(plain.find('\0'), std::string::npos);
}

TEST(VXDataTree, CheckedGroupGetsCheckValueOnlyWhenOpenedSinceLastSave) {
  vxStorageAppDir();
  VXDataTree tree;
  ASSERT_EQ(tree.create("C", 0), vxErrNone);
  std::unique_ptr<VXDataNode> root(tree.root());
  std::unique_ptr<VXDataNode> g(root->openGroup("chk", VXDataNode::kOpenOrCreate));
  // Only a group marked as checked gets an scval attribute, eight hex digits computed during the
  // save.
  g->setChecked(1);
  g->setDirection(VXDataNode::kWrite);
  UInt8 v = 4;
  g->exchangeU8("v", &v, 0, 0);
  ASSERT_EQ(tree.save(0), vxErrNone);
  TiXmlElement* e = g->element();
  const std::string first = e->Attribute("scval");
  EXPECT_EQ(first.size(), 8u);
  EXPECT_EQ(e->Attribute("dty"), nullptr);
  char expected[9];
  // Computing the value again on the saved element gives the same number, because scval itself is
  // left out of it.
  std::snprintf(expected, sizeof expected, "%08x", VXDataNode::checkValue(e));
  EXPECT_EQ(first, expected);

  v = 5;
  g->exchangeU8("v", &v, 0, 0);  // changed without reopening: left as it is
  ASSERT_EQ(tree.save(0), vxErrNone);
  EXPECT_EQ(first, e->Attribute("scval"));
  // Reopening sets the dty mark again, so this save computes the value anew and takes in the
  // change from 4 to 5.
  std::unique_ptr<VXDataNode> again(root->openGroup("chk", VXDataNode::kOpenExisting));
  ASSERT_EQ(tree.save(0), vxErrNone);
  EXPECT_NE(first, e->Attribute("scval"));
}

// A process killed at any moment of a save leaves the last complete save
// (or the one it was writing, complete), never a torn file.
TEST(VXDataTree, KilledSavesNeverLeaveATornFile) {
  std::string dir = vxStorageAppDir();
  std::mt19937 random(1234);
  {
    VXDataTree first;
    ASSERT_EQ(first.create("Kill", 0), vxErrNone);
    setCounter(first, 1);
    ASSERT_EQ(first.save(0), vxErrNone);
  }
  UInt32 previous = 1;
  for (int round = 0; round < 24; ++round) {
    // The form alternates between rounds, so a child loads what the round before left in the other
    // form.
    const UInt8 compress = UInt8(round % 2);
    // The child reports each counter through the pipe once its save has returned, which tells the
    // parent the last save known to be complete.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      VXDataTree tree;
      if (tree.open("Kill", compress) != vxErrNone) tree.create("Kill", compress);
      UInt32 counter = counterOf(tree);
      // The long text makes each save larger, and so gives the kill more time to land inside one.
      std::string filler(20000, 'f');
      for (;;) {
        ++counter;
        setCounter(tree, counter);
        std::unique_ptr<VXDataNode> root(tree.root());
        root->setDirection(VXDataNode::kWrite);
        filler[counter % filler.size()] = char('a' + counter % 26);
        root->exchangeString("filler", &filler, "", 0);
        // _exit ends the child at once, without running the rest of the test program a second
        // time.
        if (tree.save(0) != vxErrNone) _exit(3);
        if (write(pipeFds[1], &counter, sizeof counter) != sizeof counter) _exit(4);
      }
    }
    // The parent must close its own writing end. Otherwise the read loop below would never see the
    // end of the pipe after the child's death and would wait for ever.
    close(pipeFds[1]);
    // Waits between 2 and about 32 milliseconds, so the kill falls at varying points of loading
    // and saving.
    usleep(useconds_t(2000 + random() % 30000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: " << status;
    // Starts from the previous round's counter, since the child may die before it reports
    // anything.
    UInt32 last = previous, value = 0;
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) last = value;
    close(pipeFds[0]);

    VXDataTree tree;
    ASSERT_EQ(tree.open("Kill", compress), vxErrNone) << "round " << round;
    UInt32 found = counterOf(tree);
    // The kill can fall after a save was completed but before its counter was sent, so the file
    // may be one ahead of the last report. With 41 reported, 41 and 42 are both right, but 40
    // would be a lost save.
    EXPECT_TRUE(found == last || found == last + 1) << "round " << round << ": found " << found << ", last " << last;
    EXPECT_FALSE(vxStorageFileExists(dir + "/Kill.save.bad")) << "round " << round;
    previous = found;
  }
}

TEST(VXDataTree, AccentedTextsSurviveASaveAndALoadByteForByte) {
  std::string dir = vxStorageAppDir();
  // Latin-1 letters, and letters and signs beyond it that a Latin-1 step
  // would lose.
  const std::string name = "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m";
  // These signs, such as U+0152 and U+20AC, lie above 0xFF and have no place in Latin-1.
  const std::string beyond = "\xC5\x92uvre \xE2\x82\xAC 5 \xE2\x80\x9Equote\xE2\x80\x9C";
  for (UInt8 compress : {0, 1}) {
    {
      VXDataTree tree;
      ASSERT_EQ(tree.create("Names", compress), vxErrNone);
      std::unique_ptr<VXDataNode> root(tree.root());
      std::unique_ptr<VXDataNode> g(root->openGroup("user", VXDataNode::kOpenOrCreate));
      g->setDirection(VXDataNode::kWrite);
      std::string a = name;
      g->exchangeString("name", &a, "", 0);
      char b[64];
      std::strcpy(b, beyond.c_str());
      g->exchangeText("title", b, "", 0);
      ASSERT_EQ(tree.save(0), vxErrNone);
    }
    // Only the plain form can be searched for the letters directly; the compressed one is checked
    // through loading alone.
    if (!compress) {
      const std::string file = text(vxStorageReadFile(dir + "/Names.save"));
      EXPECT_NE(file.find("<name ver=\"0\">" + name + "</name>"), std::string::npos) << file;
    }
    VXDataTree back;
    ASSERT_EQ(back.open("Names", 0), vxErrNone);
    std::unique_ptr<VXDataNode> root(back.root());
    std::unique_ptr<VXDataNode> g(root->openGroup("user", VXDataNode::kOpenExisting));
    ASSERT_NE(g, nullptr);
    std::string a;
    g->exchangeString("name", &a, "", 0);
    EXPECT_EQ(a, name) << "compress " << int(compress);
    char b[64] = "";
    g->exchangeText("title", b, "", 0);
    EXPECT_EQ(std::string(b), beyond) << "compress " << int(compress);
  }
}

TEST(VXDataTree, AFileWrittenWithTheLatin1StepReadsTheSameLetters) {
  // Such a file holds the UTF-8 of each Latin-1 letter: the same bytes the
  // program now keeps in memory.
  std::string dir = vxStorageAppDir();
  // The e after the accented letter is written as \x65 because a hex escape takes in all hex
  // digits that follow, and a plain e would be read as part of \xA9.
  const std::string old =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
      "<Old>\n"
      "    <user>\n"
      "        <ascii ver=\"0\">Player 1</ascii>\n"
      "        <name ver=\"0\">Ren\xC3\xA9\x65 \xC3\x86r\xC3\xB8</name>\n"
      "    </user>\n"
      "</Old>\n";
  vxStorageWriteFile(dir + "/Old.save", std::vector<UInt8>(old.begin(), old.end()));
  VXDataTree tree;
  ASSERT_EQ(tree.open("Old", 0), vxErrNone);
  std::unique_ptr<VXDataNode> root(tree.root());
  std::unique_ptr<VXDataNode> g(root->openGroup("user", VXDataNode::kOpenExisting));
  ASSERT_NE(g, nullptr);
  std::string ascii, name;
  g->exchangeString("ascii", &ascii, "", 0);
  g->exchangeString("name", &name, "", 0);
  EXPECT_EQ(ascii, "Player 1");
  EXPECT_EQ(name, "Ren\xC3\xA9\x65 \xC3\x86r\xC3\xB8");
}
