/*
 * Fills the gadgets once, when the form-loaded event arrives, and from then on works through a
 * fade that onUpdate steps frame by frame. The close button and the close command just set
 * m_fadingOut; onUpdate hands that flag to appUpdateFade, so the screen leaves over the following
 * frames and not inside the event. Gadget 1106 and the back gesture skip the fade and call
 * appCloseToTitle directly.
 */
#include "game/screens/app_about_form.h"

#include <cstdio>

#include "KOR/vx_platform.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_resource_manager.h"
#include "VXF/vxf_system.h"
#include "game/app_layout_table.h"
#include "game/screens/app_screen_parts.h"

namespace {

enum : UInt16 {
  kTitleLabel = 1101,
  kPicture = 1102,
  kAboutText = 1105,
  kCloseNow = 1106,
  kPane = 1500,
  kClose = 1,
};
const UInt16 kAboutString = 1000;
const UInt16 kPlatformString = 1002;
const UInt16 kAboutPicture = 987;
const UInt16 kCommandClose = 1015;
const UInt16 kBackgroundImage = 0;
const UInt32 kPrefixSize = 100;
const UInt32 kVersionSize = 12;

}  // namespace

CAppAboutForm::CAppAboutForm() { setName("frmabt"); }

CAppAboutForm::~CAppAboutForm() = default;

// Null parts count as empty text, and snprintf ends the result with a zero byte within size. The
// caller's buffer is 100 + 12 bytes while the parts hold at most 99 + 11 characters, so nothing is
// cut there.
void CAppAboutForm::makeAboutText(const char* prefix, const char* version, char* out, UInt32 size) {
  if (!out || size == 0) return;
  std::snprintf(out, size, "%s%s", prefix ? prefix : "", version ? version : "");
}

Int16 CAppAboutForm::onFormEvent(const VXFFormEvent* event) {
  if (!event || event->type != vxfFormLoaded) return vxfHandled;
  char prefix[kPrefixSize] = {};
  if (m_resourceManager) m_resourceManager->copyString(kAboutString, prefix, sizeof prefix);
  char version[kVersionSize] = {};
  // A failed call may leave anything in the buffer, so it is emptied and the about text then ends
  // after the prefix.
  if (vxGetAppVersion(version, sizeof version) < 0) version[0] = 0;
  char about[kPrefixSize + kVersionSize];
  makeAboutText(prefix, version, about, sizeof about);
  setGadgetText(kTitleLabel, about);
  setGadgetValue(kPicture, kAboutPicture);
  // A platform may show the about text its own way; this one does not.
  char platform[kVersionSize] = {};
  if (m_resourceManager) m_resourceManager->copyString(kPlatformString, platform, sizeof platform);
  emptyTextHook(about, platform);
  replaceGadgetToken(kAboutText, "#a", about);
  if (CVXFGadgetHandler* pane = appNestedHandler(this, kPane)) {
    pane->setScrolling(1, 0, 1, 20, 1);
    pane->growViewport(vxfLayoutValue(appLayoutTable(), appLayoutViewportGrowTop),
                       vxfLayoutValue(appLayoutTable(), appLayoutViewportGrowBottom), 0, 0);
  }
  // The fade state starts from zero here, after the gadgets are filled: alpha 0 with m_fadingOut
  // clear is the beginning of the fade-in, and 255 is where onUpdate regards it as finished.
  m_backgroundPos = 0;
  m_fadingOut = 0;
  m_alpha = 0;
  appPlaceBottomButton(this, kClose, 1, Int16(vxfLayoutValue(appLayoutTable(), appLayoutScreenWidth) / 2));
  return vxfHandled;
}

Int16 CAppAboutForm::onControl(const VXFGadgetEvent* event) {
  if (!event) return vxfNotHandled;
  if (event->id == kClose) {
    m_fadingOut = 1;
    return vxfHandled;
  }
  if (event->id == kCloseNow) {
    // Leaves without the fade. The title beneath hid its buttons to open
    // this screen, so its menu comes back as after the back gesture.
    appCloseToTitle(this);
    return vxfHandled;
  }
  return vxfNotHandled;
}

Int16 CAppAboutForm::onCommand(const VXFCommandEvent* event) {
  if (event && event->type == vxfCommandChosen && event->commandId == kCommandClose) {
    m_fadingOut = 1;
    return vxfHandled;
  }
  return vxfNotHandled;
}

Int16 CAppAboutForm::onBack() {
  appCloseToTitle(this);
  return vxfHandled;
}

Int16 CAppAboutForm::onUpdate() {
  CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  // Once faded in, nothing of the screen changes by itself: it is redrawn
  // only where its gadgets mark it, not on every frame.
  const bool fadedIn = !m_fadingOut && m_alpha >= 255;
  // When fadedIn holds, the short circuit skips appUpdateFade altogether. Setting m_fadingOut
  // makes fadedIn false even at alpha 255, which is what starts the fade step again for the way
  // out. The application pointer is tested last because it guards just the write to the frame
  // count, while the fade has to advance without it too.
  if ((fadedIn || appUpdateFade(this, m_fadingOut, appFrameDelta(app)) == appFadeOpen) && app)
    app->m_fastFrameCount = 0;
  return vxfHandled;
}

Int16 CAppAboutForm::drawBackground() {
  if (m_graphics) m_graphics->drawImageDirty(kBackgroundImage);
  return vxfHandled;
}

Int16 CAppAboutForm::drawForeground() {
  appDrawSolidHeader(this);
  return vxfHandled;
}
