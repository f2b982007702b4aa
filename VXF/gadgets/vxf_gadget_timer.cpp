/*
 * Runs a timer that moves m_currentTime towards m_targetTime, both in hundredths of a second, and
 * shows the whole seconds inside a text. setValue sets the two times and starts the timer, update
 * steps it by the frame delta, and rebuildText puts the number in place of the token in a fresh
 * copy of the template. The template and the token are buffers of their own, apart from the shown
 * text, so setText here changes the template. On reaching the target the timer posts one event and
 * stops, but only once its form is active.
 */
#include "VXF/gadgets/vxf_gadget_timer.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_data_node.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_form.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_state_stream.h"
#include "VXF/vxf_system.h"
#include "VXF/vxf_record_layout.h"

namespace {

const char kSourceName[] = "vxf_gadget_timer";
const char kDefaultToken[] = "#TIMER#";

// Returns null for a null text and also when memory runs out; the caller owns the copy.
char* copyOf(const char* text) {
  if (!text) return nullptr;
  const size_t n = std::strlen(text);
  char* copy = new (std::nothrow) char[n + 1];
  if (copy) std::memcpy(copy, text, n + 1);
  return copy;
}

bool isReading(const VXFStateStream* stream) {
  return stream->m_mode == vxfStreamReadMemory || stream->m_mode == vxfStreamReadDatabase;
}

}  // namespace

CVXFGadgetTimer::CVXFGadgetTimer() { setup(); }

CVXFGadgetTimer::CVXFGadgetTimer(CVXFObject* parent) : CVXFGadgetLabel(parent) { setup(); }

void CVXFGadgetTimer::setup() {
  setKind(vxfKindGadget, this);
  setName("gdtTmr");
  // Template and token start out equal, so a timer given neither shows just the number.
  m_templateBuffer = copyOf(kDefaultToken);
  m_tokenBuffer = copyOf(kDefaultToken);
}

CVXFGadgetTimer::~CVXFGadgetTimer() {
  delete[] m_templateBuffer;
  m_templateBuffer = nullptr;
  delete[] m_tokenBuffer;
  m_tokenBuffer = nullptr;
}

VXStatus CVXFGadgetTimer::init(const VXFGadgetParams* params) {
  const VXStatus status = CVXFGadget::init(params);
  if (status < 0) return status;
  CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  if (!app) return vxErrNoContext;
  if (!app->m_metrics) {
    app->reportError(kSourceName, 73, vxErrNoContext);
    return vxErrNoContext;
  }
  m_metrics = app->m_metrics;
  UInt32 duration = 0;
  if (params) {
    m_id = params->id;
    m_hAnchor = params->hAnchor;
    m_vAnchor = params->vAnchor;
    m_alignment = params->alignment;
    const VXFTimerFields& f = params->typeFields.timer;
    m_requestedWidth = f.width;
    m_requestedHeight = f.height;
    m_fontId = f.fontId;
    // A missing string keeps the default set up by the constructor.
    if (f.templateText) setText(f.templateText);
    if (f.token) setToken(f.token);
    duration = f.duration;
  }
  // The record gives seconds: 30 becomes 3000 hundredths. Without params the duration is 0 and the
  // timer does not run.
  setValue(duration * 100);
  if (m_templateBuffer && m_tokenBuffer) rebuildText();
  layout();
  return vxErrNone;
}

// Counting up runs from 0 to the value, counting down from the value to 0. A value of 0 leaves the
// timer stopped, so it posts no event. The shown text is not rebuilt here but by the next running
// update.
void CVXFGadgetTimer::setValue(UInt32 hundredths) {
  if (m_flags & vxfTimerCountUp) {
    m_currentTime = 0;
    m_targetTime = Int32(hundredths);
  } else {
    m_currentTime = Int32(hundredths);
    m_targetTime = 0;
  }
  m_running = hundredths != 0 ? 1 : 0;
  layout();
}

void CVXFGadgetTimer::setText(const char* text) {
  // Copied before the old template is freed, so the argument may point into that template. A null
  // result makes init and update skip rebuildText.
  char* copy = copyOf(text);
  delete[] m_templateBuffer;
  m_templateBuffer = copy;
}

void CVXFGadgetTimer::setToken(const char* token) {
  char* copy = copyOf(token);
  delete[] m_tokenBuffer;
  m_tokenBuffer = copy;
}

// Changes the template itself, so the replacement lasts through later rebuilds, unlike the number
// that rebuildText puts into the shown text.
void CVXFGadgetTimer::replaceTemplateToken(const char* token, const char* value) {
  invalidate();
  if (!m_templateBuffer || !value || !token) return;
  const size_t length = std::strlen(m_templateBuffer);
  const size_t size = length + std::strlen(value) + 1;
  char* replaced = new (std::nothrow) char[size];
  if (!replaced) return;
  std::memcpy(replaced, m_templateBuffer, length + 1);
  strReplaceFirst(replaced, UInt32(size), token, value);
  delete[] m_templateBuffer;
  m_templateBuffer = replaced;
}

void CVXFGadgetTimer::rebuildText() {
  invalidate();
  char number[16];
  // The division drops the fraction: 299 shows 2, and a countdown shows 0 throughout its last
  // second. A 32-bit time divided by 100 has at most 8 digits and a sign, which fits in 16 bytes.
  std::snprintf(number, sizeof number, "%ld", static_cast<long>(m_currentTime / 100));
  // The base's setText is named because the timer's own would replace the template. Each rebuild
  // starts from the template, since the text shown before no longer holds the token.
  CVXFGadget::setText(m_templateBuffer);
  CVXFGadget::replaceTextToken(m_tokenBuffer, number);
  CVXFGadgetHandler* handler = static_cast<CVXFGadgetHandler*>(findAncestor(vxfKindGadgetHandler));
  if (handler) {
    handler->layout();
  } else {
    layout();
  }
}

void CVXFGadgetTimer::update() {
  if (!m_running) return;
  // Tested before the step, so the final number is set one update before the event. While the form
  // is not active m_running stays set, and the test repeats on each update.
  if (m_currentTime == m_targetTime) {
    // Only a form that can be seen and used hears the timer; under a menu
    // it waits.
    CVXFForm* form = m_parentHandler ? static_cast<CVXFForm*>(m_parentHandler->findAncestor(vxfKindForm)) : nullptr;
    // A null m_parentHandler ends here too, as form is then null, so the post below has a handler
    // to go to.
    if (!form || !form->isActive()) return;
    // Cleared before the event goes out, so that a setValue made in answer to it can start the
    // timer again.
    m_running = 0;
    VXFGadgetEvent event;
    event.id = m_id;
    event.kind = vxfGadgetTimer;
    m_parentHandler->postGadgetEvent(event);
    return;
  }
  const Int32 d = m_metrics ? Int32(m_metrics->m_frameDelta) : 0;
  if (m_flags & vxfTimerCountUp) {
    const Int32 n = m_currentTime + d;
    // Held at the target because the test above looks for equality and a step past it would be
    // missed. At 498 of 500 a delta of 5 gives 503, which becomes 500; counting down, 2 less 3
    // becomes 0.
    m_currentTime = m_targetTime <= n ? m_targetTime : n;
  } else {
    const Int32 n = m_currentTime - d;
    m_currentTime = m_targetTime >= n ? m_targetTime : n;
  }
  if (m_templateBuffer && m_tokenBuffer) rebuildText();
}

VXStatus CVXFGadgetTimer::serialise(VXDataNode* node) {
  const VXStatus status = CVXFGadget::serialise(node);
  if (status < 0) return status;
  node->exchangeU8("m_flags", &m_flags, 0, 0);
  node->exchangeI32("m_currentTime", &m_currentTime, 0, 0);
  node->exchangeI32("m_targetTime", &m_targetTime, 0, 0);
  node->exchangeBool("m_running", &m_running, 1, 0);
  node->exchangeCString("m_templateBuffer", &m_templateBuffer, nullptr, 0);
  node->exchangeCString("m_tokenBuffer", &m_tokenBuffer, nullptr, 0);
  // The built text is stored as well, because a stopped timer does not rebuild it in update.
  node->exchangeCString("m_pText", &m_pText, nullptr, 0);
  return vxErrNone;
}

// Reads and writes share this one order of fields, so a change to it breaks saved states. The
// signed times pass through unsigned temporaries to suit fieldU32.
VXStatus CVXFGadgetTimer::streamTimerFields(VXFStateStream* stream) {
  UInt32 current = UInt32(m_currentTime);
  UInt32 target = UInt32(m_targetTime);
  VXStatus status = stream->fieldU32(&current, 1, 1);
  if (status < 0) return status;
  m_currentTime = Int32(current);
  status = stream->fieldU32(&target, 1, 1);
  if (status < 0) return status;
  m_targetTime = Int32(target);
  status = stream->fieldU8(&m_running, 1, 1);
  if (status < 0) return status;
  char* text = nullptr;
  status = vxfStreamGadgetText(stream, m_templateBuffer, &text);
  if (status < 0) return status;
  if (isReading(stream) && text) setText(text);
  delete[] text;
  // Cleared so that the last delete cannot free the first string again if no token comes back.
  text = nullptr;
  status = vxfStreamGadgetText(stream, m_tokenBuffer, &text);
  if (status < 0) return status;
  if (isReading(stream) && text) setToken(text);
  delete[] text;
  return vxErrNone;
}

VXStatus CVXFGadgetTimer::streamValue(VXFStateStream* stream) {
  if (!stream) return vxErrNone;
  return streamTimerFields(stream);
}

VXStatus CVXFGadgetTimer::streamState(VXFStateStream* stream) {
  if (!stream) return vxErrNone;
  const VXStatus status = streamTimerFields(stream);
  if (status < 0) return status;
  const VXStatus base = CVXFGadget::streamState(stream);
  return base < 0 ? base : VXStatus(vxErrNone);
}

CVXFGadget* CVXFGadgetTimer::clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) {
  CVXFGadgetTimer* copy = target ? static_cast<CVXFGadgetTimer*>(target) : new (std::nothrow) CVXFGadgetTimer();
  if (!copy) return nullptr;
  copyBaseFields(copy);
  copy->m_requestedWidth = m_requestedWidth;
  copy->m_requestedHeight = m_requestedHeight;
  copy->m_textHeight = m_textHeight;
  copy->m_fontId = m_fontId;
  copy->m_textAlpha = m_textAlpha;
  copy->m_metrics = m_metrics;
  copy->m_running = m_running;
  copy->m_flags = m_flags;
  copy->m_currentTime = m_currentTime;
  copy->m_targetTime = m_targetTime;
  // Gives the copy buffers of its own and frees those it had, whether the constructor's defaults
  // or a target's.
  copy->setText(m_templateBuffer);
  copy->setToken(m_tokenBuffer);
  cloneBase(newParent, idOffset, copy);
  return copy;
}

UInt32 vxfCreateTimerGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                            UInt16 focusColour, UInt8 focusAlpha) {
  const UInt32 length = vxfGadgetRecordLength(vxfGadgetTimer);
  if (!record.has(length)) return 0;
  VXFGadgetParams params = vxfMakeGadgetParams(padding, focusColour, focusAlpha);
  if (!handler->readGadgetHeader(record, &params)) return 0;
  const VXFRecordScale scale = handler->recordScale();
  VXFTimerFields& f = params.typeFields.timer;
  const UInt16 width = record.u16();
  const UInt16 height = record.u16();
  // 0xFFFF means no size was given and must pass unscaled, or init could no longer tell it from a
  // real size.
  f.width = width == 0xFFFF ? width : UInt16(vxfLayoutValue(scale.table, width));
  f.height = height == 0xFFFF ? height : UInt16(vxfLayoutValue(scale.table, height));
  f.fontId = record.u16();
  f.duration = record.u32();
  f.direction = record.u8();
  const UInt16 tokenId = record.u16();
  const UInt16 templateId = record.u16();
  if (!record.ok()) return 0;
  f.token = tokenId == 0xFFFF ? nullptr : vxfLoadGadgetString(handler->m_resources, tokenId);
  f.templateText = templateId == 0xFFFF ? nullptr : vxfLoadGadgetString(handler->m_resources, templateId);
  CVXFGadgetTimer* timer = new (std::nothrow) CVXFGadgetTimer(handler);
  if (timer) handler->addGadget(&params, timer);
  // init copies both strings, so the loaded ones are released here; deleting a null one does
  // nothing.
  delete[] f.token;
  delete[] f.templateText;
  return length;
}

// The stored fields after the record header, in the order the creator reads
// them.
namespace {
// Must match the creator's reads, which take 15 bytes: six of 16 bits less one for the 32-bit
// duration, that is 5 × 2 + 4 + 1.
const VXFRecordField kTimerFields[] = {
    {"width", vxfFieldEntry, 1, 0xFFFF, 0},
    {"height", vxfFieldEntry, 1, 0xFFFF, 0},
    {"font", vxfFieldU16, 1, 0xFFFF, 0},
    {"duration", vxfFieldU32, 1, 0, 0},
    {"direction", vxfFieldU8, 1, 0, 0},
    {"token", vxfFieldU16, 1, 0xFFFF, 0},
    {"template", vxfFieldU16, 1, 0xFFFF, 0},
};
}  // namespace

const VXFRecordLayout vxfTimerRecordLayout = vxfRecordLayout("timer", vxfGadgetTimer, kTimerFields);
