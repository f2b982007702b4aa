#include "KOR/vx_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

namespace {

TEST(FileTest, WritesSeeksAndReadsBack) {
  const std::string dir = std::string(VX_TEST_TMP_DIR) + "/skeleton-file";
  mkdir(dir.c_str(), 0755);
  const std::string path = dir + "/data.bin";
  {
    CVXFile file;
    ASSERT_TRUE(file.open(path.c_str(), "wb"));
    EXPECT_EQ(file.write("hello", 1, 5), 5u);
    EXPECT_EQ(file.putChar('!'), '!');
    EXPECT_EQ(file.tell(), 6);
  }  // closed by the destructor, so the bytes are on disk
  CVXFile file;
  ASSERT_TRUE(file.open(path.c_str(), "rb"));
  EXPECT_EQ(file.seek(1, SEEK_SET), 0);
  char text[8] = {};
  EXPECT_EQ(file.read(text, 1, 8), 5u);
  EXPECT_STREQ(text, "ello!");
  EXPECT_EQ(file.error(), 0);
  file.close();
  EXPECT_FALSE(file.isOpen());
}

TEST(FileTest, FailedOpenLeavesNoStreamAndOperationsDoNothing) {
  CVXFile file;
  EXPECT_FALSE(file.open("/nonexistent-folder/file", "rb"));
  EXPECT_FALSE(file.isOpen());
  char byte;
  EXPECT_EQ(file.read(&byte, 1, 1), 0u);
  EXPECT_EQ(file.seek(0, SEEK_SET), -1);
  file.close();
}

}  // namespace
