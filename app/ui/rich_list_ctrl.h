#pragma once
// A report list whose cells are edited in place and coloured one by one,
// and whose chosen columns draw an image before their text.
//
// With the edit-labels style, a tap on the focused row's cell lays an
// editor over the cell, chosen by the row and the column: in a choice row
// every column that is not read-only gets the choice list (the parent
// fills the choices on WM_RICHLIST_GETCHOICES); in any other row a date
// column gets the date picker, read-only or not, and any other column that
// is not read-only gets the text box. The text box and the choice list end
// with a label-edit notification to the list, which writes the text into
// the cell and tells the parent with WM_RICHLIST_ENDEDIT.
//
// Messages to the parent are synchronous calls: WM_RICHLIST_GETCHOICES
// (wParam the row, lParam a std::vector<std::wstring>* to fill),
// WM_RICHLIST_ENDEDIT (wParam the list's control id, lParam a const
// NMLVDISPINFO* naming row, column and text) and WM_RICHLIST_KEYMOVE
// (wParam the row selected after a key, lParam 0).
//
// The list keeps a record per row: a copy of each cell's text and its text
// and background colours.

#include <QTableWidget>
#include <string>
#include <vector>

#include "gdi/gdi_types.h"
#include "ui/list_view_types.h"
#include "win/window_messages_qt.h"

class CImageList;
class CSortHeaderCtrl;

// A cell colour of this value takes the list's default.
constexpr COLORREF kDefaultCellColour = COLORREF(-1);

class CRichListCtrl : public QTableWidget, public CWindowMessages {
 public:
  explicit CRichListCtrl(QWidget* parent = nullptr);
  // Destroys the shared text box and choice list with their windows.
  ~CRichListCtrl() override;

  CSortHeaderCtrl* GetHeaderCtrl() const { return m_header; }
  void ModifyStyle(DWORD remove, DWORD add) { m_style = (m_style & ~remove) | add; }
  // LVS_EX_GRIDLINES draws the grid; the others are kept.
  void SetExtendedStyle(DWORD styles);
  // The parent's small-image list, which it keeps alive; null for none.
  void SetImageList(const CImageList* images);

  int InsertColumn(int position, const wchar_t* heading, int format = LVCFMT_LEFT, int width = -1);
  // A position outside the list appends; the row's image is drawn in the
  // image columns.
  int InsertItem(int row, const wchar_t* text, int image = -1);
  BOOL SetItemImage(int row, int column, int image);
  int GetItemImage(int row, int column) const;
  // Ignored once, answering TRUE, after a header click.
  BOOL SetItemText(int row, int column, const wchar_t* text);
  std::wstring GetItemText(int row, int column) const;
  int GetItemCount() const { return rowCount(); }
  BOOL DeleteItem(int row);
  BOOL DeleteAllItems();
  // -1 when no row is selected.
  int GetSelectedRow() const;

  void SetImageColumns(const std::vector<int>& columns) { m_imageColumns = columns; }
  void SetTextColumns(const std::vector<int>& columns) { m_textColumns = columns; }
  // kDefaultCellColour takes the list's default; nothing happens for a cell
  // outside the list.
  void SetCellColors(int row, int column, COLORREF text, COLORREF back);
  // FALSE for a cell without a record.
  BOOL GetCellColors(int row, int column, COLORREF* text, COLORREF* back) const;
  // One cell, or the whole row for column -1.
  void InvalidateCell(int row, int column);

  // The cell editors write through SetItemText after clearing this.
  void ClearSkipNextText() { m_skipNextText = FALSE; }
  BOOL GetRowDeselect() const { return m_rowDeselect; }

  // The visible rows drawn afresh, as the screen shows them.
  QImage Snapshot();

  // Filled by the owner: they choose the cell editor.
  std::vector<int> m_choiceRows;
  std::vector<int> m_readOnlyColumns;
  std::vector<int> m_dateColumns;
  // Columns whose divider the user cannot drag or double-tap.
  std::vector<int> m_fixedWidthColumns;
  // The characters the text box takes; empty for any.
  std::wstring m_validChars;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct CellRecord {
    std::wstring text;
    COLORREF textColour;
    COLORREF backColour;
  };
  using RowRecord = std::vector<CellRecord>;

  void AddRecords(int first, int last);
  const CellRecord* Record(int row, int column) const;

  void DrawRows(HDC dc, const RECT& client);
  void DrawCell(HDC dc, int row, int column, bool selected);
  RECT CellRect(int row, int column) const;
  UINT ColumnAlignment(int column) const;

  void EditCell(int row, int column);
  void OpenChoiceList(int row, int column);
  // The cell's rectangle in the viewport, after scrolling its column into
  // view.
  QRect EditorRect(int row, int column);
  void DeselectAfterEditor();
  void OnEndLabelEdit(const NMLVDISPINFO& info);
  void OnHeaderClick();
  bool IsFixedWidthColumn(int column) const;

  CSortHeaderCtrl* m_header;
  DWORD m_style = 0;
  DWORD m_extendedStyle = 0;
  const CImageList* m_images = nullptr;
  std::vector<int> m_imageColumns;
  std::vector<int> m_textColumns;
  std::vector<int> m_formats;  // LVCFMT_... per column
  std::vector<RowRecord> m_records;
  BOOL m_rowDeselect = FALSE;
  BOOL m_skipNextText = FALSE;
  int m_columnCount = 0;  // as the header had it at the last row insert or click
  COLORREF m_defaultText;
  COLORREF m_defaultBack;
  COLORREF m_highlight;
  COLORREF m_highlightText;
  QImage m_image;  // the rows' off-screen picture
};
