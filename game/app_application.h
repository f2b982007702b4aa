// The game's application object and its factory: the framework's services,
// then the game's pictures, fonts, score tables, preferences with the user
// list, tuning table and the current user, all under the load screen; the
// frame pace, the game-wide menu commands, pending messages that bring the
// player back to the user list, the start of a game, and saving at exit.
#pragma once

#include "VXF/vxf_application.h"
#include "VXF/vxf_class_registry.h"
#include "VXF/vxf_game_hooks.h"
#include "game/board/app_direction.h"

class CAppPreferences;
class CAppUserForm;
class CAppValues;
class CVXFForm;
class CVXFFormHandler;
class CVXFHighscores;

class CAppApplication : public CVXFApplication {
 public:
  // Form ids the application opens or looks for.
  enum : UInt16 {
    kTitleFormId = 1000,
    kGameFormId = 1010,
    kSoundSettingsFormId = 1040,
    kAboutFormId = 1100,
    kHelpFormId = 1130,
    kUserFormId = 1190,
    kSelectUserFormId = 1191,
    kMessageFormId = 1194,
    kLanguageFormId = 1300,
  };
  enum : UInt16 { kNoSong = 0xFFFF };

  // Short names of the game's screen classes (see the table in
  // app_application.cpp). The restorable ones may come back from a saved
  // screen stack; the others are opened only by the game.
  static const char kGameClass[];
  static const char kTitleClass[];
  static const char kScoreEntryClass[];
  static const char kUserClass[];
  static const char kMiniGameClass[];
  static const char kTutorialClass[];
  static const char kLevelUpClass[];
  static const char kAlertClass[];
  static const char kSoundSettingsClass[];
  static const char kLanguageClass[];
  static const char kAboutClass[];
  static const char kSelectUserClass[];

  CAppApplication();
  // Frees what an exit did not (an init that failed half-way).
  ~CAppApplication() override;

  // The one built-in screen variant: 'T', 1024 x 768 at 32 bits.
  Int16 getForcedDisplayProfile(const DisplayProfile** out) override;
  // Frames come every 2 hundredths for 24 frames after input, then every 10.
  void onFrame() override;
  // Shows a pending message: 0.
  Int16 preUpdate() override;
  // The gadget classes, then the restorable game screens.
  VXStatus registerClasses() override;
  // 'T' scales by 26 across and 20 down and uses the built-in layout table;
  // any other code has no table.
  const LayoutTable* selectDisplayProfile(UInt16 displayCode) override;
  VXStatus init() override;
  // Saves the user, the preferences and the score tables, then takes the
  // services down.
  VXStatus exit() override;
  // Saves the user and the preferences: 0.
  VXStatus suspend() override;
  VXFEventResult handlePen(UInt32 type, Int16 x, Int16 y, UInt32 finger) override;
  VXFEventResult handleKey(UInt32 key, UInt32 second, UInt32 third) override;
  // Commands 1001 to 1014 of type 1 (see the menus of the game's database).
  Int16 onMenuCommand(VXFCommandEvent* event) override;
  // The game records no failures.
  void reportError(const char* file, Int32 line, VXStatus code) override;

  // The image groups drawn everywhere and the shared background image: the
  // image's failure, else 0 (a missing group is reported and passed over).
  VXStatus loadResources();
  // The user list from the stored users, the user form at the bottom of the
  // stack with the user's screens above it, else the title; a first start
  // makes the user "USER".
  void restoreUsers(bool resume);
  // Code 1 to 8 shows its message over the user list at the next frame.
  void setPendingMessage(Int32 code) { m_pendingMessage = code; }
  Int32 pendingMessage() const { return m_pendingMessage; }
  // The user form with the current player, a fresh title and the user list,
  // and the pending message's popup; 0.
  VXStatus restartToTitle();
  // Opens the message popup with its title, text and button strings; null
  // when it could not open.
  CVXFForm* showMessage(UInt16 titleStringId, UInt16 textStringId, UInt16 buttonStringId);
  // Saves the current user's record and screens (not to disk).
  void saveUser();
  // A game of the user's game type: through the title's fade, else the
  // parked game (a fresh title and popup when it cannot come back), else a
  // new game screen.
  void startGame();
  // The parked game of that type did not come back: it is dropped, and a
  // fresh title opens with the popup that says so.
  void parkedGameFailed(Int32 mode);

  // A new form of the named screen class; null when the class is not built
  // into the game.
  static CVXFForm* createScreen(const char* className);
  // Opens a new form of that class as formId: the open status, vxErrNotFound
  // without such a class or without a form handler.
  VXStatus openScreen(const char* className, UInt16 formId, UInt32 userData);

  CVXFFormHandler* formHandler() const;
  CAppUserForm* userForm() const;
  CAppPreferences* preferences() const { return m_preferences; }
  CVXFHighscores* highscores() const { return m_highscores; }
  const CAppValues* values() const { return m_values; }
  UInt16 currentSong() const { return m_currentSong; }
  void setCurrentSong(UInt16 song) { m_currentSong = song; }

  // Conversions between directions and facings (game/app_direction.cpp).
  // Left-right mirror: 1 and 7, 2 and 6, 3 and 5 swap; any other value stays.
  static UInt32 mirrorDirection(UInt32 direction);
  // The reverse of 0-7; 8 for anything else.
  static UInt32 oppositeDirection(UInt32 direction);
  // A quarter turn anticlockwise: a facing code into its direction.
  static UInt32 rotateDirectionLeft(UInt32 direction);
  // A quarter turn clockwise: a direction into its facing code.
  static UInt32 rotateDirectionRight(UInt32 direction);
  // R T G V C X D E (either case) give 0 to 7, any other key 8.
  static UInt32 keyToDirection(UInt32 key);
  // False: boards and tiles use the first of their two bonus pictures.
  static bool useAlternateBonus();

 private:
  VXStatus failInit(Int32 line, VXStatus status);
  void loadStep();
  // The title takes the game over with its fade.
  void handOverToTitle(CVXFForm* title);
  void freeGameServices();
  // Closes every form and removes them at once.
  void clearStack();

  Int32 m_pendingMessage = 0;
  CVXFHighscores* m_highscores = nullptr;
  CAppPreferences* m_preferences = nullptr;
  UInt16 m_currentSong = kNoSong;
  CAppValues* m_values = nullptr;
};
