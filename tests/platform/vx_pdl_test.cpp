/*
 * Tests the PDL calls against a real folder on disk. Each test gets its own empty folder, named in
 * VX_APP_DIR, and the fixture drops the remembered device id before and after, so no test sees
 * another's id. The browser tests swap PATH to choose which opener is found, and TearDown puts it
 * back.
 */
#include "platform/vx_pdl.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// A missing file reads as an empty string, so comparing the contents also fails when the file was
// never written.
std::string readFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// line runs.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class PdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    m_folder = std::string(VX_TEST_TMP_DIR) + "/skeleton-pdl-" + name;
    // Removing the folder first clears what an earlier run left, such as a stored device-id.
    const std::string command = "rm -rf '" + m_folder + "' && mkdir -p '" + m_folder + "'";
    ASSERT_EQ(system(command.c_str()), 0);
    setenv("VX_APP_DIR", m_folder.c_str(), 1);
    vxPdlForgetUniqueId();
    const char* path = getenv("PATH");
    // Copied into a string because a later setenv can invalidate the pointer from getenv.
    m_savedPath = path ? path : "";
  }
  void TearDown() override {
    unsetenv("VX_APP_DIR");
    setenv("PATH", m_savedPath.c_str(), 1);
    vxPdlForgetUniqueId();
  }
  std::string m_folder;
  std::string m_savedPath;
};

TEST_F(PdlTest, CallingPathIsTheConfiguredFolderWithATrailingSlash) {
  char path[512];
  ASSERT_EQ(PDL_GetCallingPath(path, sizeof path), PDL_NOERROR);
  EXPECT_EQ(std::string(path), m_folder + "/");
  // A folder that already ends in a slash must not get a second one.
  setenv("VX_APP_DIR", (m_folder + "/").c_str(), 1);
  ASSERT_EQ(PDL_GetCallingPath(path, sizeof path), PDL_NOERROR);
  EXPECT_EQ(std::string(path), m_folder + "/");
  // Four bytes cannot hold the path, and the call has to report that as an error.
  char small[4];
  EXPECT_NE(PDL_GetCallingPath(small, sizeof small), PDL_NOERROR);
}

TEST_F(PdlTest, CallingPathDefaultsToTheAppFolderBesideTheProgram) {
  unsetenv("VX_APP_DIR");
  char exe[512] = {};
  // readlink writes no terminator; the zeroed array and the byte held back supply it.
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  std::string expected(exe);
  // Keeps everything up to and including the last slash: /a/b/test becomes /a/b/, so the expected
  // path is /a/b/app/.
  expected.erase(expected.rfind('/') + 1);
  char path[512];
  ASSERT_EQ(PDL_GetCallingPath(path, sizeof path), PDL_NOERROR);
  EXPECT_EQ(std::string(path), expected + "app/");
}

TEST_F(PdlTest, UniqueIdIsMadeOnceAndKeptInTheFolder) {
  char first[64];
  ASSERT_EQ(PDL_GetUniqueID(first, sizeof first), PDL_NOERROR);
  EXPECT_EQ(strlen(first), 32u);
  // A span of 32 over a text of length 32 means that each character is a lowercase hex digit.
  EXPECT_EQ(strspn(first, "0123456789abcdef"), 32u);
  EXPECT_EQ(readFile(m_folder + "/device-id"), std::string(first) + "\n");
  // A later run reads the same id back.
  vxPdlForgetUniqueId();
  char again[64];
  ASSERT_EQ(PDL_GetUniqueID(again, sizeof again), PDL_NOERROR);
  EXPECT_STREQ(again, first);
  // Another folder (another installation) gets another id.
  vxPdlForgetUniqueId();
  const std::string other = m_folder + "/other";
  mkdir(other.c_str(), 0755);
  setenv("VX_APP_DIR", other.c_str(), 1);
  char third[64];
  ASSERT_EQ(PDL_GetUniqueID(third, sizeof third), PDL_NOERROR);
  EXPECT_STRNE(third, first);
}

TEST_F(PdlTest, DamagedStoredIdIsReplaced) {
  // This has neither the length nor the digits of an id, so a new one must be made and written
  // over it.
  writeFile(m_folder + "/device-id", "not an id\n");
  char id[64];
  ASSERT_EQ(PDL_GetUniqueID(id, sizeof id), PDL_NOERROR);
  EXPECT_EQ(strlen(id), 32u);
  EXPECT_EQ(readFile(m_folder + "/device-id"), std::string(id) + "\n");
}

TEST_F(PdlTest, UnwritableFolderStillGivesAnIdForThisRun) {
  // The test never creates this folder, so there is no place to keep the id, yet the call must
  // still succeed.
  setenv("VX_APP_DIR", (m_folder + "/missing").c_str(), 1);
  char id[64];
  ASSERT_EQ(PDL_GetUniqueID(id, sizeof id), PDL_NOERROR);
  EXPECT_EQ(strlen(id), 32u);
}

TEST_F(PdlTest, FixedAnswers) {
  char version[32];
  ASSERT_EQ(PDL_GetAppinfoValue("version", version, sizeof version), PDL_NOERROR);
  EXPECT_STREQ(version, VX_VERSION_STRING);
  EXPECT_NE(PDL_GetAppinfoValue("title", version, sizeof version), PDL_NOERROR);
  EXPECT_EQ(PDL_GetHardwareID(), 601);
  PDL_SetKeyboardState(1);
  EXPECT_EQ(vxPdlKeyboardState(), 1);
  PDL_SetKeyboardState(0);
  EXPECT_EQ(vxPdlKeyboardState(), 0);
}

TEST_F(PdlTest, BrowserRefusesEverythingButWebAddresses) {
  // Several entries come close to passing: httpx only starts like http, "-h" would look like an
  // option to the opener, and the address with a line break has a valid beginning.
  const char* refused[] = {"", "ftp://example.org/", "javascript:alert(1)", "file:///etc/passwd",
                           "-h", "http://example.org/\nsecond", "httpx://a"};
  for (const char* url : refused) EXPECT_EQ(PDL_LaunchBrowser(url), PDL_ERR_REFUSED) << url;
  EXPECT_EQ(PDL_LaunchBrowser(nullptr), PDL_ERR_REFUSED);
}

TEST_F(PdlTest, BrowserGetsTheURLAsOneArgumentWithoutAShell) {
  // A stand-in opener on the PATH writes down the arguments it was given.
  const std::string opener = m_folder + "/xdg-open";
  const std::string record = m_folder + "/opened";
  // Each argument is written in its own brackets, so a split URL would show as several pairs. The
  // record is written under a temporary name and then moved, so the waiting loop never sees it
  // half written.
  writeFile(opener, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + record + ".tmp'\nmv '" +
                        record + ".tmp' '" + record + "'\n");
  chmod(opener.c_str(), 0755);
  // The old PATH stays behind the test folder because the script itself needs mv.
  setenv("PATH", (m_folder + ":" + m_savedPath).c_str(), 1);
  // A shell would act on the ampersand, the semicolon, the backquotes and the $(touch ...), which
  // would create the file pwned.
  const std::string url = "https://example.org/get?a=1&b=$(touch " + m_folder + "/pwned);x `id`";
  ASSERT_EQ(PDL_LaunchBrowser(url.c_str()), PDL_NOERROR);
  // The opener is a separate process, so the test polls for its record, for about 5 seconds at
  // most (500 waits of 10 ms).
  for (int i = 0; i < 500 && access(record.c_str(), F_OK) != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(readFile(record), "[" + url + "]");
  EXPECT_NE(access((m_folder + "/pwned").c_str(), F_OK), 0);
}

TEST_F(PdlTest, BrowserFailsWithoutAnOpener) {
  // The address is an acceptable one, so the refusal can only come from the opener not being
  // found.
  setenv("PATH", (m_folder + "/nothing-here").c_str(), 1);
  EXPECT_EQ(PDL_LaunchBrowser("http://example.org/"), PDL_ERR_REFUSED);
}

}  // namespace
