// The current player's record: an invisible form that always lies at the
// bottom of the form stack, so that every screen finds it by its id. It holds
// the game type, settings, statistics, trophies, bonus counts and the random
// seed, owns the online high-score client, and saves and restores the user,
// the user's screens and the games parked per game type, in the settings
// file under the user's storage key.
#pragma once

#include "VXF/vxf_form.h"
#include "game/app_object_comms.h"
#include "game/app_stats_block.h"

class CAppApplication;
class CAppPreferences;
class CVXFFormHandler;

class CAppUserForm : public CVXFForm {
 public:
  enum : UInt16 { kFormId = 1190 };
  enum : UInt32 {
    kTileKinds = 9,
    kTrophies = 30,
    kStatsBlocks = 6,
    kBonusKinds = 15,
    kHighscoreNameSize = 64,
    kUserIdSize = 66,
    kUserNameSize = 32,
  };
  // Within a game type's three statistics blocks.
  enum : UInt32 { kLevelBlock = 0, kGameBlock = 1, kAllGamesBlock = 2 };

  CAppUserForm();
  ~CAppUserForm() override;

  // The form, the links to the application and its form handler (-50 when
  // missing), the comms client attached, and the record back to a fresh
  // player's (the settings kept across users stay).
  VXStatus load(UInt16 formId, UInt32 userData) override;
  // The record's fields under their keys.
  VXStatus serialise(VXDataNode* node) override;
  Int16 onUpdate() override;
  // The back gesture never closes the record.
  Int16 onBack() override;
  void draw() override;

  // Reads the listed user's record, then restores the user's screens above
  // this form, leaving out those that cannot come back: -1 for an unknown
  // user or an empty name, else 0.
  VXStatus loadUser(Int16 userIndex);
  // Writes the current user's name, record and screens (not to disk): -1
  // without a current user or with an empty name.
  VXStatus saveUser();
  // Renames the user in the list and moves the stored record to the new
  // name's key, then writes the settings file; -1 when the list refused the
  // name or another player's record holds that key.
  VXStatus renameUser(Int16 userIndex, const char* name);
  // Parks the screens above this form as the game of that type and writes
  // the settings file; 0 without a current user.
  VXStatus saveGameForMode(Int32 mode);
  bool hasSavedGame(Int32 mode);
  void deleteSavedGame(Int32 mode);
  // Replaces the screens above this form by the parked game; with discard
  // the park is emptied once it came back.
  VXStatus loadGameForMode(Int32 mode, bool discard);

  // --- What the boards read and change of the record.
  Int32 gameType() const { return m_gameType; }
  UInt32 seed() const { return m_seed; }
  UInt16 startLevel() const { return m_startLevel; }
  // 0 not awarded, 1 awarded, 2 announced; 0 outside 0 to 29.
  UInt8 trophy(UInt32 index) const;
  void setTrophy(UInt32 index, UInt8 value);
  // One more bonus of that kind (0 to 14): the new count (0 outside).
  UInt32 countBonus(UInt32 index);
  // The level block's combo becomes moves when larger.
  void raiseCombo(Int32 gameType, UInt32 moves);
  // One more cake in the game block.
  void countCake(Int32 gameType);
  // Block 3 x game type + which, for game types 0 and 1; null otherwise.
  AppStatsBlock* statsBlock(Int32 gameType, UInt32 which);

  // The seed of the game that starts now: the record's seed (the one the
  // player typed, or the one drawn for the next game), which is replaced by
  // a fresh, different one for the game after.
  UInt32 takeGameSeed();

  // Back to a fresh player's record, as the load does.
  void resetRecord();
  CAppObjectComms* comms() { return &m_comms; }

  // The record, in the order it is stored.
  Int32 m_gameType = 0;
  Int32 m_gameTypeAfterTutorial = 0;
  UInt8 m_runTutorial = 1;
  UInt8 m_firstRun = 1;
  UInt8 m_startLevel = 0;
  UInt16 m_tilePercentages[kTileKinds];
  Int32 m_trophies[kTrophies] = {};
  AppStatsBlock m_stats[kStatsBlocks];
  UInt32 m_seed = 0;
  UInt32 m_strategyLevels = 0;
  UInt8 m_bonuses[kBonusKinds] = {};
  char m_highscoreName[kHighscoreNameSize] = {};
  UInt32 m_shownMOTDMessage = 0;
  UInt8 m_postScoresOnline = 1;
  UInt8 m_showOnlineRequest = 1;
  char m_userId[kUserIdSize] = {};

  // The name as last given to renameUser.
  char m_userName[kUserNameSize] = {};
  UInt8 m_recordFlag = 0;

 private:
  CAppApplication* gameApplication() const;
  CAppPreferences* preferences() const;
  CVXFFormHandler* formHandler() const;
  // The group "users"/<key of the current user> (made when create is set);
  // null without a current user, a name or a settings tree.
  VXDataNode* openUserGroup(bool create);
  // Keeps a tampered record inside the values the game knows.
  void checkRecord();
  VXStatus renameStoredUser(CAppPreferences* prefs, Int16 userIndex, const char* name);
  // Closes every other user form a restored stack brought back.
  void closeStrayUserForms();

  CAppObjectComms m_comms;
};
