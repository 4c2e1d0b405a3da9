#pragma once
// The "卫星信息" page (IDD_SAT_INFO): a table of the satellites in view,
// number, azimuth, elevation and signal-to-noise ratio, rebuilt from the
// live GSV record on every refresh. Each satellite of the record is put
// in as the new first row, so the table lists the record in reverse.

#include "resources/resource_ids.h"
#include "satellite/sat_page.h"

class CListCtrlCl;

class CDlgSatInfo : public CSatPage {
 public:
  static constexpr UINT IDD = IDD_SAT_INFO;
  static constexpr int IDC_LIST = 994;

  explicit CDlgSatInfo(QWidget* parent);

  BOOL OnInitDialog() override;
  void Refresh() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  CListCtrlCl* m_list;
};
