// Pieces the full-screen menus share (about, sound settings, leaderboard,
// trophy room): the links a menu loads with, the bottom button's place, the fade in and out, the sky
// behind them, the way back to the title's menu, and the label rows of the
// score tables that the leaderboard and the trophy room both build.
#pragma once

#include "KOR/vx_types.h"

class CAppApplication;
class CAppUserForm;
class CVXFApplication;
class CVXFForm;
class CVXFFormHandler;
class CVXFGadgetHandler;
class CVXFGraphics;
class CVXFHighscores;

// Links a screen in its load to the application and the player's user form;
// a missing one is reported as from source at the line given for it. The
// links are set as far as they were found.
VXStatus appLinkScreen(CVXFForm* form, const char* source, Int32 lineNoApplication, Int32 lineNoUserForm,
                     CAppApplication** app, CAppUserForm** userForm);

// The frame time in hundredths, 0..20.
Int16 appFrameDelta(CVXFApplication* app);

// A bottom button: centred across at x, its bottom 2 px above the screen's.
void appPlaceBottomButton(CVXFForm* form, UInt16 id, UInt32 alignment, Int16 x);

// Restarts the menu of the title when one is open and staying.
void appResumeTitleMenu(CVXFFormHandler* handler);
// The screen goes at once (no fade) and the title's menu comes back.
void appCloseToTitle(CVXFForm* form);
// The way out of a menu: with the title beneath it fades out (fadingOut is
// set and appUpdateFade closes it), else a fresh title opens at once.
void appStartClosingToTitle(CVXFFormHandler* handler, UInt8* fadingOut);

enum AppFadeResult : Int16 { appFadeClosing = 1, appFadeOpen = 2 };
// One step of the fade: while closing the alpha falls and the screen goes
// at the end (appCloseToTitle); else it rises to 255. Marks the screen dirty.
AppFadeResult appUpdateFade(CVXFForm* form, UInt8 closing, Int16 delta);

// The sky moves left by 6 fine units per hundredth and wraps at the
// background's scaled width; frames stay fast and the screen is redrawn.
void appScrollSky(CVXFApplication* app, CVXFGraphics* graphics, Int32* position, Int16 delta);
// The background image twice, side by side, at the sky's position.
void appDrawSky(CVXFApplication* app, CVXFGraphics* graphics, Int32 position);
// The header gadget 40 solid over a form that is faded below 200.
void appDrawSolidHeader(CVXFForm* form);

// The nested gadget handler id of the form, null when it is not one.
CVXFGadgetHandler* appNestedHandler(CVXFForm* form, UInt16 id);
// Removes the gadgets first..last that the handler holds.
void appRemoveGadgets(CVXFGadgetHandler* handler, UInt16 first, UInt16 last);

// A label at (x, y), 876 wide, showing string stringId.
void appAddTextLabel(CVXFGadgetHandler* handler, UInt16 id, Int16 x, Int16 y, UInt16 stringId, UInt16 fontId,
                     UInt32 alignment);
// A row label in font 809 at x, 10 px below the gadget anchorId.
void appAddRowLabel(CVXFGadgetHandler* handler, UInt16 id, Int16 x, UInt16 anchorId, const char* text,
                    UInt32 alignment);
// The same with string stringId, wrapped within width.
void appAddRowWords(CVXFGadgetHandler* handler, UInt16 id, Int16 x, UInt16 anchorId, UInt16 stringId, Int16 width);

// The two local tables as header and rows from firstId on, the standard
// game's on the left and the timed game's on the right, then a blank row
// that keeps the last one clear of the bottom. skipEmpty leaves out entries
// with no score. Returns the last id used.
UInt16 appAddLocalScoreTables(CVXFGadgetHandler* handler, CVXFHighscores* scores, UInt16 firstId, bool skipEmpty);
