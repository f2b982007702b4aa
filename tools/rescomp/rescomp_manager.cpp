/*
 * Parses lookup options and opens a database through the process-wide resource manager. A caller
 * parses its options, passes them to rcOpenManager and, after success, ends with rcCloseManager;
 * if the source cannot be opened, rcOpenManager closes the manager itself. Opening first reads the
 * header straight from the file, then points the application folder at that file's folder, so that
 * the source can find the database by its header name.
 */
#include "rescomp_manager.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "KOR/vx_app_config.h"
#include "KOR/vx_resource_database_linux.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_resource_source_pdb.h"

namespace {

bool parseNumber(const char* text, long min, long max, long& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 0);
  if (errno || *end || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

bool rcParseId(const char* text, UInt16& id) {
  long v;
  if (!parseNumber(text, 0, 65535, v)) return false;
  id = UInt16(v);
  return true;
}

bool rcParseLookupOptions(int argc, char** argv, bool allowProfile, RcLookupOptions& options,
                          std::string& error) {
  // Options come in name and value pairs, so i steps by two. A repeated option overwrites the
  // earlier value, and when a later pair fails the earlier ones have already been stored in
  // options.
  for (int i = 0; i < argc; i += 2) {
    long v;
    bool isLang = std::strcmp(argv[i], "--lang") == 0;
    bool isProfile = allowProfile && std::strcmp(argv[i], "--profile") == 0;
    if (!isLang && !isProfile) {
      error = std::string("unknown option ") + argv[i];
      return false;
    }
    if (i + 1 >= argc) {
      error = std::string(argv[i]) + " needs a value";
      return false;
    }
    if (isLang) {
      if (!parseNumber(argv[i + 1], 0, 65535, v)) {
        error = std::string("bad language ") + argv[i + 1];
        return false;
      }
      // The field is signed but keeps all sixteen bits: 40000 is stored as -25536.
      options.language = Int16(UInt16(v));
    } else {
      if (!parseNumber(argv[i + 1], -32768, 32767, v)) {
        error = std::string("bad profile ") + argv[i + 1];
        return false;
      }
      options.profile = Int16(v);
    }
  }
  return true;
}

bool rcOpenManager(const char* path, const RcLookupOptions& options, std::string& error) {
  // The header names the database; the game opens it by that name in the
  // application folder, here the file's own folder.
  VXPalmHeader header;
  {
    CVXResourceDatabaseLinux probe;
    if (probe.openFile(path, true) != vxErrNone) {
      error = std::string(path) + " is not a readable resource database";
      return false;
    }
    // The header is copied out because probe ends with this block, before the manager's source
    // opens the same file.
    header = probe.header();
  }
  std::string file = path;
  size_t slash = file.find_last_of('/');
  // "x.pdb" gives ".", "/x.pdb" gives "/" and "data/x.pdb" gives "data".
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  setenv("VX_APP_DIR", dir.c_str(), 1);

  // The tools never play sounds, so there is nothing to reload.
  gVXAppConfig.m_noSoundPreload = 1;
  gVXAppConfig.m_creator = header.creator;
  if (vxCreateResourceManager() < 0) {
    error = "out of memory";
    return false;
  }
  CVXResourceSourcePDB* source = new CVXResourceSourcePDB(header.name, header.creator, header.type, 0);
  if (!source->database()) {
    // The manager has not been given the source yet, so it must be deleted here.
    delete source;
    rcCloseManager();
    error = std::string(path) + " cannot be opened as \"" + header.name +
            ".pdb\" (the file name must match the database name)";
    return false;
  }
  gVXResourceManager->addSource(source);
  gVXResourceManager->setProfileAndLanguage(options.profile, options.language);
  return true;
}

void rcCloseManager() { vxDeleteResourceManager(); }
