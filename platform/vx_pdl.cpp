/*
 * Answers the device's platform calls with environment variables, files and child processes. Text
 * answers go through copyAnswer, which checks the caller's buffer. The application folder is
 * worked out anew at each call and also holds the id file. The id is looked for in memory, then in
 * that file, and only then made at random, so later calls in one run give the same answer until it
 * is forgotten.
 */
#include "platform/vx_pdl.h"

#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace {

int gKeyboardState = 0;
std::string gUniqueId;

const char kUniqueIdFile[] = "device-id";
// Written as two hex digits a byte, so the id is 32 characters long.
const size_t kUniqueIdBytes = 16;

std::string applicationFolder() {
  std::string folder;
  const char* fromEnvironment = getenv("VX_APP_DIR");
  if (fromEnvironment && *fromEnvironment) {
    folder = fromEnvironment;
  } else {
    char exe[4096];
    // readlink adds no terminator, so one byte is kept free for it.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return std::string();
    exe[n] = 0;
    folder = exe;
    // "/opt/game/run" becomes "/opt/game/", and with the lines below "/opt/game/app/".
    folder.erase(folder.rfind('/') + 1);
    folder += "app";
  }
  if (folder.back() != '/') folder += '/';
  return folder;
}

PDL_Err copyAnswer(const std::string& answer, char* buffer, int size) {
  // The terminator needs room too: a 5-character answer takes a buffer of 6. Nothing is written on
  // refusal.
  if (!buffer || size <= 0 || answer.size() >= size_t(size)) return PDL_ERR_NOMEMORY;
  memcpy(buffer, answer.c_str(), answer.size() + 1);
  return PDL_NOERROR;
}

bool isHexId(const std::string& text) {
  if (text.size() != kUniqueIdBytes * 2) return false;
  return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string readStoredId(const std::string& path) {
  // At most 33 bytes are read, the 32 digits and one more. A line end there is stripped; another
  // character makes the id too long, and it is refused.
  char text[kUniqueIdBytes * 2 + 2] = {};
  FILE* file = fopen(path.c_str(), "r");
  if (!file) return std::string();
  const size_t n = fread(text, 1, sizeof text - 1, file);
  fclose(file);
  std::string id(text, n);
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
  return isHexId(id) ? id : std::string();
}

std::string makeRandomId() {
  unsigned char bytes[kUniqueIdBytes];
  size_t got = 0;
  while (got < sizeof bytes) {
    // getrandom may return fewer bytes than asked for, so the loop goes on from where it stopped.
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n <= 0) return std::string();
    got += size_t(n);
  }
  std::string id;
  char hex[3];
  for (unsigned char b : bytes) {
    // The leading zero keeps the length fixed: 10 becomes "0a".
    snprintf(hex, sizeof hex, "%02x", unsigned(b));
    id += hex;
  }
  return id;
}

// Writes the id next to its final name first, so a crash never leaves a
// torn file; an id that cannot be kept still serves this run.
void storeId(const std::string& path, const std::string& id) {
  const std::string temporary = path + ".tmp";
  FILE* file = fopen(temporary.c_str(), "w");
  if (!file) return;
  const bool written = fputs(id.c_str(), file) >= 0 && fputc('\n', file) != EOF;
  // fclose comes first so that the file is closed even after a failed write; it also flushes, so
  // its own result counts.
  if (fclose(file) == 0 && written && rename(temporary.c_str(), path.c_str()) == 0) return;
  unlink(temporary.c_str());
}

bool isWebURL(const char* url) {
  return strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0;
}

bool hasControlCharacters(const char* text) {
  // Read as unsigned, since UTF-8 bytes above 0x7F could otherwise be negative and pass for
  // control characters.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p < 0x20 || *p == 0x7F) return true;
  }
  return false;
}

}  // namespace

PDL_Err PDL_GetCallingPath(char* buffer, int size) {
  const std::string folder = applicationFolder();
  if (folder.empty()) return PDL_ERR_FAILED;
  return copyAnswer(folder, buffer, size);
}

PDL_Err PDL_GetAppinfoValue(const char* name, char* buffer, int size) {
  if (!name || strcmp(name, "version") != 0) return PDL_ERR_REFUSED;
  return copyAnswer(VX_VERSION_STRING, buffer, size);
}

PDL_Err PDL_GetUniqueID(char* buffer, int size) {
  if (gUniqueId.empty()) {
    const std::string path = applicationFolder() + kUniqueIdFile;
    gUniqueId = readStoredId(path);
    if (gUniqueId.empty()) {
      gUniqueId = makeRandomId();
      if (gUniqueId.empty()) return PDL_ERR_FAILED;
      // The result is not checked: the id in memory answers even if the file could not be written.
      storeId(path, gUniqueId);
    }
  }
  return copyAnswer(gUniqueId, buffer, size);
}

void vxPdlForgetUniqueId() { gUniqueId.clear(); }

int PDL_GetHardwareID() { return 601; }

PDL_Err PDL_SetKeyboardState(int show) {
  gKeyboardState = show ? 1 : 0;
  return PDL_NOERROR;
}

int vxPdlKeyboardState() { return gKeyboardState; }

PDL_Err PDL_LaunchBrowser(const char* url) {
  // The null test comes first because both helpers read the string.
  if (!url || !isWebURL(url) || hasControlCharacters(url)) return PDL_ERR_REFUSED;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Gives the child an empty input, so it cannot read from the game's terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  char program[] = "xdg-open";
  // argv takes writable strings, so the URL is copied; it is passed as one argument, with no shell
  // to interpret it.
  std::string target(url);
  char* argv[] = {program, &target[0], nullptr};
  pid_t child = 0;
  // Returns 0 or an error number, not -1, so anything but 0 is a failure.
  const int failed = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return PDL_ERR_REFUSED;
  // The opener may outlive this call; reap it in the background so it never
  // lingers as a zombie.
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
  return PDL_NOERROR;
}

PDL_Err PDL_SetOrientation(int) { return PDL_NOERROR; }

void PDL_Quit() {}
