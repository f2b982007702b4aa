/*
 * Gives each storage test an empty application folder named after it, and reads, writes and checks
 * whole files there or at any other path.
 */
#include "support/storage_fixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

// Must be called while a test runs, as the current test's info is used unchecked. Slashes in
// parameterized names become underscores, so "A/B.c/0" is one folder, "A_B.c_0".
std::string vxStorageAppDir() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  std::filesystem::path dir = std::filesystem::path(VX_TEST_TMP_DIR) / "storage" / name;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  setenv("VX_APP_DIR", dir.c_str(), 1);
  return dir.string();
}

// A file that can't be opened and an empty one both give an empty vector; vxStorageFileExists
// tells them apart.
std::vector<UInt8> vxStorageReadFile(const std::string& path) {
  std::vector<UInt8> out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  UInt8 buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
  std::fclose(f);
  return out;
}

void vxStorageWriteFile(const std::string& path, const std::vector<UInt8>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  // A failure here leaves only this function; the calling test goes on.
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// True for a folder as well.
bool vxStorageFileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}
