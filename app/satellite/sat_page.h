#pragma once
// A page of the satellite status dialog: it refreshes itself from the live
// GNSS state on its timer 4, once a second, which the dialog runs only
// while the page is the selected one.

#include "satellite/page_dlg.h"

class CSatPage : public CPageDlg {
 public:
  static constexpr UINT_PTR kRefreshTimer = 4;
  static constexpr UINT kRefreshMs = 1000;

  using CPageDlg::CPageDlg;

  void StartRefresh();
  void StopRefresh();
  // One refresh from copies of the live records.
  virtual void Refresh() = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
