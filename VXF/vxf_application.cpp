/*
 * Starts the framework's services in the order they depend on each other, runs them frame by frame
 * and takes them down again. init builds the class registry, resources, audio, display, graphics,
 * layout table, metrics and UI. After that tick advances a load screen, quits, restarts or updates
 * the forms, while draw paints separately when something is dirty. Drawing and input test for a
 * load screen and a missing UI first, so they can be called before init has finished. A restart
 * passes through exit and init on the same object, which is why services are made when absent and
 * their pointers cleared when deleted.
 */
#include "VXF/vxf_application.h"

#include <new>

#include "KOR/vx_app_config.h"
#include "KOR/vx_device_queries.h"
#include "KOR/vx_display_metrics_base.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_image.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_startup.h"
#include "KOR/vx_tessel_base.h"
#include "VXF/vxf_audio_manager.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_load_screen.h"
#include "VXF/vxf_resource_manager.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/gadgets/vxf_gadget_audioslider.h"
#include "VXF/gadgets/vxf_gadget_button.h"
#include "VXF/gadgets/vxf_gadget_checkbox.h"
#include "VXF/gadgets/vxf_gadget_divider.h"
#include "VXF/gadgets/vxf_gadget_graphic.h"
#include "VXF/gadgets/vxf_gadget_keyboard.h"
#include "VXF/gadgets/vxf_gadget_label.h"
#include "VXF/gadgets/vxf_gadget_list.h"
#include "VXF/gadgets/vxf_gadget_scrolltext.h"
#include "VXF/gadgets/vxf_gadget_slider.h"
#include "VXF/gadgets/vxf_gadget_spinner.h"
#include "VXF/gadgets/vxf_gadget_table.h"
#include "VXF/gadgets/vxf_gadget_textentry.h"
#include "VXF/gadgets/vxf_gadget_timer.h"
#include "VXF/gadgets/vxf_gadget_url.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_scale_functions.h"
#include "VXF/vxf_ui.h"
#include "VXF/vxf_layout_table.h"

namespace {

const char kSource[] = "vxf_application";
const Int16 kStartTimerTimeout = 5;
const Int16 kStartEventTimeout = 10;
const UInt16 kDisplayMetricsResource = 1;
const UInt16 kNoVariantAlert = 51;
const Int32 kAnyNativeSize = 9999;
const Int32 kAnyDensity = 100;
const Int16 kDebugBoxSize = 10;
const UInt16 kDebugBoxAlpha = 150;

const LayoutTable* gLayoutTable = nullptr;
// The core resource manager's default layout table, as the base display
// profile selection hands it out.
LayoutTable gScaleTable = {nullptr, 0};

struct ScaleChoice {
  UInt16 code;
  UInt16 xFactor;
  UInt16 yFactor;
};

// Each factor used here needs a row in kScalePairs. scalePair answers that table's first row for a
// factor it cannot find, so a missing row would scale by 128 without any error, and the 128 row
// has to stay first.
const ScaleChoice kScaleChoices[] = {
    {'A', 117, 94}, {'C', 86, 86},  {'D', 86, 64},  {'E', 64, 86},  {'F', 64, 64},  {'G', 64, 43},
    {'H', 43, 64},  {'J', 43, 32},  {'K', 32, 43},  {'Q', 20, 35},  {'r', 20, 35},  {'s', 35, 20},
    {'V', 117, 99}, {'W', 99, 117}, {'X', 59, 45},  {'Y', 45, 59},  {'Z', 43, 26},  {'[', 26, 43},
    {'\\', 86, 52}, {']', 52, 86},
};

struct ScalePair {
  UInt16 factor;
  VXFScaleMul mul;
  VXFScaleDiv div;
};

const ScalePair kScalePairs[] = {
    {128, scaleMul128, scaleDiv128}, {117, scaleMul117, scaleDiv117}, {99, scaleMul99, scaleDiv99},
    {94, scaleMul94, scaleDiv94},    {86, scaleMul86, scaleDiv86},    {64, scaleMul64, scaleDiv64},
    {59, scaleMul59, scaleDiv59},    {52, scaleMul52, scaleDiv52},    {45, scaleMul45, scaleDiv45},
    {43, scaleMul43, scaleDiv43},    {35, scaleMul35, scaleDiv35},    {32, scaleMul32, scaleDiv32},
    {26, scaleMul26, scaleDiv26},    {20, scaleMul20, scaleDiv20},
};

const ScalePair& scalePair(UInt16 factor) {
  for (const ScalePair& pair : kScalePairs) {
    if (pair.factor == factor) return pair;
  }
  return kScalePairs[0];
}

// The answer becomes the navigation flag that handleKey passes to the UI. Key 0 counts as
// navigation, and the last range includes both its ends.
bool isNavigationKey(UInt32 key) {
  return key == 0 || key == 9 || key == 13 || key == 0xC2 || key == 0xC3 || key == 0xA003 ||
         (key >= 0xFF40 && key <= 0xFF45);
}

}  // namespace

const LayoutTable* vxfGetLayoutTable() { return gLayoutTable; }
void vxfSetLayoutTable(const LayoutTable* table) { gLayoutTable = table; }
Int16 vxfLayoutValue(UInt32 index) { return gLayoutTable ? gLayoutTable->at(index) : 0; }
void vxfResetLayoutTable() { gLayoutTable = nullptr; }

CVXFApplication::CVXFApplication() : CVXFObject(nullptr) {
  setKind(vxfKindApplication, this);
  setTimeouts(kStartTimerTimeout, kStartEventTimeout);
  m_tessel = new (std::nothrow) VXTesselBase();
  if (m_tessel) m_tessel->init();
}

CVXFApplication::~CVXFApplication() {
  // Services go first, since graphics was initialised with the display metrics that are deleted
  // next. After an earlier exit the service pointers are already null and nothing is deleted
  // twice.
  releaseServices();
  delete m_displayMetrics;
  m_displayMetrics = nullptr;
  // The content client belongs to the application for its whole life.
  delete m_tessel;
  m_tessel = nullptr;
  m_registry.clear();
}

VXStatus CVXFApplication::fail(Int32 line, VXStatus status) { return reportFailure(kSource, line, status); }

void CVXFApplication::loadStep() {
  if (m_loadScreen) m_loadScreen->step();
}

void CVXFApplication::finishLoadScreen() {
  // There is no null test because tick calls this inside its own. Clearing the pointer is what
  // lets draw, pens and keys through again.
  m_loadScreen->close();
  delete m_loadScreen;
  m_loadScreen = nullptr;
  CVXFForm* top = topForm();
  if (top) top->setKeyboardActive(1);
}

// The base has no built-in profiles, so unless a derived class supplies some, initDisplay fails
// when the profile resource does not load.
Int16 CVXFApplication::getForcedDisplayProfile(const DisplayProfile** out) {
  if (out) *out = nullptr;
  return 0;
}

VXStatus CVXFApplication::initDisplay() {
  // Every start begins with no profiles, so a restart does not add its
  // profiles to the ones of the last start.
  delete m_displayMetrics;
  m_displayMetrics = new (std::nothrow) VXDisplayMetricsBase();
  if (!m_displayMetrics) return fail(__LINE__, vxErrNoMemory);
  if (m_displayMetrics->loadProfiles(kDisplayMetricsResource) == vxErrNone) return vxErrNone;

  const DisplayProfile* table = nullptr;
  const Int16 count = getForcedDisplayProfile(&table);
  Int16 code = 0;
  Int16 index = 0;
  Int16 first = 0;
  Int16 firstAgain = 0;
  if (count <= 0 || !table || vxChooseScreenVariant(count, table, &code, &index, &first, &firstAgain) < 0 ||
      index < 0 || index >= count) {
    vxShowAlert(kNoVariantAlert);
    return vxErrDisplay;
  }
  const DisplayProfile& chosen = table[index];
  VXMetricsProfile profile;
  // The chosen entry becomes the one profile in the list. The wide native and density ranges leave
  // the device's own size open, while equal limits fix the logical size: an entry of 480 by 320
  // gives widths 480 to 480 and heights 320 to 320.
  profile.minNativeWidth = 0;
  profile.maxNativeWidth = kAnyNativeSize;
  profile.minNativeHeight = 0;
  profile.maxNativeHeight = kAnyNativeSize;
  profile.minDensity = 0;
  profile.maxDensity = kAnyDensity;
  profile.minSizeClass = 0;
  profile.maxSizeClass = kAnyDensity;
  profile.id = chosen.code;
  profile.minLogicalWidth = chosen.width;
  profile.maxLogicalWidth = chosen.width;
  profile.minLogicalHeight = chosen.height;
  profile.maxLogicalHeight = chosen.height;
  m_displayMetrics->addProfile(profile);
  return vxErrNone;
}

void CVXFApplication::onFrame() {}

VXStatus CVXFApplication::restart() {
  m_tearingDown = 1;
  // On a failure m_tearingDown and m_restartPending stay set and the error goes back to tick,
  // which then stops the program.
  VXStatus status = exit();
  if (status < 0) return status;
  status = init();
  if (status < 0) return status;
  if (m_loadScreen) {
    m_loadScreen->step();
    if (m_loadScreen->isDone()) {
      m_loadScreen->close();
      delete m_loadScreen;
      m_loadScreen = nullptr;
    }
  }
  m_tearingDown = 0;
  m_restartPending = 0;
  return vxErrNone;
}

Int16 CVXFApplication::preUpdate() { return 0; }

namespace {

// Through the gadget base: the list is a form too, so its object base is
// reached by way of CVXFGadget.
template <typename Gadget>
CVXFObject* gadgetCreator() {
  CVXFGadget* gadget = new (std::nothrow) Gadget();
  return gadget;
}

}  // namespace

VXStatus CVXFApplication::registerClasses() {
  // Every gadget class by its object name, in the order of their record
  // types; the game appends its form classes after them.
  m_registry.add("gdtButton", gadgetCreator<CVXFGadgetButton>);
  m_registry.add("gdtSpinner", gadgetCreator<CVXFGadgetSpinner>);
  m_registry.add("gdtChkBox", gadgetCreator<CVXFGadgetCheckbox>);
  m_registry.add("gdtGrphc", gadgetCreator<CVXFGadgetGraphic>);
  m_registry.add("gdtKybd", gadgetCreator<CVXFGadgetKeyboard>);
  m_registry.add("gdtLbl", gadgetCreator<CVXFGadgetLabel>);
  m_registry.add("gdtLst", gadgetCreator<CVXFGadgetList>);
  m_registry.add("gdtSdrbr", gadgetCreator<CVXFGadgetSliderbar>);
  m_registry.add("gdtASrbr", gadgetCreator<CVXFGadgetAudioSliderbar>);
  m_registry.add("gdtTxtEnt", gadgetCreator<CVXFGadgetTextEntry>);
  m_registry.add("gdtTmr", gadgetCreator<CVXFGadgetTimer>);
  m_registry.add("gdtURL", gadgetCreator<CVXFGadgetURL>);
  m_registry.add("gdtSclTxt", gadgetCreator<CVXFGadgetScrollText>);
  m_registry.add("gdtTable", gadgetCreator<CVXFGadgetTable>);
  m_registry.add("gdtDvdr", gadgetCreator<CVXFGadgetDivider>);
  return vxErrNone;
}

const LayoutTable* CVXFApplication::selectDisplayProfile(UInt16 displayCode) {
  selectScaleFunctions(displayCode);
  const UInt16* values = m_resources ? m_resources->getScaleTable() : nullptr;
  if (!values || !gVXResourceManager) return nullptr;
  const UInt32 count = gVXResourceManager->scaTableCount();
  // The values stay in the resource manager's memory and are not copied, so they are valid no
  // longer than its table.
  gScaleTable.values = reinterpret_cast<const Int16*>(values);
  // Clamped because the cast alone would wrap: 70000 entries become 65535 instead of 4464.
  gScaleTable.count = UInt16(count > 0xFFFF ? 0xFFFF : count);
  return &gScaleTable;
}

VXStatus CVXFApplication::init() {
  // Nine matches the loadStep calls below: one each after the classes, resources, audio, graphics
  // and the opening of the screen, two after the metrics and two after the UI. Adding or removing
  // a step means changing this number.
  if (m_loadScreen) m_loadScreen->m_stepTotal = UInt16(m_loadScreen->m_stepTotal + 9);

  // A restart runs init again: the registry starts afresh rather than
  // growing by a second copy of every class.
  m_registry.clear();
  VXStatus status = registerClasses();
  if (status < 0) return status;
  loadStep();

  if (!m_resources) {
    m_resources = new (std::nothrow) CVXFResourceManager(this);
    if (!m_resources) return fail(161, vxErrNoMemory);
    status = m_resources->init();
    if (status < 0) return status;
  }
  loadStep();

  if (!m_audio) {
    m_audio = new (std::nothrow) CVXFAudioManager(this);
    if (!m_audio) return fail(169, vxErrNoMemory);
    m_audio->init();
  }
  loadStep();

  // Comes after the resources, because the profiles are loaded from one, and before graphics,
  // whose init takes the metrics object made here.
  status = initDisplay();
  if (status < 0) return status;

  if (!m_graphics) {
    m_graphics = new (std::nothrow) CVXFGraphics(this);
    if (!m_graphics) return fail(176, vxErrNoMemory);
    status = m_graphics->init(m_displayMetrics);
    if (status < 0) return status;
  }
  loadStep();

  const LayoutTable* table = selectDisplayProfile(m_graphics->getDisplayCode());
  // Stored before the null test, so after a failure vxfLayoutValue answers 0 instead of reading an
  // earlier table.
  vxfSetLayoutTable(table);
  if (!table) return fail(182, vxErrFailed);

  if (m_loadScreen) {
    m_loadScreen->open();
    loadStep();
  }

  if (!m_metrics) {
    m_metrics = new (std::nothrow) CVXFMetrics(this);
    if (!m_metrics) return fail(192, vxErrNoMemory);
  }
  loadStep();
  loadStep();

  if (!m_ui) {
    m_ui = new (std::nothrow) CVXFUI(this);
    if (!m_ui) return fail(201, vxErrNoMemory);
    status = m_ui->init();
    if (status < 0) return status;
  }
  loadStep();
  loadStep();

  // Set last: until then tick and redraw return at once, so a first start that fails part way runs
  // no frames.
  m_running = 1;
  return vxErrNone;
}

// The UI closes its forms while graphics and resources still exist, and those two go last. Keep
// that order when adding a service that forms use.
void CVXFApplication::releaseServices() {
  if (m_audio) {
    m_audio->shutdown();
    delete m_audio;
    m_audio = nullptr;
    loadStep();
  }
  if (m_ui) {
    m_ui->closeAll();
    delete m_ui;
    m_ui = nullptr;
    loadStep();
  }
  if (m_metrics) {
    delete m_metrics;
    m_metrics = nullptr;
  }
  // Closed but not deleted: the loadStep calls below still use it, and init opens it again during
  // a restart.
  if (m_loadScreen) {
    m_loadScreen->step();
    m_loadScreen->close();
  }
  if (m_graphics) {
    m_graphics->releaseResources();
    delete m_graphics;
    m_graphics = nullptr;
    loadStep();
  }
  if (m_resources) {
    m_resources->unloadAll();
    delete m_resources;
    m_resources = nullptr;
    loadStep();
  }
}

VXStatus CVXFApplication::exit() {
  releaseServices();
  return vxErrNone;
}

VXStatus CVXFApplication::suspend() { return vxErrNotSupported; }

Int16 CVXFApplication::draw() {
  if (m_loadScreen || m_quitRequested || !m_ui || !m_graphics) return 0;
  vxSelectScreenTarget();
  m_graphics->promoteDirty();
  const VXRect screen = {{0, 0}, {m_graphics->getScreenWidth(), m_graphics->getScreenHeight()}};
  if (!m_graphics->isRectDirty(&screen)) return 0;
  m_graphics->beginFrame();
  vxClearScreen();
  m_ui->draw();
  m_graphics->flush();
  if (gVXAppConfig.m_showDebugBox) {
    const VXRect box = {{0, 0}, {kDebugBoxSize, kDebugBoxSize}};
    m_graphics->fillRect(&box, 0, kDebugBoxAlpha, VXRGBColour{255, 255, 0, 0});
  }
  m_graphics->presentDirtyRects();
  // Cleared after drawing, because code such as CVXFMenuQuick::drawButton tests its area with
  // isRectDirty and would skip itself on an empty grid.
  m_graphics->clearDirtyGrid();
  return 0;
}

Int16 CVXFApplication::redraw() {
  if (!m_running || m_loadScreen || m_quitRequested || !m_graphics) return 0;
  // Without this, draw would return early whenever nothing had changed since the last frame,
  // leaving the exposed screen unpainted.
  m_graphics->markAllDirty();
  m_graphics->mustShowNextFrame();
  return draw();
}

VXFEventResult CVXFApplication::handlePen(UInt32 type, Int16 x, Int16 y, UInt32 finger) {
  // While loading, pens are answered as handled but reach no form; handleKey does the same for
  // keys.
  if (m_loadScreen) return vxfHandled;
  if (!m_ui) return vxfNotHandled;
  return VXFEventResult(m_ui->handlePen(type, x, y, finger));
}

VXFEventResult CVXFApplication::handleKey(UInt32 key, UInt32 second, UInt32) {
  if (m_loadScreen) return vxfHandled;
  if (!m_ui) return vxfNotHandled;
  // The flag is taken from the full 32-bit key before the cut to 16 bits: 0x1000D reaches the UI
  // as 0x000D with the flag clear.
  return VXFEventResult(m_ui->handleKey(UInt16(key), UInt16(second), isNavigationKey(key) ? 1 : 0));
}

Int16 CVXFApplication::onActivate(UInt32 active) {
  if (m_restartPending) return vxErrBusy;
  if (m_loadScreen) return vxfHandled;
  if (!m_ui) return vxfNotHandled;
  m_ui->setAllActive(active);
  return vxfNotHandled;
}

Int16 CVXFApplication::postCommand(UInt16 command) {
  // Without a UI the command is dropped, though the answer is still vxfHandled.
  if (m_ui) m_ui->postCommand(command);
  return vxfHandled;
}

Int16 CVXFApplication::signalTopForm() { return m_ui ? m_ui->signalTopForm() : Int16(vxfNotHandled); }

VXFEventResult CVXFApplication::onFirstStart() { return vxfNotHandled; }

Int16 CVXFApplication::onMenuCommand(VXFCommandEvent*) { return vxfNotHandled; }

Int16 CVXFApplication::onFocus(UInt32 focused) {
  if (m_restartPending) return vxfNotHandled;
  CVXFForm* top = topForm();
  if (!top) return vxfNotHandled;
  if (focused)
    top->activate();
  else
    top->deactivate();
  return vxfHandled;
}

Int16 CVXFApplication::reservedHook() { return vxfNotHandled; }

void CVXFApplication::reportError(const char*, Int32, VXStatus) {}

Int16 CVXFApplication::tick() {
  if (!m_running) return 1;
  if (m_tessel) m_tessel->update();
  // This branch returns before the quit test, so a quit requested during loading takes effect once
  // the load screen is finished. The content client above is updated in either case.
  if (m_loadScreen) {
    m_loadScreen->step();
    if (m_loadScreen->isDone()) finishLoadScreen();
    return 1;
  }
  if (m_quitRequested) {
    vxRequestQuit();
    return vxErrDisplay;
  }
  if (m_restartPending && restart() < 0) {
    // Retrying a restart that failed would tear the application down and
    // up again every frame; the program stops instead.
    m_quitRequested = 1;
    vxRequestQuit();
    return vxErrDisplay;
  }
  onFrame();
  if (m_metrics) m_metrics->tick();
  if (m_audio) m_audio->update();
  const Int16 status = preUpdate();
  // Metrics and audio have already run by now, so just the forms miss this frame. Any other
  // positive value goes on like 0.
  if (status == 1 || status < 0) return status;
  if (m_ui) m_ui->updateForms();
  return 1;
}

bool CVXFApplication::isSuspended() const { return m_quitRequested || vxIsShuttingDown(); }

void CVXFApplication::setTimeouts(Int16 timerTimeout, Int16 eventTimeout) {
  vxSetTimerInterval(timerTimeout);
  vxSetEventTimeout(eventTimeout);
}

void CVXFApplication::selectScaleFunctions(UInt16 displayCode) {
  // Starting from 128 keeps an unlisted code from inheriting the previous display's functions.
  // Code 'H' gives 43 for x and 64 for y; 'B' is not in the table and stays at 128 for both. Until
  // this has run the four function pointers are null, so nothing may scale coordinates earlier.
  UInt16 xFactor = 128;
  UInt16 yFactor = 128;
  for (const ScaleChoice& choice : kScaleChoices) {
    if (choice.code == displayCode) {
      xFactor = choice.xFactor;
      yFactor = choice.yFactor;
      break;
    }
  }
  const ScalePair& x = scalePair(xFactor);
  const ScalePair& y = scalePair(yFactor);
  m_scaleXMul = x.mul;
  m_scaleXDiv = x.div;
  m_scaleYMul = y.mul;
  m_scaleYDiv = y.div;
}

CVXFForm* CVXFApplication::topForm() const {
  // onFocus and finishLoadScreen rely on the null answer, since both can run with no form open.
  if (!m_ui || !m_ui->formHandler()) return nullptr;
  return m_ui->formHandler()->topForm();
}

UInt8 CVXFApplication::isPlatformActive() { return gVXAppActive; }

UInt8 CVXFApplication::isScreenCovered() { return vxIsScreenCovered(); }

void CVXFApplication::setScreenCovered(UInt8 covered) { vxSetScreenCovered(covered); }
