#pragma once
// The meter-reading dialog (IDD_TAB_METER, "抄表"): a tab sheet (IDC_TAB) with
// the customer page, the reading page and the statistics page. The map
// view runs it with the customer number read from the customer's tag.
// While it exists the main frame hands it the server's meter records
// through MeterTabDlg() (network_dialogs.h).

#include "geo_string.h"
#include "login/network_dialogs.h"
#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"

class CDlgFillMeter;
class CDlgMeterInfo;
class CDlgMeterStatic;
class CMapComm;
class CTabSheet;

class CDlgTabMeter : public CAdScreenDlg, public IMeterTabDlg {
 public:
  static constexpr UINT IDD = IDD_TAB_METER;
  static constexpr int IDC_TAB = 1368;

  // The pages send their frames on `link` (null: they cannot send).
  CDlgTabMeter(const Geo_string& customer, CMapComm* link, QWidget* parent);
  ~CDlgTabMeter() override;

  // Shows the record on the customer page and the reading page.
  void SetMeterData(const Comm_Meter& meter) override;

  CTabSheet* GetSheet() const { return m_sheet; }
  CDlgMeterInfo* GetInfoPage() const { return m_info; }
  CDlgFillMeter* GetFillPage() const { return m_fill; }
  CDlgMeterStatic* GetStaticPage() const { return m_static; }

  BOOL OnInitDialog() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  Geo_string m_customer;
  CTabSheet* m_sheet;
  CDlgMeterInfo* m_info;
  CDlgFillMeter* m_fill;
  CDlgMeterStatic* m_static;
};
