// The base of every framework and game object: a kind from a fixed list, the
// owning parent, a short name, and the two operations through which an
// object saves and restores its state. Objects reach the services they need
// by walking up the parent chain to the closest ancestor of a given kind.
#pragma once

#include "KOR/vx_types.h"

class VXDataNode;
struct VXFStateStream;

typedef UInt16 VXFObjectKind;
enum : VXFObjectKind {
  vxfKindApplication = 1,
  vxfKindGraphics = 2,
  vxfKindMetrics = 3,
  vxfKindResourceManager = 4,
  vxfKindFontManager = 5,
  vxfKindUI = 6,
  vxfKindFormHandler = 7,
  vxfKindForm = 8,  // forms and gadget lists
  vxfKindGadget = 9,
  vxfKindMinimise = 10,
  vxfKindMenuHandler = 11,
  vxfKindMenu = 12,
  vxfKindPreferences = 13,
  vxfKindAudioManager = 14,
  vxfKindControls = 15,
  vxfKindHighscores = 16,
  vxfKindGadgetHandler = 19,
  vxfKindNone = 0xFFFF,
};

class CVXFObject {
 public:
  enum : UInt32 { kNameSize = 10 };  // nine characters and a terminator

  CVXFObject();
  explicit CVXFObject(CVXFObject* parent);
  // The base owns nothing; a child never clears its parent.
  virtual ~CVXFObject();
  CVXFObject(const CVXFObject&) = delete;
  CVXFObject& operator=(const CVXFObject&) = delete;

  // Reads or writes every field under its key in node, by the node's
  // direction. vxErrNotSupported tells the caller to use the binary stream.
  virtual VXStatus serialise(VXDataNode* node);
  // The object's state as a versioned binary stream; the base has none.
  virtual VXStatus streamState(VXFStateStream* stream);

  void setParent(CVXFObject* parent) { m_parent = parent; }
  CVXFObject* parent() const { return m_parent; }
  // Kind and self are set together, once, by the concrete constructor. The
  // self pointer is what an ancestor search hands out: a pointer to the class
  // that the kind names.
  void setKind(UInt16 kind, void* self);
  UInt16 kind() const { return m_kind; }
  void* self() const { return m_self; }
  void* getParentSelf() const;
  // The self pointer of the closest ancestor of that kind, starting at the
  // parent (never the object itself); null when none matches.
  void* findAncestor(UInt16 kind) const;

  // Copies at most nine characters and always terminates.
  void setName(const char* name);
  const char* name() const { return m_name; }

  // Saves or restores this object as the child "<name><index>" of
  // parentNode: field-wise through serialise, or as the byte block
  // "dataStream" of its binary stream when serialise is not supported.
  VXStatus serialiseChild(VXDataNode* parentNode, Int32 index);

  // The failure pattern of the framework: the status goes to the
  // application's reportError (the application found up the chain, or this
  // object when it is the application) and is returned.
  VXStatus reportFailure(const char* file, Int32 line, VXStatus status);

 protected:
  UInt16 m_kind = vxfKindNone;
  CVXFObject* m_parent = nullptr;
  void* m_self = nullptr;
  char m_name[kNameSize] = {};

 private:
  // Runs streamState over a stored block and frees it.
  VXStatus readStream(UInt8* data, UInt32 size);
  VXStatus writeStream(VXDataNode* node);
};
