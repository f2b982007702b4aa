// Helpers for storage tests: a fresh application folder per test, and small
// file helpers.
#pragma once

#include <string>
#include <vector>

#include "KOR/vx_types.h"

// Makes an empty folder for the running test under the scratch folder and
// points VX_APP_DIR (the application folder) at it; returns its path.
std::string vxStorageAppDir();
std::vector<UInt8> vxStorageReadFile(const std::string& path);
void vxStorageWriteFile(const std::string& path, const std::vector<UInt8>& bytes);
bool vxStorageFileExists(const std::string& path);
