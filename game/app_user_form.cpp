/*
 * Holds the record of one player and moves it, with the stack of open screens, to and from
 * storage. load needs an application and a form handler above the form and leaves a blank record;
 * loadUser then fills it from the player's prefs group and restores the screens of the current
 * group. saveUser writes both groups back, while the ForMode methods park and restore the screens
 * of one game per mode. Except for loadUser and renaming, which take an index, storage goes to the
 * preferences' current user, so that index must match the loaded record.
 */
#include "game/app_user_form.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "KOR/vx_data_node.h"
#include "KOR/vx_random.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_system.h"
#include "VXF/vxf_ui.h"
#include "game/app_application.h"
#include "game/app_preferences.h"
#include "game/board/app_game_type.h"

namespace {

const char kSource[] = "app_form_user";
// Handed to reportFailure with kSource; the two values tell the two missing-ancestor failures of
// load apart.
const Int32 kLineNoApplication = 75;
const Int32 kLineNoFormHandler = 76;
const char kShortName[] = "frmuser";
const UInt16 kVersion = 0;
// Serves the constructor and resetRecord, and gives each key its own default in serialise, so a
// record without one of the keys reads that tile kind's value and not 0.
const UInt16 kDefaultTilePercentages[CAppUserForm::kTileKinds] = {400, 500, 550, 600, 650, 700, 800, 900, 1000};
const UInt32 kSeedRange = 1000;
const UInt8 kTrophyAnnounced = 2;
// checkRecord turns a stored level above this into 0, not into 15: 16 is read as 0.
const UInt8 kHighestStartLevel = 15;

// The stored tree is users, then the player's key, then prefs, current and saves, with one mode
// group per game inside saves. These names are the storage format: after a change, records already
// stored are no longer found.
const char kUsersGroup[] = "users";
const char kNameKey[] = "name";
const char kPrefsGroup[] = "prefs";
const char kCurrentGroup[] = "current";
const char kSavesGroup[] = "saves";

// Nodes from getAppDataNode and openGroup belong to the caller, so each goes into a NodePtr and is
// deleted at the end of its scope.
typedef std::unique_ptr<VXDataNode> NodePtr;

// A value field that is written even when it is 0, and reads as 0 unless
// stored with version 0.
void exchangeRaw(VXDataNode* node, const char* key, Int32* value) {
  if (node->direction() == VXDataNode::kWrite) {
    // Size and kind are given by hand here: 4 is the byte size of an Int32 and has to agree with
    // kKindI32.
    node->writeValue(key, 4, VXDataNode::kKindI32, value, kVersion);
  } else {
    node->exchangeI32(key, value, 0, kVersion);
  }
}

// Mode 1 gives "mode-1". The longest result, for -2147483648, takes 17 bytes with its terminator,
// so 24 are enough.
void modeGroupName(Int32 mode, char (&name)[24]) { std::snprintf(name, sizeof name, "mode-%d", int(mode)); }

// The player's id in score requests: random, made once per player and kept,
// so it neither changes at every start nor gives away the device.
void freshUserId(char* id, UInt32 size) { std::snprintf(id, size, "%u", unsigned(vxRandom(0xFFFFFFFFu))); }

}  // namespace

// The form passes itself as the parent of m_comms, whose own search for the application and this
// form waits until load calls attach. The player's id is drawn here and not in resetRecord, so a
// reset keeps it.
CAppUserForm::CAppUserForm() : m_comms(this) {
  setName(kShortName);
  std::memcpy(m_tilePercentages, kDefaultTilePercentages, sizeof m_tilePercentages);
  m_seed = vxRandom(kSeedRange);
  freshUserId(m_userId, sizeof m_userId);
}

CAppUserForm::~CAppUserForm() = default;

CAppApplication* CAppUserForm::gameApplication() const {
  // The search goes by kind, which allows the static_cast; the dynamic_cast then gives null when
  // the application found is not a CAppApplication, or when none was found.
  return dynamic_cast<CAppApplication*>(static_cast<CVXFApplication*>(findAncestor(vxfKindApplication)));
}

CAppPreferences* CAppUserForm::preferences() const {
  CAppApplication* app = gameApplication();
  return app ? app->preferences() : nullptr;
}

CVXFFormHandler* CAppUserForm::formHandler() const {
  return static_cast<CVXFFormHandler*>(findAncestor(vxfKindFormHandler));
}

// The base class loads first and its failure is passed on unchanged. The ancestor checks come
// before attach, which looks upwards for the same application. Calling this again blanks the
// record, so loadUser has to come after it.
VXStatus CAppUserForm::load(UInt16 formId, UInt32 userData) {
  const VXStatus status = CVXFForm::load(formId, userData);
  if (status < 0) return status;
  if (!findAncestor(vxfKindApplication)) return reportFailure(kSource, kLineNoApplication, vxErrNoContext);
  if (!formHandler()) return reportFailure(kSource, kLineNoFormHandler, vxErrNoContext);
  m_comms.attach();
  resetRecord();
  return vxErrNone;
}

// Makes the record that of a new player. m_firstRun becomes 1 here, whereas serialise reads a
// missing key as 0.
void CAppUserForm::resetRecord() {
  // The tutorial, online and message settings and the player's id belong
  // to the device rather than to one player, so they stay.
  m_firstRun = 1;
  m_userName[0] = 0;
  m_gameType = appGameStandard;
  m_startLevel = 0;
  m_seed = vxRandom(kSeedRange);
  std::memcpy(m_tilePercentages, kDefaultTilePercentages, sizeof m_tilePercentages);
  m_recordFlag = 0;
  for (AppStatsBlock& block : m_stats) block = AppStatsBlock();
  std::memset(m_trophies, 0, sizeof m_trophies);
  std::memset(m_bonuses, 0, sizeof m_bonuses);
  m_highscoreName[0] = 0;
  m_strategyLevels = 0;
}

// One list of fields serves reading and writing; the node's direction decides which. Array
// elements are stored under the field name and index, so reordering an array gives old values a
// new meaning. The longest key, an m_stats one with a ten-digit index, takes 30 bytes of the 40.
// m_userName is not among the fields: saveUser stores the name beside the prefs group.
VXStatus CAppUserForm::serialise(VXDataNode* node) {
  if (!node) return vxErrNodeMissing;
  char key[40];
  exchangeRaw(node, "m_gameType", &m_gameType);
  exchangeRaw(node, "m_gameTypeAfterTutorial", &m_gameTypeAfterTutorial);
  node->exchangeBool("m_runTutorial", &m_runTutorial, 1, kVersion);
  node->exchangeBool("m_firstRun", &m_firstRun, 0, kVersion);
  node->exchangeU8("m_startLevel", &m_startLevel, 0, kVersion);
  for (UInt32 i = 0; i < kTileKinds; ++i) {
    std::snprintf(key, sizeof key, "m_tilePercentages_%u", unsigned(i));
    node->exchangeU16(key, &m_tilePercentages[i], kDefaultTilePercentages[i], kVersion);
  }
  for (UInt32 i = 0; i < kTrophies; ++i) {
    std::snprintf(key, sizeof key, "m_trophies_%u", unsigned(i));
    exchangeRaw(node, key, &m_trophies[i]);
  }
  // The index is the one statsBlock computes, so m_stats_4 is block 1 of game type 1 (3 * 1 + 1).
  for (UInt32 i = 0; i < kStatsBlocks; ++i) {
    AppStatsBlock& block = m_stats[i];
    std::snprintf(key, sizeof key, "m_stats_%u.timePlayed", unsigned(i));
    node->exchangeU32(key, &block.timePlayed, 0, kVersion);
    std::snprintf(key, sizeof key, "m_stats_%u.stepsMade", unsigned(i));
    node->exchangeU32(key, &block.stepsMade, 0, kVersion);
    std::snprintf(key, sizeof key, "m_stats_%u.points", unsigned(i));
    node->exchangeU32(key, &block.points, 0, kVersion);
    std::snprintf(key, sizeof key, "m_stats_%u.combo", unsigned(i));
    node->exchangeU8(key, &block.combo, 0, kVersion);
    std::snprintf(key, sizeof key, "m_stats_%u.cakes", unsigned(i));
    node->exchangeU16(key, &block.cakes, 0, kVersion);
  }
  node->exchangeU32("m_seed", &m_seed, 0, kVersion);
  node->exchangeU32("m_strategyLevels", &m_strategyLevels, 0, kVersion);
  for (UInt32 i = 0; i < kBonusKinds; ++i) {
    std::snprintf(key, sizeof key, "m_bonuses_%u", unsigned(i));
    node->exchangeU8(key, &m_bonuses[i], 0, kVersion);
  }
  node->exchangeText("m_highscoreName", m_highscoreName, "", kVersion);
  node->exchangeU32("m_shownMOTDMessage", &m_shownMOTDMessage, 0, kVersion);
  node->exchangeBool("m_postScoresOnline", &m_postScoresOnline, 0, kVersion);
  node->exchangeBool("m_showOnlineRequest", &m_showOnlineRequest, 1, kVersion);
  node->exchangeText("m_userId", m_userId, "", kVersion);
  // Only values read from storage are corrected; writing leaves the record as it is.
  if (node->direction() == VXDataNode::kRead) checkRecord();
  return vxErrNone;
}

// Brings each checked field back into its range after a read, so the rest of the game can use them
// as they are. A bad value falls back to a default and does not make the load fail.
void CAppUserForm::checkRecord() {
  if (m_gameType < appGameStandard || m_gameType > appGameAutoMove) m_gameType = appGameStandard;
  if (m_gameTypeAfterTutorial < appGameStandard || m_gameTypeAfterTutorial > appGameAutoMove) {
    m_gameTypeAfterTutorial = appGameStandard;
  }
  if (m_startLevel > kHighestStartLevel) m_startLevel = 0;
  // No player finishes two thousand million levels: a count this high went
  // below zero when a game ended short of where it began.
  if (m_strategyLevels > 0x7FFFFFFFu) m_strategyLevels = 0;
  // The accepted values are 0, 1 and 2; a stored 3 or -1 counts as no trophy.
  for (Int32& t : m_trophies) {
    if (t < 0 || t > Int32(kTrophyAnnounced)) t = 0;
  }
  // The id goes into every score request, so it is made once and kept; a
  // record stored without one gets one now.
  if (!m_userId[0]) freshUserId(m_userId, sizeof m_userId);
}

// Hands out the seed for the game about to start and at once draws the one after it. The caller
// must use the returned value, since m_seed already belongs to the next game, and each call uses
// up a seed.
UInt32 CAppUserForm::takeGameSeed() {
  const UInt32 seed = m_seed;
  // The board's generator keeps 30 bits of a seed; the next game's must
  // differ in them.
  const UInt32 kSeedBits = (1u << 30) - 1;
  UInt32 next = vxRandom(0xFFFFFFFFu);
  // Adding 1 always changes the lowest bit, so the kept bits differ even where the sum wraps to 0.
  // Seed 5 and a draw of 0x40000005 share their low 30 bits, so the next seed becomes 6.
  if ((next & kSeedBits) == (seed & kSeedBits)) next = seed + 1;
  m_seed = next;
  return seed;
}

Int16 CAppUserForm::onUpdate() { return 0; }

// Back is reported as handled although nothing is done, so this form does not close itself on it.
Int16 CAppUserForm::onBack() { return vxfHandled; }

void CAppUserForm::draw() {}

// Opens the current player's group and passes ownership to the caller; null when there is no
// preferences object, no current user, an empty name or no storage. With create false nothing is
// added to the tree, so a mere question about a saved game leaves no empty groups behind.
VXDataNode* CAppUserForm::openUserGroup(bool create) {
  CAppPreferences* prefs = preferences();
  if (!prefs) return nullptr;
  char name[CAppPreferences::kNameSize];
  char key[CAppPreferences::kUserKeySize];
  const Int16 current = prefs->getCurrentUser();
  // An empty name is refused because its key would be made from the bare "U", the same for every
  // nameless user.
  if (!prefs->getUserName(current, name) || !name[0] || !prefs->getUserKey(current, key)) return nullptr;
  NodePtr app(getAppDataNode());
  if (!app) return nullptr;
  const Int32 mode = create ? VXDataNode::kOpenOrCreate : VXDataNode::kOpenExisting;
  NodePtr users(app->openGroup(kUsersGroup, mode));
  return users ? users->openGroup(key, mode) : nullptr;
}

// Takes the player by index and does not make that player current; a later saveUser writes to
// whoever the preferences name. Success means the player's group could be opened, not that any
// screens came back.
VXStatus CAppUserForm::loadUser(Int16 userIndex) {
  CAppPreferences* prefs = preferences();
  CVXFFormHandler* handler = formHandler();
  char name[CAppPreferences::kNameSize];
  char key[CAppPreferences::kUserKeySize];
  if (!prefs || !handler || !prefs->getUserName(userIndex, name) || !name[0] || !prefs->getUserKey(userIndex, key)) {
    return vxErrFailed;
  }
  NodePtr app(getAppDataNode());
  if (!app) return vxErrFailed;
  NodePtr users(app->openGroup(kUsersGroup, VXDataNode::kOpenOrCreate));
  NodePtr user(users ? users->openGroup(key, VXDataNode::kOpenOrCreate) : nullptr);
  if (!user) return vxErrFailed;
  NodePtr prefsNode(user->openGroup(kPrefsGroup, VXDataNode::kOpenOrCreate));
  if (prefsNode) {
    // serialise asks the node for its direction, both to choose between reading and writing and to
    // decide on checkRecord, so it is set before the fields are exchanged.
    prefsNode->setDirection(VXDataNode::kRead);
    serialiseChild(prefsNode.get(), 0);
  }
  // Opened only if it exists: a player without saved screens is fully loaded at this point.
  NodePtr current(user->openGroup(kCurrentGroup, VXDataNode::kOpenExisting));
  if (!current) return vxErrNone;
  current->setDirection(VXDataNode::kRead);
  // A screen that cannot be made again (a menu or settings screen, or one
  // saved in another language) is left out and the player loaded all the
  // same: failing here would give the player's place to someone else.
  handler->restoreState(current.get());
  closeStrayUserForms();
  return vxErrNone;
}

void CAppUserForm::closeStrayUserForms() {
  CVXFFormHandler* handler = formHandler();
  if (!handler) return;
  // A saved stack can only name a user form, or put another screen under
  // the record's id, when it was edited; a second record above this one
  // would hide the title and leave nothing to play, and every lookup of the
  // record by its id would find the wrong form.
  for (UInt32 i = 0; CVXFForm* form = handler->formAt(i); ++i) {
    // Only a flag is set, so the handler's list does not shift under the loop and i stays right.
    // The first test catches a user form under any id, the second any other form that uses this
    // record's id.
    if (form != this && (dynamic_cast<CAppUserForm*>(form) || form->m_formId == kFormId)) form->m_closing = 1;
  }
}

// Every early return comes before broadcastBeforeSave, so once that has run, broadcastAfterSave
// follows; a new return between them would break the pair. The saves group is not touched, so
// parked games survive an ordinary save.
VXStatus CAppUserForm::saveUser() {
  CVXFFormHandler* handler = formHandler();
  CAppPreferences* prefs = preferences();
  if (!handler || !prefs) return vxErrFailed;
  char name[CAppPreferences::kNameSize];
  if (!prefs->getUserName(prefs->getCurrentUser(), name) || !name[0]) return vxErrFailed;
  NodePtr user(openUserGroup(true));
  if (!user) return vxErrFailed;

  handler->broadcastBeforeSave();
  user->setDirection(VXDataNode::kWrite);
  // The list of users is rebuilt from the stored records, which needs the name as entered; the
  // group's key is only its converted form.
  user->exchangeText(kNameKey, name, "", kVersion);
  NodePtr prefsNode(user->openGroup(kPrefsGroup, VXDataNode::kCreateAfresh));
  if (prefsNode) {
    prefsNode->setChecked(1);
    prefsNode->setDirection(VXDataNode::kWrite);
    serialiseChild(prefsNode.get(), 0);
  }
  NodePtr current(user->openGroup(kCurrentGroup, VXDataNode::kCreateAfresh));
  if (current) {
    current->setDirection(VXDataNode::kWrite);
    handler->saveState(current.get(), kFormId, 0);
  }
  return handler->broadcastAfterSave();
}

// The work sits in renameStoredUser so that saveKeyStore runs after each of its many ways out,
// failures included.
VXStatus CAppUserForm::renameUser(Int16 userIndex, const char* name) {
  CAppPreferences* prefs = preferences();
  if (!prefs || !name) return vxErrFailed;
  std::snprintf(m_userName, sizeof m_userName, "%s", name);
  const VXStatus status = renameStoredUser(prefs, userIndex, name);
  saveKeyStore(0);
  return status;
}

VXStatus CAppUserForm::renameStoredUser(CAppPreferences* prefs, Int16 userIndex, const char* name) {
  char oldKey[CAppPreferences::kUserKeySize] = {};
  char newKey[CAppPreferences::kUserKeySize] = {};
  // The old key is derived from the listed name, so it has to be taken before setUserName replaces
  // that name.
  if (!prefs->getUserKey(userIndex, oldKey)) return vxErrFailed;
  CAppPreferences::makeUserKey(name, newKey);
  NodePtr app(getAppDataNode());
  NodePtr users(app ? app->openGroup(kUsersGroup, VXDataNode::kOpenOrCreate) : nullptr);
  if (!users) return vxErrFailed;
  // When both names give the same key, the group found under it is the player's own, so the search
  // for another record is skipped.
  const bool keyChanges = std::strcmp(oldKey, newKey) != 0;
  // Another player's record under the new key would be written over.
  if (keyChanges && NodePtr(users->openGroup(newKey, VXDataNode::kOpenExisting))) return vxErrFailed;
  if (!prefs->setUserName(userIndex, name)) return vxErrFailed;

  // The record is stored under a key made from the name: left where it was,
  // it would come back at the next start as a second player of the old
  // name, and the parked games would be lost.
  NodePtr user(users->openGroup(oldKey, VXDataNode::kOpenOrCreate));
  if (!user) return vxErrFailed;
  // The whole group changes its key, prefs, current and saves together: "Ann" renamed to "Bob"
  // goes from "UAnn" to "UBob". It must happen before saveUser, which opens the group by the new
  // name and would otherwise create a second one.
  if (keyChanges) user->rename(newKey);
  // This form holds the fields of the current player, so a full save is right only for that one.
  // For another user just the stored name is rewritten.
  if (userIndex == prefs->getCurrentUser()) return saveUser();
  char stored[CAppPreferences::kNameSize];
  prefs->getUserName(userIndex, stored);
  user->setDirection(VXDataNode::kWrite);
  return user->exchangeText(kNameKey, stored, "", kVersion);
}

// Parks the handler's state under a name made from the mode alone, so each mode has one place.
// Without a user, a handler or a group to write to it still returns vxErrNone, so that status does
// not prove a game was parked.
VXStatus CAppUserForm::saveGameForMode(Int32 mode) {
  CVXFFormHandler* handler = formHandler();
  NodePtr user(openUserGroup(true));
  if (!user || !handler) return vxErrNone;
  NodePtr saves(user->openGroup(kSavesGroup, VXDataNode::kOpenOrCreate));
  char name[24];
  modeGroupName(mode, name);
  NodePtr park(saves ? saves->openGroup(name, VXDataNode::kOpenOrCreate) : nullptr);
  if (!park) return vxErrNone;
  park->setChecked(1);
  park->setDirection(VXDataNode::kWrite);
  const VXStatus status = handler->saveState(park.get(), kFormId, 0);
  saveKeyStore(0);
  return status;
}

// Tells only whether the mode's group exists; its content is not looked at, so restoring it can
// still fail.
bool CAppUserForm::hasSavedGame(Int32 mode) {
  NodePtr user(openUserGroup(false));
  NodePtr saves(user ? user->openGroup(kSavesGroup, VXDataNode::kOpenExisting) : nullptr);
  if (!saves) return false;
  char name[24];
  modeGroupName(mode, name);
  NodePtr park(saves->openGroup(name, VXDataNode::kOpenExisting));
  return park != nullptr;
}

void CAppUserForm::deleteSavedGame(Int32 mode) {
  NodePtr user(openUserGroup(false));
  NodePtr saves(user ? user->openGroup(kSavesGroup, VXDataNode::kOpenExisting) : nullptr);
  if (!saves) return;
  char name[24];
  modeGroupName(mode, name);
  NodePtr park(saves->openGroup(name, VXDataNode::kOpenExisting));
  // removeChild wants the open node of the child, which is why the group is opened first. A group
  // missing at any level means there is nothing to delete.
  if (park) saves->removeChild(park.get());
}

VXStatus CAppUserForm::loadGameForMode(Int32 mode, bool discard) {
  CVXFFormHandler* handler = formHandler();
  NodePtr user(openUserGroup(false));
  if (!user || !handler) return vxErrNone;
  // Runs before the parked game is looked up, so the screens above the record are closed even when
  // the mode has none. vxErrNone is returned in that case too; hasSavedGame tells the two apart
  // beforehand.
  handler->closeFormsAbove(kFormId, 0);
  NodePtr saves(user->openGroup(kSavesGroup, VXDataNode::kOpenExisting));
  char name[24];
  modeGroupName(mode, name);
  NodePtr park(saves ? saves->openGroup(name, VXDataNode::kOpenExisting) : nullptr);
  if (!park) return vxErrNone;
  park->setDirection(VXDataNode::kRead);
  const VXStatus status = handler->restoreState(park.get());
  closeStrayUserForms();
  // The parked copy goes only after a successful restore, so a failed one can be tried again.
  // saves is not null here, because park was opened from it.
  if (discard && status >= 0) {
    saves->removeChild(park.get());
    saveKeyStore(0);
  }
  return status;
}

UInt8 CAppUserForm::trophy(UInt32 index) const { return index < kTrophies ? UInt8(m_trophies[index]) : 0; }

// Takes any value, but one above kTrophyAnnounced is read back as 0 after the next load.
void CAppUserForm::setTrophy(UInt32 index, UInt8 value) {
  if (index < kTrophies) m_trophies[index] = value;
}

UInt32 CAppUserForm::countBonus(UInt32 index) {
  if (index >= kBonusKinds) return 0;
  // Stops at 255, since one more would wrap the UInt8 to 0 and the bonus would seem never earned.
  // The first call for a kind returns 1; a return of 0 means a bad index.
  if (m_bonuses[index] < 0xFF) ++m_bonuses[index];
  return m_bonuses[index];
}

AppStatsBlock* CAppUserForm::statsBlock(Int32 gameType, UInt32 which) {
  if (gameType != appGameStandard && gameType != appGameTimed) return nullptr;
  if (which > kAllGamesBlock) return nullptr;
  // Each game type owns three blocks in a row, so game type 1 with which 2 is m_stats[5]. The
  // checks above keep other game types, which have no blocks, from reaching past the array.
  return &m_stats[3 * UInt32(gameType) + which];
}

void CAppUserForm::raiseCombo(Int32 gameType, UInt32 moves) {
  AppStatsBlock* block = statsBlock(gameType, kLevelBlock);
  if (!block) return;
  // Capped before the comparison: a plain cast would turn 300 moves into 44 and lose the record.
  // The block keeps the highest combo of its level, and settleInto later adds that to the next
  // block.
  const UInt8 capped = moves > 0xFF ? UInt8(0xFF) : UInt8(moves);
  if (capped > block->combo) block->combo = capped;
}

// Counts straight into the game block, so a cake does not wait for the level to be settled as a
// combo does.
void CAppUserForm::countCake(Int32 gameType) {
  AppStatsBlock* block = statsBlock(gameType, kGameBlock);
  if (block) block->cakes = UInt16(block->cakes + 1);
}
