/*
 * Shows one customer's record as a two-column list. OnInitDialog makes the rows with their names
 * once, and SetMeterInfo then fills only the value column, so it has to come after the
 * initialisation.
 */
#include "meters/dlg_meter_info.h"

#include "meters/meter_page_size.h"
#include "meters/meter_text.h"
#include "ui/list_ctrl_cl.h"

namespace {

// Matched by position alone with the values in SetMeterInfo: a row added or moved here needs the
// same change there.
const wchar_t* const kRowNames[] = {L"用户编号", L"表册号",    L"户  名",    L"用水地址",
                                    L"电  话",   L"比例1系数", L"比例2系数", L"比例3系数",
                                    L"水价1",    L"水价2",     L"水价3"};

}  // namespace

CDlgMeterInfo::CDlgMeterInfo(QWidget* parent) : CDialog(IDD, parent), m_list(new CListCtrlCl) {
  SetPageStyle();
  SetTemplateSize(kMeterPageWidth, kMeterPageHeight);
  PlaceControl(m_list, IDC_LIST, QRect(0, 0, kMeterPageWidth, kMeterPageHeight));
}

BOOL CDlgMeterInfo::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list->ApplyDefaultStyle();
  const int half = m_list->width() / 2;
  m_list->InsertColumn(0, L"字段名", LVCFMT_LEFT, half);
  m_list->InsertColumn(1, L"字段值", LVCFMT_LEFT, half);
  int row = 0;
  for (const wchar_t* name : kRowNames) m_list->InsertItem(row++, name);
  return TRUE;
}

// Every row gets a new value, so nothing of the customer shown before remains.
void CDlgMeterInfo::SetMeterInfo(const Comm_Meter& meter) {
  const Geo_string values[] = {
      MeterFieldText(meter.gid),   MeterFieldText(meter.groupid), MeterFieldText(meter.usr),
      MeterFieldText(meter.addr),  MeterFieldText(meter.phone),   Geo_string(meter.ratio1, 2),
      Geo_string(meter.ratio2, 2), Geo_string(meter.ratio3, 2),   Geo_string(meter.price1, 2),
      Geo_string(meter.price2, 2), Geo_string(meter.price3, 2)};
  int row = 0;
  for (const Geo_string& value : values) m_list->SetItemText(row++, 1, value.c_str());
}

void CDlgMeterInfo::resizeEvent(QResizeEvent* event) {
  CDialog::resizeEvent(event);
  // The list is the page's only control and takes the whole content area at each new size.
  m_list->setGeometry(GetContentArea()->rect());
}
