// Opens one database file the way the game reads it: through the process's
// resource manager, with the display profile and language chosen, so the
// resolve and string verbs answer with the game's own lookups.
#pragma once

#include <string>

#include "KOR/vx_types.h"

struct RcLookupOptions {
  Int16 profile = 0;
  Int16 language = 1033;  // the game's language on its first run
};

// Reads "--lang LCID" and "--profile ID" from argv (allowProfile says
// whether the verb takes a profile); false with error on anything else.
bool rcParseLookupOptions(int argc, char** argv, bool allowProfile, RcLookupOptions& options,
                          std::string& error);
// Creates gVXResourceManager over the database at path and applies options;
// false with error when the file is no resource database the game could
// open. rcCloseManager deletes the manager again.
bool rcOpenManager(const char* path, const RcLookupOptions& options, std::string& error);
void rcCloseManager();
// An id argument 0..65535; false when it is not one.
bool rcParseId(const char* text, UInt16& id);
