#include "KOR/vx_data_tree.h"

#include <fcntl.h>
#include <tinyxml.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "KOR/vx_atomic_file.h"
#include "KOR/vx_byte_reader.h"
#include "KOR/vx_data_node.h"
#include "KOR/vx_platform.h"

namespace {

const char kMagic[] = "COMPR";
constexpr size_t kHeaderSize = 10;
constexpr size_t kChunk = 32768;
// Deflate packs at most 1032 bytes into one byte of its stream; a larger
// stated length is a garbled header.
constexpr uint64_t kMaxInflateRatio = 1040;
constexpr uint64_t kInflateSlack = 4096;
size_t gInflateMemoryLimit = size_t(256) << 20;
// The XML parser may step up to four bytes past a multi-byte character that
// the text's terminator cuts short; zero bytes behind the terminator keep
// such a step inside the buffer and stop the parse there.
constexpr size_t kParsePadding = 16;

// Checked groups with the "dty" mark get a fresh "scval"; the others are
// walked and lose their marks.
void refreshChecks(TiXmlElement* e) {
  for (TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
    const char* sc = c->Attribute("sc");
    if (sc && std::strcmp(sc, "1") == 0) {
      const char* dty = c->Attribute("dty");
      if (dty && std::strcmp(dty, "1") == 0) {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", VXDataNode::checkValue(c));
        c->SetAttribute("scval", hex);
      }
      continue;
    }
    refreshChecks(c);
    c->RemoveAttribute("dty");
  }
}

bool writeAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size) {
    ssize_t n = ::write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

void VXDataTree::setInflateMemoryLimit(size_t bytes) { gInflateMemoryLimit = bytes; }

VXDataTree::VXDataTree() : m_document(new TiXmlDocument()) {
  // Texts must come back exactly as they were written.
  TiXmlBase::SetCondenseWhiteSpace(false);
}

VXDataTree::~VXDataTree() { delete m_document; }

void VXDataTree::buildPaths(const char* name) {
  m_name = name ? name : "";
  for (char& c : m_name) {
    if (c == ' ') c = '_';
  }
  // The name is UTF-8 already, as the document is.
  m_rootName.clear();
  for (char c : m_name) {
    if (c != '!') m_rootName.push_back(c);
  }
  char folder[1024];
  // A store without a name would be a hidden ".save" with a nameless root
  // that no parser reads back.
  m_hasPath = !m_name.empty() && vxGetCallingPath(folder, sizeof folder) == vxErrNone;
  if (m_hasPath) {
    folder[sizeof folder - 1] = 0;
    // The platform's folder ends with "/"; joining must not double it.
    size_t length = std::strlen(folder);
    while (length > 1 && folder[length - 1] == '/') folder[--length] = 0;
    m_path = std::string(folder) + "/" + m_name + ".save";
  } else {
    m_path.clear();
  }
}

void VXDataTree::newDocument() {
  m_document->Clear();
  m_document->LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "yes"));
  m_document->LinkEndChild(new TiXmlElement(m_rootName));
}

VXStatus VXDataTree::create(const char* name, UInt8 compress) {
  m_compress = compress;
  buildPaths(name);
  newDocument();
  return m_hasPath ? VXStatus(vxErrNone) : VXStatus(vxErrFailed);
}

VXStatus VXDataTree::parseText(const char* text) {
  m_document->Clear();
  m_document->Parse(text, nullptr, TIXML_ENCODING_UTF8);
  if (m_document->Error() || !m_document->FirstChildElement(m_rootName)) {
    m_document->Clear();
    return vxErrFailed;
  }
  return vxErrNone;
}

VXStatus VXDataTree::inflateThroughFile(const char* path, const UInt8* stream, size_t streamSize) {
  // The plain text replaces the compressed file in one step, so a failure
  // part way leaves the compressed file as it was.
  std::string temp = std::string(path) + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return vxErrFailed;
  z_stream z;
  std::memset(&z, 0, sizeof z);
  bool ok = inflateInit(&z) == Z_OK;
  std::unique_ptr<UInt8[]> chunk(new (std::nothrow) UInt8[kChunk]);
  ok = ok && chunk;
  int rc = Z_OK;
  z.next_in = const_cast<Bytef*>(stream);
  z.avail_in = uInt(streamSize);
  while (ok && rc != Z_STREAM_END) {
    z.next_out = chunk.get();
    z.avail_out = kChunk;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      ok = false;
      break;
    }
    size_t produced = kChunk - z.avail_out;
    // The stored text ends with its zero byte, which a plain file does not hold.
    if (rc == Z_STREAM_END && produced && chunk[produced - 1] == 0) --produced;
    ok = writeAll(fd, chunk.get(), produced);
    if (rc == Z_OK && produced == 0 && z.avail_in == 0) ok = false;  // stream cut short
  }
  inflateEnd(&z);
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(temp.c_str(), path) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return vxErrFailed;
  }
  std::vector<UInt8> bytes;
  if (!vxReadWholeFile(path, bytes)) return vxErrFailed;
  bytes.insert(bytes.end(), kParsePadding, 0);
  return parseText(reinterpret_cast<const char*>(bytes.data()));
}

VXStatus VXDataTree::loadFile(const char* path) {
  m_document->Clear();
  std::vector<UInt8> bytes;
  if (!path || !vxReadWholeFile(path, bytes) || bytes.size() < kHeaderSize) return vxErrFailed;
  if (std::memcmp(bytes.data(), kMagic, 5) != 0) {
    bytes.insert(bytes.end(), kParsePadding, 0);
    return parseText(reinterpret_cast<const char*>(bytes.data()));
  }
  VXByteReader r(bytes.data(), UInt32(bytes.size()));
  r.skip(6);
  const uint64_t length = r.u32();
  const size_t streamSize = bytes.size() - kHeaderSize;
  const UInt8* stream = bytes.data() + kHeaderSize;
  if (length == 0 || length > uint64_t(streamSize) * kMaxInflateRatio + kInflateSlack) {
    return vxErrFailed;
  }
  std::unique_ptr<char[]> text;
  if (length <= gInflateMemoryLimit) text.reset(new (std::nothrow) char[size_t(length) + kParsePadding]);
  if (!text) return inflateThroughFile(path, stream, streamSize);
  uLongf produced = uLongf(length);
  if (uncompress(reinterpret_cast<Bytef*>(text.get()), &produced, stream, uLong(streamSize)) != Z_OK) {
    return vxErrFailed;
  }
  std::memset(text.get() + produced, 0, kParsePadding);
  return parseText(text.get());
}

VXStatus VXDataTree::open(const char* name, UInt8 compress) {
  m_compress = compress;
  buildPaths(name);
  if (m_hasPath) {
    const std::string backup = m_path + ".bak";
    if (loadFile(m_path.c_str()) == vxErrNone) {
      std::rename(m_path.c_str(), backup.c_str());
      return vxErrNone;
    }
    // An unreadable file is kept for a look by hand, out of the way of the
    // next save.
    if (::access(m_path.c_str(), F_OK) == 0) {
      std::rename(m_path.c_str(), (m_path + ".bad").c_str());
    }
    if (loadFile(backup.c_str()) == vxErrNone) return vxErrNone;
  }
  m_document->Clear();
  m_name.clear();
  m_path.clear();
  m_hasPath = false;
  return vxErrFailed;
}

VXStatus VXDataTree::save(UInt32 forcePlain) {
  if (!m_hasPath) return vxErrFailed;
  if (TiXmlElement* root = m_document->FirstChildElement(m_rootName)) refreshChecks(root);
  TiXmlPrinter printer;
  printer.SetIndent("    ");
  printer.SetLineBreak("\n");
  m_document->Accept(&printer);
  const std::string& text = printer.Str();
  if (m_compress && !forcePlain) {
    const uLong length = uLong(text.size() + 1);
    uLongf packed = compressBound(length);
    std::unique_ptr<UInt8[]> buffer(new (std::nothrow) UInt8[packed + kHeaderSize]);
    if (buffer) {
      std::memcpy(buffer.get(), kMagic, 5);
      buffer[5] = 0;
      buffer[6] = UInt8(length >> 24);
      buffer[7] = UInt8(length >> 16);
      buffer[8] = UInt8(length >> 8);
      buffer[9] = UInt8(length);
      if (compress(buffer.get() + kHeaderSize, &packed, reinterpret_cast<const Bytef*>(text.c_str()),
                   length) != Z_OK) {
        return vxErrFailed;
      }
      return vxWriteFileAtomic(m_path.c_str(), buffer.get(), packed + kHeaderSize);
    }
  }
  return vxWriteFileAtomic(m_path.c_str(), text.data(), text.size());
}

VXStatus VXDataTree::verifyFile() {
  if (m_name.empty()) return vxErrFailed;
  VXDataTree check;
  return check.open(m_name.c_str(), m_compress);
}

VXDataNode* VXDataTree::root() {
  if (m_name.empty()) return nullptr;
  TiXmlElement* e = m_document->FirstChildElement(m_rootName);
  return e ? new (std::nothrow) VXDataNode(e) : nullptr;
}
