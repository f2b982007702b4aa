// The game's preferences: the list of local users (at most eight names) and
// which of them is current, plus the storage key under which each user's
// record is kept. Between runs only the count, the current index and the
// current user's name are stored; the rest of the list is rebuilt at start-up
// from the stored users.
#pragma once

#include <cstddef>

#include "VXF/vxf_preferences.h"

class CAppPreferences : public CVXFPreferences {
 public:
  enum : UInt16 { kPreferencesId = 0x7072 };
  enum : Int16 { kMaxUsers = 8 };
  enum : UInt32 {
    kNameSize = 32,  // 31 characters and a terminator
    // "U" and up to three characters for each name byte (a byte that is not
    // legal in an element name is written as "_" and two hex digits).
    kUserKeySize = 1 + 3 * (kNameSize - 1) + 1,
  };

  explicit CAppPreferences(CVXFObject* parent = nullptr);
  ~CAppPreferences() override;

  // "m_numUsers", "m_currentUser" and the current user's "m_userName". A
  // stored count or index out of range is clamped into the list.
  VXStatus serialise(VXDataNode* node) override;
  // No binary form.
  VXStatus streamData(VXFStateStream* stream) override;
  // No users, none current.
  VXStatus reset() override;

  // Appends the name and makes it current; false for a name of more than 31
  // characters, a full list or a name already listed (exact match).
  bool addUser(const char* name, Int16* index);
  // Later names move down one slot; the same person stays current when an
  // earlier user goes. False for an index outside the list.
  bool removeUser(Int16 index);
  // The slot takes at most the first 31 characters; false outside the list.
  bool setUserName(Int16 index, const char* name);
  // Copies the name into name (capacity bytes, always terminated); false
  // outside the list.
  bool getUserName(Int16 index, char* name, UInt32 capacity) const;
  template <size_t N>
  bool getUserName(Int16 index, char (&name)[N]) const {
    return getUserName(index, name, UInt32(N));
  }
  // The first listed index of an equal name, -1 when none.
  Int16 findUser(const char* name) const;
  // The storage key of a listed user; false outside the list.
  bool getUserKey(Int16 index, char* key, UInt32 capacity) const;
  template <size_t N>
  bool getUserKey(Int16 index, char (&key)[N]) const {
    return getUserKey(index, key, UInt32(N));
  }
  // The storage key of a name: "U" and the name as a legal element name.
  // Different names can share a key, so callers that add users compare
  // keys too. Returns the name's length.
  static Int16 makeUserKey(const char* name, char* key, UInt32 capacity);
  template <size_t N>
  static Int16 makeUserKey(const char* name, char (&key)[N]) {
    return makeUserKey(name, key, UInt32(N));
  }
  // No users, none current.
  void clearUsers();

  void setCurrentUser(Int16 index) { m_currentUser = index; }
  Int16 getCurrentUser() const { return m_currentUser; }
  Int16 getNumUsers() const { return m_numUsers; }

 private:
  bool isListed(Int16 index) const { return index >= 0 && index < m_numUsers && index < kMaxUsers; }

  char m_userNames[kMaxUsers][kNameSize];
  Int16 m_currentUser;
  Int16 m_numUsers;
};
