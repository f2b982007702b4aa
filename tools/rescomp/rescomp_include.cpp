// <include file="screens/title.xml"/>: the children of another manifest's
// root element, handled as if they were written here. Relative names inside
// it start at its own folder, so each screen's form can live in a file of
// its own beside its pictures.
#include <tinyxml.h>

#include <string>
#include <vector>

#include "rescomp.h"
#include "rescomp_attributes.h"

namespace {

// Deep enough for any sensible tree of manifests; a file that includes
// itself, directly or not, is caught by name before this.
const size_t kMaxDepth = 16;

std::vector<std::string>& openFiles() {
  static std::vector<std::string> files;
  return files;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool includeElement(const TiXmlElement& element, const RcContext& context, std::vector<RcResource>& out,
                    std::string& error) {
  for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next()) {
    if (std::string(a->Name()) != "file") {
      error = rcWhere(element) + ": unknown attribute \"" + a->Name() + "\"";
      return false;
    }
  }
  const char* file = element.Attribute("file");
  if (!file || !*file) {
    error = rcWhere(element) + ": attribute \"file\" is required";
    return false;
  }
  const std::string path = context.resolve(file);
  std::vector<std::string>& stack = openFiles();
  for (const std::string& open : stack) {
    if (open == path) {
      error = rcWhere(element) + ": " + path + " includes itself";
      return false;
    }
  }
  if (stack.size() >= kMaxDepth) {
    error = rcWhere(element) + ": includes nested deeper than " + std::to_string(kMaxDepth);
    return false;
  }
  TiXmlDocument doc;
  if (!doc.LoadFile(path.c_str())) {
    error = rcWhere(element) + ": cannot read " + path + ": " + doc.ErrorDesc() + " (line " +
            std::to_string(doc.ErrorRow()) + ")";
    return false;
  }
  const TiXmlElement* root = doc.RootElement();
  if (!root) {
    error = rcWhere(element) + ": " + path + " has no root element";
    return false;
  }
  RcContext inner;
  inner.manifestDir = folderOf(path);
  stack.push_back(path);
  bool ok = true;
  for (const TiXmlElement* e = root->FirstChildElement(); e && ok; e = e->NextSiblingElement()) {
    const std::string where = path + ":" + std::to_string(e->Row()) + ": ";
    RcElementFn handler = rcFindElement(e->Value());
    if (!handler) {
      error = where + "unknown element <" + e->Value() + ">";
      ok = false;
    } else if (!handler(*e, inner, out, error)) {
      // Said the way the build says it of its own elements.
      error = where + "<" + e->Value() + ">: " + error;
      ok = false;
    }
  }
  stack.pop_back();
  return ok;
}

RcElementRegistrar registrar("include", includeElement);

}  // namespace
