#include "game/app_application.h"

#include <cstring>
#include <memory>
#include <new>

#include "KOR/vx_data_node.h"
#include "KOR/vx_image.h"
#include "VXF/vxf_audio_manager.h"
#include "VXF/vxf_controls.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_highscores.h"
#include "VXF/vxf_layout_table.h"
#include "VXF/vxf_scale_functions.h"
#include "VXF/vxf_system.h"
#include "VXF/vxf_ui.h"
#include "game/app_font_manager.h"
#include "game/app_layout_table.h"
#include "game/app_preferences.h"
#include "game/app_user_form.h"
#include "game/board/app_game_type.h"
#include "game/board/app_values.h"
#include "game/screens/app_alert_form.h"
#include "game/screens/app_fade_form.h"
#include "game/screens/app_game_form.h"
#include "game/screens/app_level_up_form.h"
#include "game/screens/app_mini_game_form.h"
#include "game/screens/app_tutorial_form.h"
#include "game/screens/app_load_screen.h"
#include "game/screens/app_title_form.h"
#include "game/screens/app_about_form.h"
#include "game/screens/app_control_settings_form.h"
#include "game/screens/app_create_user_form.h"
#include "game/screens/app_delete_user_form.h"
#include "game/screens/app_hscore_entry_form.h"
#include "game/screens/app_language_settings_form.h"
#include "game/screens/app_leaderboard_form.h"
#include "game/screens/app_rename_user_form.h"
#include "game/screens/app_select_user_form.h"
#include "game/screens/app_sound_settings_form.h"
#include "game/screens/app_trophy_room_form.h"

const char CAppApplication::kGameClass[] = "frmgame";
const char CAppApplication::kTitleClass[] = "frmtitle";
const char CAppApplication::kScoreEntryClass[] = "frmhsent";
const char CAppApplication::kUserClass[] = "frmuser";
const char CAppApplication::kMiniGameClass[] = "minigame";
const char CAppApplication::kTutorialClass[] = "tutorial";
const char CAppApplication::kLevelUpClass[] = "frmlevel";
const char CAppApplication::kAlertClass[] = "frmalert";
const char CAppApplication::kSoundSettingsClass[] = "frmsound";
const char CAppApplication::kLanguageClass[] = "frmlang";
const char CAppApplication::kAboutClass[] = "frmabt";
const char CAppApplication::kSelectUserClass[] = "frmselusr";

namespace {

const char kSource[] = "app_application";
const Int32 kLineLoadScreen = 231;
const Int32 kLineFontManager = 251;
const Int32 kLineHighscores = 261;
const Int32 kLineImageGroup = 240;

const UInt16 kAppLoadSteps = 22;
const UInt16 kExitLoadSteps = 11;
const Int16 kGameVoices = 4;
const UInt16 kHighscoreTables = 2;
const UInt16 kHighscoreEntries = 5;
const UInt16 kHighscoreStrings = 900;
const char kValuesName[] = "appvalues";
const char kDefaultUser[] = "USER";

const Int32 kFastFrames = 25;
const Int16 kFastFrameInterval = 2;
const Int16 kIdleFrameInterval = 10;
const UInt16 kDisplayCode = 'T';
const DisplayProfile kDisplayProfile = {Int16(kDisplayCode), 32, 1024, 768, 0, {}};

// The image groups drawn on many screens, loaded once and never released,
// and after which of them the load screen takes a step (six after 14).
struct ImageGroupStep {
  UInt16 group;
  UInt8 steps;
};
const ImageGroupStep kImageGroups[] = {
    {0, 0},  {16, 0}, {21, 1}, {1, 1},  {2, 1},  {5, 0},  {3, 1},
    {9, 1},  {10, 1}, {11, 1}, {12, 1}, {13, 0}, {14, 6}, {20, 1},
};
const UInt16 kBackgroundImage = 0;

const UInt16 kRestoreFailedPopup = 1240;
const UInt16 kMessageTitleString = 2235;
const UInt16 kMessageButtonString = 1012;
const UInt16 kMessageTextGadget = 20;
const UInt16 kMessageButtonGadget = 1;
// Pending message code i + 1 shows text string kPendingTexts[i].
const UInt16 kPendingTexts[] = {2238, 2237, 2236, 2239, 2240, 800, 802, 801};

enum : UInt16 {
  kCommandQuit = 1001,
  kCommandSound = 1005,
  kCommandLanguage = 1007,
  kCommandAbout = 1008,
  kCommandHelp = 1011,
  kCommandTutorial = 1012,
  kCommandSelectUser = 1014,
};

template <typename Form>
CVXFForm* makeForm() {
  return new (std::nothrow) Form();
}

// A screen whose saved state holds no texts of the language it was saved
// in: it may come back after a language change, so that a game in play or
// parked is not lost with it.
template <typename Form>
CVXFForm* makeLastingForm() {
  Form* form = new (std::nothrow) Form();
  if (form) form->m_keepAcrossLanguages = 1;
  return form;
}

struct AppScreenClass {
  const char* name;
  VXFFormCreator create;
  // A saved screen stack may bring forms of this class back.
  bool restorable;
};

// Every screen class of the game by its short name. Each screen adds its
// row here: the restorable ones (game, title, score entry, user record, mini
// game, tutorial, level-up) go into the registry that re-creates a saved
// stack; the others (alerts, settings, user screens) are made only by the
// game itself and never come back from a saved stack.
const AppScreenClass kScreenClasses[] = {
    {CAppApplication::kUserClass, makeForm<CAppUserForm>, true},
    {CAppApplication::kTitleClass, makeForm<CAppTitleForm>, true},
    {CAppApplication::kAlertClass, makeForm<CAppAlertForm>, false},
    {"frmfade", makeForm<CAppFadeForm>, false},
    {CAppApplication::kGameClass, makeLastingForm<CAppGameForm>, true},
    {CAppApplication::kLevelUpClass, makeForm<CAppLevelUpForm>, true},
    {CAppApplication::kTutorialClass, makeForm<CAppTutorialForm>, true},
    {CAppApplication::kMiniGameClass, makeLastingForm<CAppMiniGameForm>, true},
    {CAppApplication::kScoreEntryClass, makeForm<CAppHScoreEntryForm>, true},
    {CAppApplication::kSelectUserClass, makeForm<CAppSelectUserForm>, false},
    {"frmrenusr", makeForm<CAppRenameUserForm>, false},
    {"frmdelusr", makeForm<CAppDeleteUserForm>, false},
    {"frmnewusr", makeForm<CAppCreateUserForm>, false},
    {CAppLeaderboardForm::kClassName, makeForm<CAppLeaderboardForm>, false},
    {CAppTrophyRoomForm::kClassName, makeForm<CAppTrophyRoomForm>, false},
    {CAppApplication::kSoundSettingsClass, makeForm<CAppSoundSettingsForm>, false},
    {CAppApplication::kLanguageClass, makeForm<CAppLanguageSettingsForm>, false},
    {CAppApplication::kAboutClass, makeForm<CAppAboutForm>, false},
    {"frmctrl", makeForm<CAppControlSettingsForm>, false},
};

}  // namespace

CAppApplication::CAppApplication() = default;

CAppApplication::~CAppApplication() {
  freeGameServices();
  delete m_loadScreen;
  m_loadScreen = nullptr;
}

void CAppApplication::freeGameServices() {
  delete m_preferences;
  m_preferences = nullptr;
  delete m_highscores;
  m_highscores = nullptr;
  delete m_values;
  m_values = nullptr;
  delete m_fontManager;
  m_fontManager = nullptr;
}

VXStatus CAppApplication::failInit(Int32 line, VXStatus status) { return reportFailure(kSource, line, status); }

void CAppApplication::loadStep() {
  if (m_loadScreen) m_loadScreen->step();
}

// --- screens

CVXFForm* CAppApplication::createScreen(const char* className) {
  if (!className) return nullptr;
  for (const AppScreenClass& screen : kScreenClasses) {
    if (std::strcmp(screen.name, className) == 0) return screen.create();
  }
  return nullptr;
}

VXStatus CAppApplication::openScreen(const char* className, UInt16 formId, UInt32 userData) {
  CVXFFormHandler* handler = formHandler();
  if (!handler) return vxErrNotFound;
  CVXFForm* form = createScreen(className);
  if (!form) return vxErrNotFound;
  return handler->openForm(formId, form, userData);
}

CVXFFormHandler* CAppApplication::formHandler() const { return m_ui ? m_ui->formHandler() : nullptr; }

CAppUserForm* CAppApplication::userForm() const {
  CVXFFormHandler* handler = formHandler();
  if (!handler) return nullptr;
  // The record lies at the bottom; a closing one above it is on its way out.
  for (UInt32 i = 0; CVXFForm* form = handler->formAt(i); ++i) {
    CAppUserForm* user = dynamic_cast<CAppUserForm*>(form);
    if (user && !user->m_closing && user->m_formId == kUserFormId) return user;
  }
  return nullptr;
}

VXStatus CAppApplication::registerClasses() {
  const VXStatus status = CVXFApplication::registerClasses();
  if (status < 0) return status;
  for (const AppScreenClass& screen : kScreenClasses) {
    if (screen.restorable) classRegistry().addForm(screen.name, screen.create);
  }
  return vxErrNone;
}

// --- display

Int16 CAppApplication::getForcedDisplayProfile(const DisplayProfile** out) {
  if (out) *out = &kDisplayProfile;
  return 1;
}

const LayoutTable* CAppApplication::selectDisplayProfile(UInt16 displayCode) {
  if (displayCode != kDisplayCode) return nullptr;
  m_scaleXMul = scaleMul26;
  m_scaleXDiv = scaleDiv26;
  m_scaleYMul = scaleMul20;
  m_scaleYDiv = scaleDiv20;
  return appLayoutTable();
}

// --- frames and input

void CAppApplication::onFrame() {
  if (m_fastFrameCount < kFastFrames) ++m_fastFrameCount;
  const Int16 interval = m_fastFrameCount < kFastFrames ? kFastFrameInterval : kIdleFrameInterval;
  setTimeouts(interval, interval);
}

VXFEventResult CAppApplication::handlePen(UInt32 type, Int16 x, Int16 y, UInt32 finger) {
  m_fastFrameCount = 0;
  return CVXFApplication::handlePen(type, x, y, finger);
}

VXFEventResult CAppApplication::handleKey(UInt32 key, UInt32 second, UInt32 third) {
  m_fastFrameCount = 0;
  return CVXFApplication::handleKey(key, second, third);
}

Int16 CAppApplication::preUpdate() {
  if (m_pendingMessage != 0) return restartToTitle();
  return 0;
}

void CAppApplication::reportError(const char*, Int32, VXStatus) {}

// --- start-up

VXStatus CAppApplication::init() {
  m_currentSong = kNoSong;
  // An init after a failed one starts from nothing.
  freeGameServices();

  if (!m_loadScreen) m_loadScreen = new (std::nothrow) CAppLoadScreen(this);
  if (!m_loadScreen) return failInit(kLineLoadScreen, vxErrNoMemory);
  m_loadScreen->m_stepTotal = UInt16(m_loadScreen->m_stepTotal + kAppLoadSteps);

  VXStatus status = CVXFApplication::init();
  if (status < 0) return status;

  if (m_audio) m_audio->setupVoices(kGameVoices);
  loadStep();

  status = loadResources();
  if (status < 0) return status;

  CAppFontManager* fonts = new (std::nothrow) CAppFontManager(this);
  if (!fonts) return failInit(kLineFontManager, vxErrNoMemory);
  m_fontManager = fonts;
  status = fonts->init(CAppFontManager::gameGlyphOrder());
  if (status < 0) return status;
  loadStep();

  m_highscores = new (std::nothrow) CVXFHighscores(this);
  if (!m_highscores) return failInit(kLineHighscores, vxErrNoMemory);
  status = m_highscores->init(kHighscoreTables, kHighscoreEntries, kHighscoreStrings, 0);
  if (status < 0) return status;
  loadStep();

  m_preferences = new (std::nothrow) CAppPreferences(this);
  if (!m_preferences) return vxErrNoMemory;
  status = m_preferences->load();
  // Nothing stored is a first start: there is only no user to resume.
  if (status < 0 && status != vxErrNodeMissing) return status;
  const bool resume = status >= 0;
  loadStep();

  m_values = new (std::nothrow) CAppValues();
  if (!m_values) return vxErrNoMemory;
  m_values->setName(kValuesName);
  m_values->load();

  restoreUsers(resume);
  m_backClosesForm = 1;
  return vxErrNone;
}

VXStatus CAppApplication::loadResources() {
  if (!m_graphics) return vxErrNoContext;
  for (const ImageGroupStep& entry : kImageGroups) {
    // A group that is missing leaves its pictures undrawn; the game plays
    // on without them.
    const VXStatus status = m_graphics->loadBlobSet(entry.group, 0, 0);
    if (status < 0) reportFailure(kSource, kLineImageGroup, status);
    for (UInt8 i = 0; i < entry.steps; ++i) loadStep();
  }
  const VXStatus status = m_graphics->loadImage(kBackgroundImage);
  if (status < 0) return status;
  loadStep();
  return vxErrNone;
}

void CAppApplication::restoreUsers(bool resume) {
  CVXFFormHandler* handler = formHandler();
  if (!handler || !m_preferences) return;

  char resumeName[CAppPreferences::kNameSize] = {};
  const bool canResume = resume && m_preferences->getUserName(m_preferences->getCurrentUser(), resumeName) &&
                         resumeName[0];

  // The list comes from the stored users. A group whose key does not belong
  // to the name it holds is passed over: the record would be looked for
  // under another key.
  m_preferences->clearUsers();
  std::unique_ptr<VXDataNode> app(getAppDataNode());
  std::unique_ptr<VXDataNode> users(app ? app->openGroup("users", VXDataNode::kOpenOrCreate) : nullptr);
  for (UInt32 restart = 1; users;) {
    std::unique_ptr<VXDataNode> user(users->nextChild(restart));
    restart = 0;
    if (!user) break;
    user->setDirection(VXDataNode::kRead);
    char name[CAppPreferences::kNameSize] = {};
    user->exchangeText("name", name, "", 0);
    char key[CAppPreferences::kUserKeySize];
    CAppPreferences::makeUserKey(name, key);
    if (!name[0] || std::strcmp(key, user->name() ? user->name() : "") != 0) continue;
    Int16 index = -1;
    m_preferences->addUser(name, &index);
  }
  m_preferences->setCurrentUser(-1);

  bool loaded = false;
  if (canResume) {
    clearStack();
    CAppUserForm* form = new (std::nothrow) CAppUserForm();
    if (handler->openForm(kUserFormId, form, 0) >= 0) {
      const Int16 current = m_preferences->findUser(resumeName);
      m_preferences->setCurrentUser(current);
      loaded = current >= 0 && form->loadUser(current) >= 0;
    }
  }
  if (!loaded) {
    clearStack();
    handler->openForm(kUserFormId, new (std::nothrow) CAppUserForm(), 0);
  }
  if (handler->getTopFormId() == kUserFormId) openScreen(kTitleClass, kTitleFormId, 0);
  if (loaded) return;

  Int16 index = -1;
  const bool added = m_preferences->addUser(kDefaultUser, &index);
  if (!added) {
    // The default user exists already, or the list is full: someone stored
    // is taken up again rather than a fresh record written over theirs.
    index = m_preferences->findUser(kDefaultUser);
    if (index < 0 && m_preferences->getNumUsers() > 0) index = 0;
  }
  m_preferences->setCurrentUser(index);
  clearStack();
  CAppUserForm* form = new (std::nothrow) CAppUserForm();
  if (handler->openForm(kUserFormId, form, 0) < 0) return;
  if (added) {
    openScreen(kTitleClass, kTitleFormId, 0);
    form->saveUser();
    saveKeyStore(0);
    return;
  }
  if (index >= 0) form->loadUser(index);
  if (handler->getTopFormId() == kUserFormId) openScreen(kTitleClass, kTitleFormId, 0);
}

// --- the game at run time

void CAppApplication::clearStack() {
  CVXFFormHandler* handler = formHandler();
  if (!handler) return;
  // Closed forms would otherwise stay on the stack until the next frame,
  // and an old user form below the new one would be taken for it.
  handler->closeAllForms();
  m_ui->updateForms();
}

VXStatus CAppApplication::restartToTitle() {
  CVXFFormHandler* handler = formHandler();
  if (handler) {
    // A refused name changes nobody: the current player and the record in
    // hand stay until the list picks another, so that what they play on is
    // still saved under their name.
    if (userForm()) {
      handler->closeFormsAbove(kUserFormId, 0);
      m_ui->updateForms();
    } else {
      if (m_preferences) m_preferences->setCurrentUser(-1);
      clearStack();
      handler->openForm(kUserFormId, new (std::nothrow) CAppUserForm(), 0);
    }
    openScreen(kTitleClass, kTitleFormId, 0);
    openScreen(kSelectUserClass, kSelectUserFormId, 0);
  } else if (m_preferences) {
    m_preferences->setCurrentUser(-1);
  }
  if (m_pendingMessage >= 1 && m_pendingMessage <= Int32(sizeof kPendingTexts / sizeof kPendingTexts[0])) {
    showMessage(kMessageTitleString, kPendingTexts[m_pendingMessage - 1], kMessageButtonString);
  }
  m_pendingMessage = 0;
  return 0;
}

CVXFForm* CAppApplication::showMessage(UInt16 titleStringId, UInt16 textStringId, UInt16 buttonStringId) {
  if (openScreen(kAlertClass, kMessageFormId, 0) < 0) return nullptr;
  CVXFForm* popup = formHandler()->findForm(kMessageFormId);
  if (!popup) return nullptr;
  popup->setTitleById(titleStringId);
  popup->setGadgetValue(kMessageTextGadget, textStringId);
  popup->setGadgetValue(kMessageButtonGadget, buttonStringId);
  return popup;
}

void CAppApplication::saveUser() {
  if (CAppUserForm* user = userForm()) user->saveUser();
}

void CAppApplication::handOverToTitle(CVXFForm* title) {
  // The title fades its menu out and opens the game itself.
  if (CAppTitleForm* menu = dynamic_cast<CAppTitleForm*>(title)) {
    menu->startTransition(kGameFormId);
    return;
  }
  openScreen(kGameClass, kGameFormId, 0);
}

void CAppApplication::startGame() {
  CVXFFormHandler* handler = formHandler();
  if (!handler) return;
  CAppUserForm* user = userForm();
  if (user && user->m_gameType == appGameTutorial && user->m_firstRun) user->m_firstRun = 0;
  if (CVXFForm* title = handler->findForm(kTitleFormId)) {
    handler->closeFormsAbove(kTitleFormId, 0);
    handOverToTitle(title);
    return;
  }
  if (user && user->hasSavedGame(user->m_gameType)) {
    if (user->loadGameForMode(user->m_gameType, true) < 0) parkedGameFailed(user->m_gameType);
    return;
  }
  openScreen(kGameClass, kGameFormId, 0);
}

void CAppApplication::parkedGameFailed(Int32 mode) {
  CVXFFormHandler* handler = formHandler();
  if (!handler) return;
  // Kept, the park would fail the same way at every tap on the game's
  // button, and that game type could never be played again.
  if (CAppUserForm* user = userForm()) {
    user->deleteSavedGame(mode);
    saveKeyStore(0);
  }
  CAppTitleForm::openFresh(handler);
  openScreen(kAlertClass, kRestoreFailedPopup, 0);
}

Int16 CAppApplication::onMenuCommand(VXFCommandEvent* event) {
  if (!event || event->type != vxfCommandChosen) return vxfNotHandled;
  // The commands that open a screen over the current one.
  static const struct {
    UInt16 command;
    const char* className;
    UInt16 formId;
  } kScreenCommands[] = {
      {kCommandSound, kSoundSettingsClass, kSoundSettingsFormId},
      {kCommandLanguage, kLanguageClass, kLanguageFormId},
      {kCommandAbout, kAboutClass, kAboutFormId},
      {kCommandHelp, kAlertClass, kHelpFormId},
      {kCommandSelectUser, kSelectUserClass, kSelectUserFormId},
  };
  for (const auto& entry : kScreenCommands) {
    if (entry.command != event->commandId) continue;
    openScreen(entry.className, entry.formId, 0);
    return vxfHandled;
  }
  if (event->commandId == kCommandQuit) {
    requestQuit();
    return vxfHandled;
  }
  if (event->commandId == kCommandTutorial) {
    if (CAppUserForm* user = userForm()) user->m_gameType = appGameTutorial;
    startGame();
    // Reported as not handled although the game starts, so that the form
    // that passed the command on sees it too.
    return vxfNotHandled;
  }
  return vxfNotHandled;
}

// --- shutdown

VXStatus CAppApplication::suspend() {
  saveUser();
  if (m_preferences) m_preferences->save();
  return vxErrNone;
}

VXStatus CAppApplication::exit() {
  if (!m_loadScreen && m_graphics) m_loadScreen = new (std::nothrow) CAppLoadScreen(this);
  if (m_loadScreen) {
    m_loadScreen->m_stepTotal = UInt16(m_loadScreen->m_stepTotal + kExitLoadSteps);
    if (m_loadScreen->open() < 0) {
      delete m_loadScreen;
      m_loadScreen = nullptr;
    }
  }

  saveUser();
  loadStep();
  if (m_preferences) {
    m_preferences->save();
    delete m_preferences;
    m_preferences = nullptr;
  }
  loadStep();
  if (m_highscores) {
    m_highscores->saveAndFree();
    delete m_highscores;
    m_highscores = nullptr;
  }
  loadStep();
  if (m_fontManager) {
    m_fontManager->reset();
    delete m_fontManager;
    m_fontManager = nullptr;
  }
  loadStep();
  delete m_controls;
  m_controls = nullptr;
  loadStep();
  delete m_values;
  m_values = nullptr;

  const VXStatus status = CVXFApplication::exit();
  delete m_loadScreen;
  m_loadScreen = nullptr;
  return status;
}

CVXFApplication* createApplication() { return new (std::nothrow) CAppApplication(); }
