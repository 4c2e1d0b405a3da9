/*
 * Fills a four-column table with one row per satellite of the GSV record. OnInitDialog styles the
 * list and adds its columns once; Refresh then empties the list and builds the rows again from its
 * own copy of the record.
 */
#include "satellite/dlg_sat_info.h"

#include "settings/global_data.h"
#include "ui/list_ctrl_cl.h"

namespace {

constexpr const wchar_t* kColumns[] = {L"卫星号", L"方位角", L"仰角", L"信噪比"};

// The number's prefix by satellite system; none for a system not listed.
const wchar_t* SystemPrefix(int system) {
  switch (system) {
    case kSystemGps:
      return L"GP";
    case kSystemGlonass:
      return L"GL";
    case kSystemBeidou:
      return L"BD";
    default:
      return L"";
  }
}

Geo_string ThreeDigits(int value) {
  Geo_string text;
  // Pads with zeros to three digits: 7 gives "007", while a longer number is not cut.
  text.format(L"%.3d", value);
  return text;
}

}  // namespace

CDlgSatInfo::CDlgSatInfo(QWidget* parent) : CSatPage(IDD, parent), m_list(new CListCtrlCl) {
  PlaceControl(m_list, IDC_LIST, QRect(0, 0, 150, 150));
}

void CDlgSatInfo::resizeEvent(QResizeEvent* event) {
  CSatPage::resizeEvent(event);
  m_list->setGeometry(GetContentArea()->rect());
}

BOOL CDlgSatInfo::OnInitDialog() {
  CSatPage::OnInitDialog();
  // The columns share the width the page gives the list.
  m_list->setGeometry(0, 0, width(), height());
  m_list->ApplyDefaultStyle();
  m_list->SetRowHeight(18);
  m_list->SetHeaderHeight(1.1f);
  const int quarter = m_list->width() / 4;
  for (int column = 0; column < 4; ++column) {
    // The first two columns give up a pixel each: a list 150 wide makes columns of 36, 36, 37 and
    // 37.
    m_list->InsertColumn(column, kColumns[column], LVCFMT_LEFT, column < 2 ? quarter - 1 : quarter);
  }
  return TRUE;
}

void CDlgSatInfo::Refresh() {
  const CDataGPGSV gsv = CGlobalData::GetInstance()->GetGsv();
  m_list->DeleteAllItems();
  for (const SatelliteInfo& satellite : gsv.satellites) {
    Geo_string number = SystemPrefix(satellite.system);
    number += ThreeDigits(satellite.prn);
    m_list->InsertItem(0, number.c_str());
    // Row 0 is still the row just inserted; the next insertion pushes it down.
    m_list->SetItemText(0, 1, ThreeDigits(satellite.azimuth).c_str());
    m_list->SetItemText(0, 2, ThreeDigits(satellite.elevation).c_str());
    m_list->SetItemText(0, 3, ThreeDigits(satellite.snr).c_str());
  }
}
