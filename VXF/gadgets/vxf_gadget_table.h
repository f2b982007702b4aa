// A framed grid of rows and columns. The columns come from the record (a
// share of the width, an alignment, text or image); rows are added by code,
// one cell per column holding a text or an image id and a value of the
// caller's. The table draws its cells itself, keeps a highlighted and a
// selected row like a list, shows a scroll bar when the rows do not fit,
// and saves its rows in both state formats.
#pragma once

#include "VXF/gadgets/vxf_gadget.h"

struct VXFTableColumn {
  UInt8 flags;  // bit 0: image column
  UInt16 widthPercent;
  UInt16 width;  // computed by layout
  UInt16 x;      // computed by layout, relative to the table
  UInt32 alignment;
};

struct VXFTableCell {
  UInt16 image;  // 0xFFFF: none
  char* text;    // owned; null: none
  UInt32 userData;
};

struct VXFTableRow {
  VXFTableCell* cells;  // owned, one per column
  VXFTableRow* prev;
  VXFTableRow* next;
};

class CVXFGadgetTable : public CVXFGadget {
 public:
  CVXFGadgetTable();
  explicit CVXFGadgetTable(CVXFObject* parent);
  ~CVXFGadgetTable() override;

  VXStatus serialise(VXDataNode* node) override;
  VXStatus streamState(VXFStateStream* stream) override;
  VXStatus init(const VXFGadgetParams* params) override;
  VXFEventResult handleKey(UInt16 key, UInt8 navFlag) override;
  VXFEventResult handlePen(UInt32 action, Int16 x, Int16 y) override;
  void update() override {}
  void draw(const VXRect& rect, UInt8 alpha) override;
  // The focus shows as the highlight bar.
  void drawFocus(const VXRect&) override {}
  void layout() override;
  void setValue(UInt32) override {}
  UInt32 getValue() override { return 0; }
  void setText(const char*) override {}
  const char* getText() override { return nullptr; }
  CVXFGadget* getGadget() override { return this; }
  VXStatus streamValue(VXFStateStream* stream) override;
  CVXFGadget* clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) override;
  virtual void reservedSlot26() {}
  virtual void setAlphas(UInt8 textAlpha, UInt8 boxAlpha, UInt8 barAlpha);

  // --- rows and cells
  UInt16 addRow();
  void removeAllRows();
  UInt16 rowCount() const { return m_rowCount; }
  void setCellText(UInt16 column, UInt16 row, const char* text, UInt32 userData);
  void setCell(UInt16 column, UInt16 row, UInt16 value, UInt32 userData);
  void replaceCellToken(UInt16 column, UInt16 row, const char* token, const char* value);
  const char* getCellText(UInt16 column, UInt16 row) const;
  UInt16 getCellImage(UInt16 column, UInt16 row) const;
  UInt32 getCellUserData(UInt16 column, UInt16 row) const;
  void selectRow();
  void setSelectedRow(UInt16 row);
  void measureRowHeight();

  UInt16 m_cellMarginX = 0;
  UInt16 m_cellMarginY = 0;
  UInt16 m_contentWidth = 0;
  UInt8 m_tableFlags = 0;
  UInt16 m_visibleRows = 1;
  UInt16 m_requestedHeight = 0xFFFF;
  UInt16 m_rowHeight = 0;
  UInt16 m_scrollBarX = 0;
  UInt16 m_trackTop = 0;
  UInt16 m_trackBottom = 0;
  UInt16 m_scrollBarWidth = 0;
  UInt16 m_trackLength = 0;
  UInt16 m_topItem = 0;
  UInt16 m_highlightRow = 0xFFFF;
  UInt16 m_selectedRow = 0xFFFF;
  UInt16 m_frameColour = 0;
  UInt8 m_frameAlpha = 255;
  UInt16 m_backColour = 0;
  UInt8 m_backAlpha = 255;
  UInt16 m_selectColour = 0;
  UInt16 m_selectAlpha = 255;
  UInt16 m_upImage = 0xFFFF;
  UInt16 m_upPressedImage = 0xFFFF;
  UInt16 m_downImage = 0xFFFF;
  UInt16 m_downPressedImage = 0xFFFF;
  UInt8 m_arrowAlpha = 0;
  UInt16 m_trackColour = 0;
  UInt8 m_trackAlpha = 0;
  UInt16 m_thumbColour = 0;
  UInt8 m_thumbAlpha = 0;
  UInt8 m_upPressed = 0;
  UInt8 m_downPressed = 0;
  UInt16 m_fontId = 0;
  UInt8 m_textAlpha = 255;
  UInt16 m_columnCount = 0;
  VXFTableColumn* m_columnInfo = nullptr;

 private:
  void setup();
  VXFTableRow* rowAt(UInt16 row) const;
  VXFTableCell* cellAt(UInt16 column, UInt16 row) const;
  // A row of empty cells, not yet in the list; null when memory runs out.
  VXFTableRow* newRow() const;
  void appendRow(VXFTableRow* row);
  static void freeRow(VXFTableRow* row, UInt16 columns);
  bool scrollBarShown() const;
  void highlightLastShown();
  void releaseArrows();
  void restorePositions(UInt16 top, UInt16 highlight);

  VXFTableRow* m_firstRow = nullptr;
  VXFTableRow* m_lastRow = nullptr;
  UInt16 m_rowCount = 0;
};

// The creator of table records (type 12, 60 bytes and 3 per column).
UInt32 vxfCreateTableGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding, UInt16 focusColour,
                            UInt8 focusAlpha);

// The fields of the record after its header, for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfTableRecordLayout;
