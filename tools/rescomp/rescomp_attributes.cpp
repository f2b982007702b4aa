/*
 * Reads integer attributes within a range, and prefixes each error with the element's name and
 * manifest line.
 */
#include "rescomp_attributes.h"

#include "rescomp.h"

std::string rcWhere(const TiXmlElement& element) {
  return "<" + std::string(element.Value()) + "> (line " + std::to_string(element.Row()) + ")";
}

bool rcRangedAttribute(const TiXmlElement& element, const char* name, long min, long max,
                       long fallback, bool required, long& out, std::string& error) {
  if (!element.Attribute(name)) {
    if (required) {
      error = rcWhere(element) + ": attribute \"" + name + "\" is required";
      return false;
    }
    out = fallback;
    return true;
  }
  long v = 0;
  // The reader runs first, so v is compared only once it holds a parsed number. On failure out
  // keeps its old value. The fallback above is not held to the range.
  if (!rcIntAttribute(element, name, v) || v < min || v > max) {
    error = rcWhere(element) + ": attribute \"" + name + "\" must be a number from " +
            std::to_string(min) + " to " + std::to_string(max);
    return false;
  }
  out = v;
  return true;
}
