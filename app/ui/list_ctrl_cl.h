#pragma once
// The program's styled report list: its own header (CHeaderCtrlCl), one
// alignment per column, an optional check box in the first column (single
// or multiple choice), and up to two picture buttons at the right end of the
// selected row. A button's click reaches the window above the list that has
// a handle, synchronously, as WM_LIST_ROW_BUTTON with the list's control id
// and the button's index (0 or 1); the parent reads the selected row from
// the list.
//
// Rows are drawn by the list itself, one after another, through the drawing
// layer; the row buttons move with the selected row on every redraw and on
// every change that moves it, and hide while it is out of view.

#include <QImage>
#include <QTableWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdi/gdi_types.h"
#include "ui/list_view_types.h"

class CCeButtonST;
class CHeaderCtrlCl;

class CListCtrlCl : public QTableWidget {
 public:
  static constexpr int kFirstButtonId = 50032;
  static constexpr int kSecondButtonId = 50033;

  explicit CListCtrlCl(QWidget* parent = nullptr);
  ~CListCtrlCl() override;

  CHeaderCtrlCl* GetHeaderCtrl() const { return m_header; }

  // Setters: each stores its value for the next redraw.
  void SetHeaderBkColor(int red, int green, int blue);
  void SetHeaderHeight(float factor);
  void SetSelectedRowColor(COLORREF colour) { m_selectedColour = colour; }
  BOOL SetTextColor(COLORREF colour);
  // Doubled in high resolution.
  void SetRowHeight(int pixels);
  int GetRowHeight() const { return m_rowHeight; }
  void SetBkColor(COLORREF colour) { m_backColour = colour; }
  // Adds styles to those set.
  void AddExtendedStyle(DWORD styles) { m_extendedStyle |= styles; }
  // The program's look: the theme colours, rows 19 pixels high, the header
  // 1.1 times its height, grid lines and full-row selection.
  void ApplyDefaultStyle();

  // Columns. The alignment is appended to the header's string whatever the
  // position; deleting a column leaves the string as it is.
  int InsertColumn(int position, const wchar_t* heading, int format = LVCFMT_LEFT, int width = -1,
                   int subItem = -1);
  BOOL DeleteColumn(int position);
  int GetColumnCount() const { return m_columnCount; }

  // Rows. A position outside the list appends.
  int InsertItem(int row, const wchar_t* text);
  BOOL SetItemText(int row, int column, const wchar_t* text);
  std::wstring GetItemText(int row, int column) const;
  int GetItemCount() const { return rowCount(); }
  BOOL DeleteItem(int row);
  BOOL DeleteAllItems();
  void SelectRow(int& row);
  // -1 when no row is selected.
  int GetSelectedRow() const;
  void MoveRow(int& from, int& to);

  // Check column: every call does nothing, answering FALSE, while the
  // column is off or the row has no state.
  BOOL SetCheckState(int row, int16_t state);
  BOOL SetCheck(int row, BOOL checked);
  BOOL GetCheck(int row) const;
  BOOL SetCheckExclusive(int& row, int16_t state);
  // A tap on the row's box in each mode: the row's new state, -1 when the
  // tap is ignored.
  int ClickRadioCheck(int row);
  int ToggleCheck(int row);

  // What the selected row shows of the row buttons.
  enum class RowButtons {
    None,      // neither button
    Standard,  // the buttons made, the second with its own pictures
    Camera,    // the buttons made, the second with the camera's pictures
  };
  using RowButtonRule = std::function<RowButtons(int row)>;

  // The row buttons a list makes: the first stands left of the second.
  enum class RowButtonSet { Both, FirstOnly, SecondOnly };
  // Row buttons, made once each; in high resolution with the large pictures.
  void CreateRowButtons(RowButtonSet made = RowButtonSet::Both);
  void HideRowButtons();
  // Without a rule every row shows the buttons made. With one, each row
  // shows what the rule answers for it, and no row shows a button while
  // the second is not made.
  void SetRowButtonRule(RowButtonRule rule) { m_rowButtonRule = std::move(rule); }
  // Null when that button was not created.
  CCeButtonST* GetRowButton(int index) const { return m_buttons[index]; }

  // The visible rows drawn afresh, as the screen shows them.
  QImage Snapshot();
  // Where a cell's text is drawn, in viewport coordinates: its column less
  // the blank before the text and, in column 0 of a row with a check box,
  // the box; the row's height.
  QRect CellTextBox(int row, int column) const;
  // How the cell places its text: DT_LEFT, DT_CENTER or DT_RIGHT, as its
  // column is aligned, but DT_LEFT for a text wider than the cell.
  UINT CellTextAlignment(int row, int column) const;

  // Public switches, read on every draw and tap. The check states exist
  // only for rows inserted while the check column is on.
  BOOL m_checkColumn = FALSE;
  BOOL m_multipleCheck = FALSE;
  BOOL m_suppressRowButtons = FALSE;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  // A row is chosen whole: bringing it into view never scrolls the list
  // sideways, which would cut the first column's title and cells.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

 private:
  enum class SecondPictures { AsCreated, Standard, Camera };

  void DrawRows(HDC dc, const RECT& client);
  void DrawRow(HDC dc, int row, bool selected);
  // Draws the row's box when it has one.
  void DrawCheckBox(HDC dc, int row);
  RECT CheckBoxRect(int row) const;
  bool HasCheckState(int row) const;
  // A tap at `at` (viewport coordinates) on a check box.
  void TapCheckBox(const QPoint& at);
  int ItemHeight() const;
  // Puts the row buttons on the selected row, or hides them.
  void PlaceRowButtons();
  bool RowWantsButtons(int row);
  void SetSecondPictures(SecondPictures pictures);
  void OnRowButton(int index);

  CHeaderCtrlCl* m_header;
  int m_rowHeight = 0;  // 0: the platform's item height
  COLORREF m_textColour = 0;
  COLORREF m_selectedColour = 200;
  COLORREF m_backColour;
  DWORD m_extendedStyle = 0;
  std::array<CCeButtonST*, 2> m_buttons{};
  SecondPictures m_secondPictures = SecondPictures::AsCreated;
  std::vector<int16_t> m_checkStates;  // one per row, in row order
  RowButtonRule m_rowButtonRule;
  int m_columnCount = 0;
  QImage m_image;  // the rows' off-screen picture
};
