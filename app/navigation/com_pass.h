#pragma once
// The compass dialog "罗经" (IDD_COM_PASS), opened from the navigation
// popup and the frame's menu: a compass rose turned to the receiver's
// course and, while navigating, the target's bearing on it, its distance
// and the turn to make, read once a second. With the GNSS source closed it
// shows "N/A" and reads nothing. Arrival is the map banner's to announce,
// never this dialog's.
//   CComPass dlg(this, NavigationHost());
//   dlg.DoModal();

#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"

class CCompassCtrl;
class CKelsDataBoxCtrl;
class INavigationHost;

class CComPass : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_COM_PASS;
  static constexpr int IDC_COMPASS = 1167;
  static constexpr int IDC_DISTANCE_BOX = 1168;
  static constexpr int IDC_TURN_BOX = 1169;
  static constexpr UINT_PTR kTickTimer = 1;
  static constexpr UINT kTickEveryMs = 1000;

  // Reads the navigation of `view` (not owned; none reads as a closed
  // source).
  CComPass(QWidget* parent, INavigationHost* view);
  ~CComPass() override;

  BOOL OnInitDialog() override;
  void done(int result) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool GnssOpen() const;
  void OnTimer();
  void ShowNavigation(float heading);
  void ShowInBoxes(const wchar_t* distance, const wchar_t* turn);

  CCompassCtrl* m_compass;
  CKelsDataBoxCtrl* m_distanceBox;
  CKelsDataBoxCtrl* m_turnBox;
  INavigationHost* m_view;
};
