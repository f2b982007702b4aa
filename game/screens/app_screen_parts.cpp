/*
 * Links, fades, scrolls and fills the full-screen menus through free functions that keep no state
 * of their own; the sky position, alpha and closing flag belong to the caller or its form.
 * appFrameDelta supplies a bounded step for appScrollSky and appUpdateFade to multiply. To leave a
 * menu, appStartClosingToTitle sets the flag, appUpdateFade lowers the alpha under it, and
 * appCloseToTitle finally marks the form closing and wakes the title. Score rows are stacked by
 * anchoring each to the one before, so gadget ids are handed on from function to function.
 */
#include "game/screens/app_screen_parts.h"

#include <cstdio>
#include <new>

#include "KOR/vx_highscore_table.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_label.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_highscores.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_ui.h"
#include "game/app_application.h"
#include "game/app_layout_table.h"
#include "game/app_user_form.h"
#include "game/screens/app_title_form.h"

namespace {

const UInt16 kBottomButtonBlob = 150;
const UInt16 kBackgroundImage = 0;
const UInt16 kHeaderGadget = 40;
const UInt16 kRowFont = 809;
const UInt16 kHeaderFont = 0;
const UInt16 kStandardHeaderString = 2006;
const UInt16 kTimedHeaderString = 2007;
const UInt8 kSolidBelowAlpha = 200;

Int16 layout(UInt16 entry) { return vxfLayoutValue(appLayoutTable(), entry); }

// One table's rows below the gadget anchorId, in three columns: the rank,
// the name and the score right-aligned. Returns the next free id.
UInt16 addTableRows(CVXFGadgetHandler* handler, CVXFHighscores* scores, UInt16 table, UInt16 id, UInt16 anchorId,
                    const Int16 (&columns)[3], bool skipEmpty) {
  if (!scores) return id;
  for (UInt16 i = 0; i < scores->entriesPerTable(); ++i) {
    const VXHighscoreEntry* entry = scores->getEntry(table, i);
    // A skipped entry uses up no ids, but the rank still follows the table position: when the
    // second entry is left out, the next row reads "3.".
    if (!entry || (skipEmpty && entry->score == 0)) continue;
    char rank[16];
    std::snprintf(rank, sizeof rank, "%u.", unsigned(i + 1));
    // The name field need not end in a terminator: the precision stops the read at the field's
    // size, and the buffer has one byte more for the terminator.
    char name[sizeof entry->name + 1];
    std::snprintf(name, sizeof name, "%.*s", int(sizeof entry->name), entry->name);
    char score[16];
    std::snprintf(score, sizeof score, "%u", unsigned(entry->score));
    // The three labels of a row hang from the same anchor and so line up; the next row hangs from
    // this row's score. With id 10 and anchor 9, labels 10, 11 and 12 sit below 9, and the next
    // row starts at id 13 below 12.
    appAddRowLabel(handler, id, columns[0], anchorId, rank, 0);
    appAddRowLabel(handler, UInt16(id + 1), columns[1], anchorId, name, 0);
    appAddRowLabel(handler, UInt16(id + 2), columns[2], anchorId, score, 2);
    anchorId = UInt16(id + 2);
    id = UInt16(id + 3);
  }
  return id;
}

}  // namespace

VXStatus appLinkScreen(CVXFForm* form, const char* source, Int32 lineNoApplication, Int32 lineNoUserForm,
                       CAppApplication** app, CAppUserForm** userForm) {
  *app = static_cast<CAppApplication*>(form->findAncestor(vxfKindApplication));
  *userForm = nullptr;
  // Both outputs have been written by now, so a caller that fails here still holds null links
  // rather than stale ones.
  if (!*app) return form->reportFailure(source, lineNoApplication, vxErrNoContext);
  *userForm = (*app)->userForm();
  if (!*userForm) return form->reportFailure(source, lineNoUserForm, vxErrNoContext);
  return vxErrNone;
}

// The upper bound keeps one slow frame from making the sky or a fade jump by more than 20 units of
// time; without metrics the result is 0 and both stand still.
Int16 appFrameDelta(CVXFApplication* app) {
  return app && app->m_metrics ? Int16(app->m_metrics->clampValue(0, 20)) : 0;
}

void appPlaceBottomButton(CVXFForm* form, UInt16 id, UInt32 alignment, Int16 x) {
  CVXFGadget* button = form ? form->getGadget(id) : nullptr;
  if (!button) return;
  const Int16 blobHeight = form->m_graphics ? form->m_graphics->getBlobHeight(kBottomButtonBlob) : 0;
  VXFAnchor h = vxfClearedAnchor();
  VXFAnchor v = vxfClearedAnchor();
  h.position = x;
  // The position is the button's top edge, worked out from the height of blob 150 whichever gadget
  // id is given. On a screen 320 high with a gap of 2 and a blob 40 high it is 320 - 2 - 40 = 278.
  v.position = Int16(layout(appLayoutScreenHeight) - layout(appLayoutButtonBottomGap) - blobHeight);
  button->setAlignment(alignment);
  form->setGadgetAnchors(id, &h, &v);
}

void appResumeTitleMenu(CVXFFormHandler* handler) {
  CAppTitleForm* title =
      handler ? dynamic_cast<CAppTitleForm*>(handler->findForm(CAppTitleForm::kFormId)) : nullptr;
  // A title that is itself closing is left alone, so its menu does not start again on the way out.
  if (title && !title->m_closing) title->resumeMenu();
}

void appCloseToTitle(CVXFForm* form) {
  if (!form) return;
  form->invalidate();
  // The form is only marked here and not destroyed, so the caller may still use it after the call.
  form->m_closing = 1;
  CVXFApplication* app = static_cast<CVXFApplication*>(form->findAncestor(vxfKindApplication));
  appResumeTitleMenu(app && app->m_ui ? app->m_ui->formHandler() : nullptr);
}

void appStartClosingToTitle(CVXFFormHandler* handler, UInt8* fadingOut) {
  if (!handler) return;
  // With a title present only the flag changes and the form stays until the fade has run; in the
  // other case the flag is not touched.
  if (handler->findForm(CAppTitleForm::kFormId)) {
    *fadingOut = 1;
    return;
  }
  CAppTitleForm::openFresh(handler);
}

AppFadeResult appUpdateFade(CVXFForm* form, UInt8 closing, Int16 delta) {
  const Int32 step = Int32(layout(appLayoutFadeStep)) * delta;
  if (form->m_graphics) form->m_graphics->markAllDirty();
  if (closing) {
    // The test keeps the 8-bit alpha from wrapping. With a step of 40 it falls from 255 to 15 in
    // six calls, and the seventh closes the form, where 15 - 40 would have become 231.
    if (form->m_alpha >= step) {
      form->m_alpha = UInt8(form->m_alpha - step);
    } else {
      appCloseToTitle(form);
    }
    return appFadeClosing;
  }
  // The sum is capped before it is narrowed: 250 + 40 would otherwise wrap from 290 to 34.
  if (form->m_alpha < 255) form->m_alpha = UInt8(form->m_alpha + step > 255 ? 255 : form->m_alpha + step);
  return appFadeOpen;
}

void appScrollSky(CVXFApplication* app, CVXFGraphics* graphics, Int32* position, Int16 delta) {
  if (!app || !graphics || !position) return;
  *position -= 6 * delta;
  // The position restarts at the full scaled width and the overshoot is dropped: 50 with a delta
  // of 10 becomes -10, then the width. Without a scale function the plain image width is used,
  // matching the unscaled case in appDrawSky.
  if (*position < 0) {
    const Int16 width = graphics->getImageWidth(kBackgroundImage);
    *position = app->m_scaleXMul ? Int32(app->m_scaleXMul(UInt32(width))) : width;
  }
  app->m_fastFrameCount = 0;
  graphics->markAllDirty();
}

void appDrawSky(CVXFApplication* app, CVXFGraphics* graphics, Int32 position) {
  if (!app || !graphics) return;
  const Int16 width = graphics->getImageWidth(kBackgroundImage);
  const Int16 height = layout(appLayoutScreenHeight);
  // The second copy ends where the first begins, so the seam moves with x and no gap opens while x
  // is between 0 and the width. For a width of 480 and x at 100 the copies start at 100 and -380.
  const Int16 x = app->m_scaleXDiv ? app->m_scaleXDiv(position) : Int16(position);
  if (graphics->isRectDirty(x, 0, width, height))
    graphics->drawImage(kBackgroundImage, 0, 0, width, height, x, 0, 256);
  if (graphics->isRectDirty(Int16(x - width), 0, width, height))
    graphics->drawImage(kBackgroundImage, 0, 0, width, height, Int16(x - width), 0, 256);
}

void appDrawSolidHeader(CVXFForm* form) {
  // From alpha 200 upwards the header is left as the form drew it.
  if (form->m_alpha >= kSolidBelowAlpha) return;
  CVXFGadget* header = form->getGadget(kHeaderGadget);
  if (header && header->m_visible) header->render(255);
}

CVXFGadgetHandler* appNestedHandler(CVXFForm* form, UInt16 id) {
  return form ? dynamic_cast<CVXFGadgetHandler*>(form->getGadget(id)) : nullptr;
}

void appRemoveGadgets(CVXFGadgetHandler* handler, UInt16 first, UInt16 last) {
  if (!handler) return;
  // The counter is wider than the ids: a 16-bit one would wrap from 65535 to 0 and never pass a
  // last of 65535.
  for (UInt32 id = first; id <= last; ++id) {
    if (handler->findGadgetNode(UInt16(id), 0)) handler->removeGadget(UInt16(id));
  }
}

void appAddTextLabel(CVXFGadgetHandler* handler, UInt16 id, Int16 x, Int16 y, UInt16 stringId, UInt16 fontId,
                     UInt32 alignment) {
  if (!handler) return;
  VXFGadgetParams params = vxfMakeGadgetParams(0, 0, 0);
  params.id = id;
  params.type = vxfGadgetLabel;
  params.hAnchor.position = x;
  params.vAnchor.position = y;
  params.alignment = alignment;
  params.typeFields.label.text = nullptr;
  params.typeFields.label.width = UInt16(layout(appLayoutScoreLabelWidth));
  params.typeFields.label.height = 0xFFFF;
  params.typeFields.label.fontId = fontId;
  // The string is set by gadget id, so the label must have been added first; when adding fails
  // nothing is set.
  if (handler->addGadget(&params, new (std::nothrow) CVXFGadgetLabel()) >= 0) handler->setGadgetValue(id, stringId);
}

namespace {

// A label in font 809 at x, 10 px below the gadget anchorId, of automatic
// height.
VXFGadgetParams rowLabelParams(UInt16 id, Int16 x, UInt16 anchorId, UInt32 alignment) {
  VXFGadgetParams params = vxfMakeGadgetParams(0, 0, 0);
  params.id = id;
  params.type = vxfGadgetLabel;
  params.hAnchor.position = x;
  // Only the vertical place depends on another gadget; the horizontal one is the fixed column x.
  params.vAnchor.anchored = 1;
  params.vAnchor.anchorId = anchorId;
  params.vAnchor.mode = 4;
  params.vAnchor.offset = layout(appLayoutScoreRowGap);
  params.alignment = alignment;
  params.typeFields.label.text = nullptr;
  params.typeFields.label.width = 0xFFFF;
  params.typeFields.label.height = 0xFFFF;
  params.typeFields.label.fontId = kRowFont;
  return params;
}

}  // namespace

void appAddRowLabel(CVXFGadgetHandler* handler, UInt16 id, Int16 x, UInt16 anchorId, const char* text,
                    UInt32 alignment) {
  if (!handler) return;
  VXFGadgetParams params = rowLabelParams(id, x, anchorId, alignment);
  // Text beyond 63 characters is cut off, and null becomes an empty label. The parameters point
  // into this local buffer, so they are valid only until the function returns.
  char copy[64];
  std::snprintf(copy, sizeof copy, "%s", text ? text : "");
  params.typeFields.label.text = copy;
  handler->addGadget(&params, new (std::nothrow) CVXFGadgetLabel());
}

void appAddRowWords(CVXFGadgetHandler* handler, UInt16 id, Int16 x, UInt16 anchorId, UInt16 stringId, Int16 width) {
  if (!handler) return;
  VXFGadgetParams params = rowLabelParams(id, x, anchorId, 0);
  // A negative width would turn into a large unsigned one, -1 even into the 0xFFFF that
  // rowLabelParams uses, so it is held at 0.
  params.typeFields.label.width = UInt16(width > 0 ? width : 0);
  if (handler->addGadget(&params, new (std::nothrow) CVXFGadgetLabel()) >= 0) handler->setGadgetValue(id, stringId);
}

// Ids run on without gaps. With firstId 100 and five full entries per table, the standard header
// is 100 and its rows 101 to 115, the timed header is 116 and its rows 117 to 131, and the blank
// row is 132, which is returned. firstId and the result therefore form a range that
// appRemoveGadgets can take.
UInt16 appAddLocalScoreTables(CVXFGadgetHandler* handler, CVXFHighscores* scores, UInt16 firstId, bool skipEmpty) {
  if (!handler) return firstId;
  const Int16 standard[3] = {layout(appLayoutScoreRankX), layout(appLayoutScoreNameX), layout(appLayoutScoreValueX)};
  const Int16 timed[3] = {layout(appLayoutScoreTimedRankX), layout(appLayoutScoreTimedNameX),
                          layout(appLayoutScoreTimedValueX)};
  appAddTextLabel(handler, firstId, standard[0], layout(appLayoutScoreHeaderY), kStandardHeaderString, kHeaderFont, 0);
  UInt16 id = addTableRows(handler, scores, 0, UInt16(firstId + 1), firstId, standard, skipEmpty);
  const UInt16 timedHeader = id;
  appAddTextLabel(handler, timedHeader, timed[0], layout(appLayoutScoreTimedHeaderY), kTimedHeaderString, kHeaderFont,
                  0);
  id = addTableRows(handler, scores, 1, UInt16(timedHeader + 1), timedHeader, timed, skipEmpty);
  // id - 1 is the last score label, or the timed header itself when that table gave no rows, so
  // the anchor is always one of this function's own ids.
  appAddRowLabel(handler, id, standard[0], UInt16(id - 1), " ", 0);
  // The layout runs once, after the whole chain of anchored rows has been added.
  handler->layout();
  return id;
}
