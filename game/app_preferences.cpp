/*
 * Keeps the local users' names in a fixed table whose used slots run from 0 to m_numUsers - 1
 * without gaps. addUser fills the next slot and removeUser closes the hole, so an index held by a
 * caller can name another user after a removal. Storage keys are not kept in the table but made
 * from the name on demand, so a renamed user has a different key from then on unless both names
 * convert alike.
 */
#include "game/app_preferences.h"

#include <cstring>
#include <string>

#include "KOR/vx_data_node.h"

namespace {

// Copies at most capacity - 1 bytes and always terminates.
void copyBounded(char* dest, UInt32 capacity, const char* text) {
  if (!dest || capacity == 0) return;
  // strncpy fills the rest of the field with zeros, so nothing of a longer old name stays behind,
  // but it writes no terminator when the text fills the space; the next line does.
  std::strncpy(dest, text ? text : "", capacity - 1);
  dest[capacity - 1] = 0;
}

}  // namespace

CAppPreferences::CAppPreferences(CVXFObject* parent) : CVXFPreferences(parent, kPreferencesId, 1) {
  reset();
}

CAppPreferences::~CAppPreferences() = default;

VXStatus CAppPreferences::reset() {
  clearUsers();
  return vxErrNone;
}

void CAppPreferences::clearUsers() {
  std::memset(m_userNames, 0, sizeof m_userNames);
  m_numUsers = 0;
  m_currentUser = -1;
}

VXStatus CAppPreferences::streamData(VXFStateStream*) { return vxErrNone; }

VXStatus CAppPreferences::serialise(VXDataNode* node) {
  if (!node) return vxErrFailed;
  node->exchangeI16("m_numUsers", &m_numUsers, 0, 0);
  node->exchangeI16("m_currentUser", &m_currentUser, -1, 0);
  if (node->direction() == VXDataNode::kRead) {
    // A tampered or damaged file must not point outside the name table.
    if (m_numUsers < 0) m_numUsers = 0;
    if (m_numUsers > kMaxUsers) m_numUsers = kMaxUsers;
    if (m_currentUser < -1) m_currentUser = -1;
    // With no users this gives -1, the value for none current. A stored count of 12 and index of 9
    // become 8 and 7.
    if (m_currentUser >= m_numUsers) m_currentUser = Int16(m_numUsers - 1);
  }
  // With nobody current, slot 0 lends its buffer, so the exchange has a valid place to read from
  // or write to.
  const Int16 slot = (m_currentUser >= 0 && m_currentUser < kMaxUsers) ? m_currentUser : 0;
  node->exchangeText("m_userName", m_userNames[slot], kNameSize, "", 0);
  return vxErrNone;
}

bool CAppPreferences::addUser(const char* name, Int16* index) {
  if (!name || std::strlen(name) > kNameSize - 1) return false;
  if (m_numUsers >= kMaxUsers) return false;
  if (findUser(name) >= 0) return false;
  const Int16 slot = m_numUsers < 0 ? 0 : m_numUsers;
  copyBounded(m_userNames[slot], kNameSize, name);
  if (index) *index = slot;
  m_numUsers = Int16(slot + 1);
  m_currentUser = slot;
  return true;
}

bool CAppPreferences::removeUser(Int16 index) {
  if (!isListed(index)) return false;
  // With four names and index 1, slot 2 moves to 1 and slot 3 to 2; slot 3 is then cleared.
  for (Int16 i = index; i + 1 < m_numUsers; ++i) {
    std::memcpy(m_userNames[i], m_userNames[i + 1], kNameSize);
  }
  std::memset(m_userNames[m_numUsers - 1], 0, kNameSize);
  if (index < m_currentUser) --m_currentUser;
  --m_numUsers;
  return true;
}

bool CAppPreferences::setUserName(Int16 index, const char* name) {
  if (!isListed(index)) return false;
  copyBounded(m_userNames[index], kNameSize, name);
  return true;
}

bool CAppPreferences::getUserName(Int16 index, char* name, UInt32 capacity) const {
  if (!isListed(index) || !name || capacity == 0) return false;
  copyBounded(name, capacity, m_userNames[index]);
  return true;
}

Int16 CAppPreferences::findUser(const char* name) const {
  if (!name) return -1;
  for (Int16 i = 0; i < m_numUsers && i < kMaxUsers; ++i) {
    if (std::strcmp(m_userNames[i], name) == 0) return i;
  }
  return -1;
}

bool CAppPreferences::getUserKey(Int16 index, char* key, UInt32 capacity) const {
  if (!isListed(index) || !key || capacity == 0) return false;
  makeUserKey(m_userNames[index], key, capacity);
  return true;
}

Int16 CAppPreferences::makeUserKey(const char* name, char* key, UInt32 capacity) {
  const std::string text = std::string("U") + (name ? name : "");
  copyBounded(key, capacity, vxStorageKeyToElementName(text.c_str()).c_str());
  // Takes off the "U" again: "Ann" makes the text "UAnn" and returns 3, whatever length the
  // converted key has.
  return Int16(text.size() - 1);
}
