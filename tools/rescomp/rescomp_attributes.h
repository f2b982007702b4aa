// Attribute readers shared by the resource elements of strings, overrides,
// display profiles, metrics and layout tables: each checks the value's range
// and says what was wrong and where.
#pragma once

#include <string>

#include <tinyxml.h>

// An integer attribute within [min, max]. When it is absent, out takes
// fallback and the call succeeds unless required is set.
bool rcRangedAttribute(const TiXmlElement& element, const char* name, long min, long max,
                       long fallback, bool required, long& out, std::string& error);
// "element <name> (line N)" for messages.
std::string rcWhere(const TiXmlElement& element);
