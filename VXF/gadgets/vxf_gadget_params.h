// The records shared by every gadget: the placement of one axis, the
// creation parameters a gadget is initialised from (decoded from a form
// resource's gadget record or filled by hand), and the event records a
// gadget sends to its form.
#pragma once

#include "KOR/vx_types.h"

class CVXFGadget;
class VXByteReader;
class VXByteWriter;
struct LayoutTable;
struct VXFRecordLayout;

// Where one axis of a gadget sits. Not anchored: position is the coordinate
// itself. Anchored: layout sets position to the reference point of the
// gadget anchorId (mode 0 near edge, 1 centre, 2 right edge, 4 bottom edge)
// plus offset.
struct VXFAnchor {
  Int16 position = 0;
  UInt8 anchored = 0;
  UInt16 anchorId = 0xFFFF;
  UInt8 mode = 0;
  Int16 offset = 0;
};

// A cleared anchor: position 0, not anchored, following nothing.
inline VXFAnchor vxfClearedAnchor() { return VXFAnchor{0, 0, 0xFFFF, 0, 0}; }

// The type codes of gadget records; also the kind of the events they post.
typedef UInt32 VXFGadgetType;
enum : VXFGadgetType {
  vxfGadgetButton = 1,
  vxfGadgetSliderbar = 2,
  vxfGadgetLabel = 3,
  vxfGadgetCheckbox = 4,
  vxfGadgetTextEntry = 5,
  vxfGadgetKeyboard = 6,
  vxfGadgetGraphic = 7,
  vxfGadgetURL = 8,
  vxfGadgetList = 9,
  vxfGadgetTimer = 10,
  vxfGadgetScrollText = 11,
  vxfGadgetTable = 12,
  vxfGadgetSpinner = 13,
  vxfGadgetHandler = 14,
  vxfGadgetDivider = 15,
  vxfGadgetAudioSliderbar = 16,
};

// Bytes of the header every gadget record starts with.
enum : UInt32 { vxfGadgetHeaderSize = 22 };

// The fields each class takes from its record, after the common part.
struct VXFButtonFields {
  char* text;  // copied by the button; null: none
  UInt16 normalImages[3];
  UInt16 pressedImages[3];
  UInt16 focusedImages[3];
  UInt8 normalAlpha;
  UInt8 pressedAlpha;
  UInt8 focusedAlpha;
  UInt16 fontId;
  UInt16 minWidth;   // 0xFFFF: none
  UInt16 minHeight;  // 0xFFFF: none
};

struct VXFLabelFields {
  char* text;  // copied by the label; null: none
  UInt16 width;   // 0xFFFF: the room in the handler
  UInt16 height;  // 0xFFFF: follow the text
  UInt16 fontId;
};

struct VXFGraphicFields {
  UInt16 imageId;  // 0xFFFF: none
  UInt8 alpha;
  UInt16 width;   // 0xFFFF: the image's
  UInt16 height;  // 0xFFFF: the image's
};

struct VXFDividerFields {
  UInt16 leftImage;
  UInt16 middleImage;
  UInt16 rightImage;
  UInt8 alpha;
};

struct VXFHandlerFields {
  UInt16 frameImages[8];  // top-left, top, top-right, right, bottom-right, bottom, bottom-left, left
  UInt8 frameAlpha;
  UInt16 titleFont;
  UInt16 titleAlpha;
  UInt16 titleStringId;
  UInt8 fillAlpha;
  UInt16 fillColour;  // RGB565
  UInt16 width;
  UInt16 height;  // 0xFFFF: fit the children
  UInt16 childCount;
};

struct VXFTextEntryFields {
  char* text;  // copied through the entry's filter; null: none
  UInt16 capacity;
  UInt16 width;
  UInt16 normalImages[3];
  UInt16 focusedImages[3];
  UInt8 normalAlpha;
  UInt8 focusedAlpha;
  UInt16 fontId;
  UInt16 cursorImage;  // 0xFFFF: no cursor
  UInt8 flags;
};

// One key of an on-screen keyboard: its top-left cell, the codes it types
// and one image (0xFFFF: none) and alpha per state.
struct VXFKeyboardKey {
  UInt8 column;
  UInt8 row;
  UInt8 code;
  UInt8 shiftedCode;
  UInt16 images[3];  // normal, focused, pressed
  UInt8 alphas[3];
};

struct VXFKeyboardFields {
  UInt8 columns;
  UInt8 rows;
  UInt16 cellWidth;
  UInt16 cellHeight;
  UInt16 fontId;
  UInt8 keyCount;
  VXFKeyboardKey* keys;  // new[]; the keyboard takes it over
};

struct VXFCheckboxFields {
  char* text;  // copied by the checkbox; null: none
  UInt16 groupId;  // 0xFFFF: independent
  UInt16 images[4];
  UInt8 alpha;
  UInt8 origAlpha;
  UInt16 width;   // 0xFFFF: automatic
  UInt16 height;  // 0xFFFF: automatic
  UInt16 gap;
  UInt16 fontId;
  UInt8 flags;
};

struct VXFURLFields {
  UInt16 width;  // 0xFFFF: the room in the handler
  UInt16 fontId;
  UInt16 colourNormal;    // RGB565
  UInt16 colourSelected;  // RGB565
  UInt16 colourPressed;   // RGB565
  char* displayText;  // each copied by the gadget; null: none
  char* url;
  char* noWebText;
};

struct VXFTimerFields {
  UInt16 width;   // 0xFFFF: automatic
  UInt16 height;  // 0xFFFF: automatic
  UInt16 fontId;
  UInt32 duration;  // whole seconds
  UInt8 direction;
  char* token;         // null: the default token
  char* templateText;  // null: the default template
};

struct VXFListFields {
  UInt8 flags;  // 2: a scroll bar with arrow images
  UInt16 width;
  UInt16 height;
  UInt16 frameColour;  // RGB565, like every colour below
  UInt8 frameAlpha;
  UInt16 backColour;
  UInt8 backAlpha;
  UInt16 selectColour;
  UInt16 selectAlpha;
  UInt16 minRowHeight;  // 0xFFFF: none
  UInt16 upImage;
  UInt16 upPressedImage;
  UInt16 downImage;
  UInt16 downPressedImage;
  UInt8 arrowAlpha;
  UInt16 trackColour;
  UInt8 trackAlpha;
  UInt16 thumbColour;
  UInt8 thumbAlpha;
};

struct VXFScrollTextFields {
  char* text;  // copied by the scroll text; null: none
  UInt16 width;   // 0xFFFF: the room in the handler
  UInt16 height;  // 0xFFFF: the room below the gadget
  UInt16 fontId;
  UInt16 frameColour;
  UInt8 frameAlpha;
  UInt16 backColour;
  UInt8 backAlpha;
  UInt16 upImage;  // 0xFFFF: no scroll bar
  UInt16 upPressedImage;
  UInt16 downImage;
  UInt16 downPressedImage;
  UInt8 arrowAlpha;
  UInt16 trackColour;
  UInt8 trackAlpha;
  UInt16 thumbColour;
  UInt8 thumbAlpha;
};

// One column of a table record as the creator decodes it.
struct VXFTableColumnParams {
  UInt16 widthPercent;
  UInt16 alignment;
  UInt8 flags;  // bit 0: image column
};

struct VXFTableFields {
  UInt16 width;
  UInt16 height;  // 0xFFFF: follow the rows
  UInt16 frameColour;
  UInt8 frameAlpha;
  UInt16 backColour;
  UInt8 backAlpha;
  UInt16 selectColour;
  UInt16 selectAlpha;
  UInt16 upImage;
  UInt16 upPressedImage;
  UInt16 downImage;
  UInt16 downPressedImage;
  UInt8 arrowAlpha;
  UInt16 trackColour;
  UInt8 trackAlpha;
  UInt16 thumbColour;
  UInt8 thumbAlpha;
  UInt8 flags;  // 2: may show a scroll bar
  UInt8 columnCount;
  UInt8 visibleRows;
  UInt16 fontId;
  const VXFTableColumnParams* columns;  // columnCount of them
};

struct VXFSliderFields {
  UInt16 trackImage;
  UInt16 focusTrackImage;  // 0xFFFF: none
  UInt16 knobImage;
  UInt8 trackAlpha;
  UInt8 focusTrackAlpha;
  UInt8 step;
};

struct VXFAudioSliderFields {
  UInt16 normalImages[4];  // muted icon, on icon, track tile, track end cap
  UInt16 pressedImages[4];
  UInt16 focusedImages[4];
  UInt16 knobImage;
  UInt8 normalAlpha;
  UInt8 pressedAlpha;
  UInt8 focusedAlpha;
  UInt16 contentWidth;
  UInt8 step;
};

struct VXFSpinnerFields {
  char* text;  // copied by the spinner; null: none
  UInt16 normalImages[3];
  UInt16 pressedImages[3];
  UInt16 focusedImages[3];
  UInt8 normalAlpha;
  UInt8 pressedAlpha;
  UInt8 focusedAlpha;
  UInt16 fontId;
  UInt16 minWidth;  // 0xFFFF: none
  UInt8 maxValue;
};

struct VXFGadgetParams {
  UInt16 id;
  UInt32 type;
  VXFAnchor hAnchor;
  VXFAnchor vAnchor;
  UInt32 alignment;
  UInt16 padding;
  UInt16 focusColour;  // RGB565
  UInt8 focusAlpha;
  UInt16 links[4];  // up, right, down, left
  union {
    VXFButtonFields button;
    VXFLabelFields label;
    VXFGraphicFields graphic;
    VXFDividerFields divider;
    VXFHandlerFields handler;
    VXFTextEntryFields textEntry;
    VXFKeyboardFields keyboard;
    VXFCheckboxFields checkbox;
    VXFURLFields url;
    VXFTimerFields timer;
    VXFListFields list;
    VXFScrollTextFields scrollText;
    VXFTableFields table;
    VXFSliderFields slider;
    VXFAudioSliderFields audioSlider;
    VXFSpinnerFields spinner;
  } typeFields;
};

// Parameters with cleared anchors, no links and every type field zero.
VXFGadgetParams vxfMakeGadgetParams(UInt16 padding, UInt16 focusColour, UInt8 focusAlpha);

// The extents that the percentages of a record refer to, and the layout
// table that its table entries index (null reads 0).
struct VXFRecordScale {
  Int16 width;
  Int16 height;
  const LayoutTable* table;
};

// The bits of a header axis's flags byte.
enum : UInt8 {
  vxfAxisAnchored = 0x80,
  vxfAxisUnitMask = 0x60,
  vxfAxisPercent = 0x40,       // the value is a percentage of the handler's extent
  vxfAxisEntryPercent = 0x20,  // the value indexes a layout entry taken as a percentage
  vxfAxisModeMask = 0x07,      // the anchor mode of an anchored axis
  vxfSizePercent = 0x10,       // a size field of the axis is a percentage
  vxfSizeEntryPercent = 0x08,  // ... an entry taken as a percentage (0x11 for wide widths)
};

// The special values of an axis that is not anchored and counts in entries.
enum : UInt16 { vxfAxisCentre = 0xFFF1, vxfAxisFarX = 0xFFF2, vxfAxisFarY = 0xFFF4 };

// The 22-byte header as stored, before its values are resolved.
struct VXFGadgetRecordHeader {
  UInt16 id = 0xFFFF;
  UInt8 type = 0;
  UInt8 hFlags = 0;
  UInt16 hAnchorId = 0xFFFF;
  UInt16 hValue = 0;
  UInt8 vFlags = 0;
  UInt16 vAnchorId = 0xFFFF;
  UInt16 vValue = 0;
  UInt8 alignment = 0;
  UInt16 links[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};  // up, right, down, left
};

// The stored header at the reader's position; false when fewer than 22
// bytes remain.
bool vxfReadGadgetRecordHeader(VXByteReader& reader, VXFGadgetRecordHeader* header);
void vxfWriteGadgetRecordHeader(VXByteWriter& writer, const VXFGadgetRecordHeader& header);

// The fields of a record type after its header (beside each type's creator);
// null for codes outside 1..16.
const VXFRecordLayout* vxfGadgetRecordLayout(UInt32 type);

// Decodes the 22-byte header at the reader's position into params (id,
// type, anchors, alignment, links); only the anchor fields the flags call
// for are written. False, with params untouched, when fewer than 22 bytes
// remain.
bool vxfReadGadgetHeader(VXByteReader& reader, const VXFRecordScale& scale, VXFGadgetParams* params);

// A size field of a record: 0xFFFF (automatic) unchanged, else converted by
// the flags byte of its axis. wideUnits selects the rule of the label's and
// button's widths (flags & 0x1F: 0x10 percent, 0x11 table percent); the
// others use flags & 0x18 (0x10 percent, 0x08 table percent).
UInt16 vxfResolveGadgetSize(UInt16 value, UInt8 flags, Int16 extent, const LayoutTable* table,
                            bool wideUnits);

// The entry of the table at index, 0 without a table or past its end.
Int16 vxfLayoutValue(const LayoutTable* table, UInt32 index);

// The record's fixed length by type code; 0 for the variable-length types
// (6, 12 and 14) and for codes outside 1..16.
UInt16 vxfGadgetRecordLength(UInt32 type);

// Posted by a gadget to its form's onControl; each kind fills its own fields.
struct VXFGadgetEvent {
  UInt16 id = 0xFFFF;
  UInt32 kind = 0;
  UInt8 audioValue = 0;
  UInt8 audioOn = 0;
  UInt8 sliderValue = 0;
  UInt16 groupId = 0xFFFF;
  UInt8 checked = 0;
  UInt16 listIndex = 0;
  UInt16 listItemId = 0xFFFF;
  CVXFGadget* listItem = nullptr;
  UInt16 tableRow = 0;
  UInt8 spinnerValue = 0;
};

// The form event types that the gadget handler raises.
enum : UInt32 { vxfFormEventGadgetFocus = 9, vxfFormEventScrollRest = 11 };

// Raised when a gadget takes the focus (type 9), and with type 11 alone when
// a handler's kinetic scrolling comes to rest. It reads as a form event.
struct VXFFocusEvent {
  UInt32 type;
  UInt16 gadgetId;
};
