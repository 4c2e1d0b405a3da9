#pragma once
// The satellite status dialog "卫星状态" (IDD_SAT_STATUS): a tab control
// (IDC_TAB) with the pages "GPS位置", "卫星信息" and "卫星视图". Only the
// selected page refreshes: a tab change stops the old page's timer 4 and
// starts the new one's. The pages sit in the tab control's client area
// above its tab row, which runs along the bottom.
//   CDlgSatStatus dlg(this, [this] { return m_bGnssOpen; });
//   dlg.DoModal();

#include <array>
#include <functional>

#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"

class CSatPage;
class QTabBar;

class CDlgSatStatus : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_SAT_STATUS;
  static constexpr int IDC_TAB = 1001;
  static constexpr int kPageCount = 3;

  // `sourceOpen` answers whether the GNSS source is open (the main frame's
  // flag), asked by the position page on every refresh.
  CDlgSatStatus(QWidget* parent, std::function<bool()> sourceOpen);

  BOOL OnInitDialog() override;

  CSatPage* GetPage(int index) const { return m_pages[size_t(index)]; }
  int GetCurSel() const { return m_current; }
  // As a tap on tab `index` does; nothing for an index that is no page.
  void SelectPage(int index);
  QTabBar* GetTabBar() const { return m_tabs; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceTabControl();
  // The page area of the tab control's client rectangle.
  QRect PageRect() const;
  void OnSelChange(int index);

  QWidget* m_tabControl;
  QTabBar* m_tabs;
  std::array<CSatPage*, kPageCount> m_pages{};
  int m_current = 0;
};
