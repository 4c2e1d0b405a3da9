/*
 * Builds the tab's three pages and passes server records on to them. The constructor makes the
 * pages and registers the dialog as host, OnInitDialog puts the pages into the sheet, and the
 * destructor ends the registration. A record that arrives goes to the customer and reading pages;
 * the statistics page reads the store instead.
 */
#include "meters/dlg_tab_meter.h"

#include "meters/dlg_fill_meter.h"
#include "meters/dlg_meter_info.h"
#include "meters/dlg_meter_static.h"
#include "ui/tab_sheet.h"

CDlgTabMeter::CDlgTabMeter(const Geo_string& customer, CMapComm* link, QWidget* parent)
    : CAdScreenDlg(IDD, parent),
      m_customer(customer),
      m_sheet(new CTabSheet),
      m_info(new CDlgMeterInfo(this)),
      m_fill(new CDlgFillMeter(link, this)),
      m_static(new CDlgMeterStatic(link, this)) {
  setWindowTitle(QStringLiteral("抄表"));
  PlaceControl(m_sheet, IDC_TAB, QRect());
  RegisteredHost<IMeterTabDlg>::Register(this);
}

CDlgTabMeter::~CDlgTabMeter() { RegisteredHost<IMeterTabDlg>::Leave(this); }

BOOL CDlgTabMeter::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  m_fill->SetCustomer(m_customer);
  m_sheet->AddPage(L"水表信息", m_info, CDlgMeterInfo::IDD);
  m_sheet->AddPage(L"抄表", m_fill, CDlgFillMeter::IDD);
  m_sheet->AddPage(L"抄表统计", m_static, CDlgMeterStatic::IDD);
  // PlaceControl gave the sheet an empty rectangle, so it gets its size here.
  m_sheet->setGeometry(GetContentArea()->rect());
  m_sheet->Show();
  return TRUE;
}

void CDlgTabMeter::SetMeterData(const Comm_Meter& meter) {
  m_info->SetMeterInfo(meter);
  m_fill->SetRecord(meter);
}

void CDlgTabMeter::resizeEvent(QResizeEvent* event) {
  CAdScreenDlg::resizeEvent(event);
  m_sheet->setGeometry(GetContentArea()->rect());
}
