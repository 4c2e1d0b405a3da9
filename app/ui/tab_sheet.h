#pragma once
// A tab control hosting up to 16 dialogs as its pages. The owner adds the
// pages (dialogs it owns), shows the sheet once, and the sheet makes each
// dialog its child, shows page 0 over the page area and hides the others;
// a tap on a tab shows that tab's page. The titles are copied when added.

#include <QString>
#include <QWidget>
#include <array>

#include "gdi/gdi_types.h"

class CDialog;
class QTabBar;

class CTabSheet : public QWidget {
 public:
  static constexpr int kMaxPages = 16;

  explicit CTabSheet(QWidget* parent = nullptr);

  // FALSE, adding nothing, when the sheet is full. The dialog already
  // carries its template (CDialog's constructor), so the id is not kept.
  BOOL AddPage(const wchar_t* title, CDialog* dialog, UINT templateId);
  int GetPageCount() const { return m_pageCount; }
  // Takes effect when the pages are next placed, by Show.
  void SetTabsAtBottom(BOOL atBottom) { m_tabsAtBottom = atBottom; }
  void Show();
  // -1 when the index is not a page; the index when it is current already;
  // else the index that was current.
  int SetCurSel(int index);
  // The selected tab, as the tab row reports it.
  int GetCurSel() const;
  QTabBar* GetTabBar() const { return m_tabs; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceTabs();
  void PlacePages();
  void OnTabTapped(int index);

  std::array<QString, kMaxPages> m_titles;
  std::array<CDialog*, kMaxPages> m_pages{};
  int m_pageCount = 0;
  int m_current = 0;
  BOOL m_tabsAtBottom = FALSE;
  bool m_shown = false;  // Show has made the pages children
  QTabBar* m_tabs;
};
