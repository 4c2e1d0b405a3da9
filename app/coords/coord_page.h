#pragma once
// What the pages of the coordinate-system dialog share: they sit in its tab
// sheet and work on the dialog's transformation through the host; rows of
// a label and a box; the soft input panel up for a tap into a box that
// takes typed numbers and down for a tap anywhere else on the page; and,
// for the pages taller than a small screen's tab sheet, a vertical scroll
// bar (a line is 1 step, a page 5, within the page's range).

#include <QSet>

#include "ui/dialog.h"

class ISpatialRefHost;
class QLabel;
class QLineEdit;
class QScrollBar;

class CCoordPage : public CDialog {
 public:
  // Rows of fields in dialog units: the label's left edge and width, then
  // the box's; every row is kRowHeight high and kRowStep below the last.
  static constexpr int kRowHeight = 12;
  static constexpr int kRowStep = 15;
  static constexpr int kLabelLeft = 6, kLabelWidth = 50, kBoxLeft = 58, kBoxWidth = 84;
  // Right of the boxes, where the scroll bar goes.
  static constexpr int kPageWidth = 146;

  CCoordPage(UINT templateId, ISpatialRefHost& host, QWidget* parent);

  // Null on a page that does not scroll.
  QScrollBar* GetScrollBar() const { return m_scrollBar; }

 protected:
  static int RowTop(int firstTop, int row) { return firstTop + row * kRowStep; }
  QLabel* AddRowLabel(const wchar_t* text, int top);
  // A read-only box shows a value the user cannot change.
  QLineEdit* AddRowBox(int id, int top, bool readOnly);

  // The boxes that raise the panel when tapped; after the controls are made.
  void WatchTaps(const QSet<QWidget*>& typingBoxes);
  void MakeScrollable();
  // After a change of which controls show.
  void UpdateScrollRange();

  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  ISpatialRefHost& m_host;

 private:
  void PlaceContent();

  QSet<QWidget*> m_typingBoxes;
  QScrollBar* m_scrollBar = nullptr;
  int m_overflow = 0;  // pixels of the controls below the page's bottom
};
