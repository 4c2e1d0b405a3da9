/*
 * Lists the stored readings of a chosen month, either sent or unsent, and sends the unsent ones.
 * OnQuery loads them from the store into m_readings and fills the list from there; OnSend later
 * sends that same set without reading the store again. The send button is visible only while
 * m_readings holds unsent readings. Column widths follow the list's size through ShareColumns.
 */
#include "meters/dlg_meter_static.h"

#include <QComboBox>
#include <QPushButton>

#include "comm_msghead.h"
#include "login/logged_in_check.h"
#include "map_comm.h"
#include "meters/dlg_fill_meter.h"
#include "meters/meter_frames.h"
#include "meters/meter_page_size.h"
#include "meters/meter_store.h"
#include "meters/meter_text.h"
#include "ui/list_ctrl_cl.h"
#include "ui/message_box.h"

namespace {

constexpr int kYears = 12;
constexpr int kRowHeight = 14;
constexpr int kListTop = 17;
constexpr int kSentState = 1;  // "已发送"; 0 is "未发送"

}  // namespace

CDlgMeterStatic::CDlgMeterStatic(CMapComm* link, QWidget* parent)
    : CDialog(IDD, parent),
      m_link(link),
      m_year(new QComboBox),
      m_month(new QComboBox),
      m_state(new QComboBox),
      m_list(new CListCtrlCl) {
  SetPageStyle();
  SetTemplateSize(kMeterPageWidth, kMeterPageHeight);
  PlaceControl(m_year, IDC_YEAR, QRect(0, 1, 36, kRowHeight));
  PlaceControl(m_month, IDC_MONTH, QRect(38, 1, 26, kRowHeight));
  PlaceControl(m_state, IDC_STATE, QRect(66, 1, 41, kRowHeight));
  AddButton(IDC_QUERY, QStringLiteral("查询"), QRect(109, 1, 22, kRowHeight));
  m_send = AddButton(IDC_SEND, QStringLiteral("发送"), QRect(133, 1, 22, kRowHeight));
  PlaceControl(m_list, IDC_LIST, QRect(0, kListTop, kMeterPageWidth, kMeterPageHeight - kListTop));
  // Nothing is loaded yet that could be sent.
  m_send->hide();
}

BOOL CDlgMeterStatic::OnInitDialog() {
  CDialog::OnInitDialog();
  // Uses the reading page's rule for the date, so both pages open on the month in which a reading
  // would be taken now.
  const CDlgFillMeter::ReadingDate today = CDlgFillMeter::GetReadingDate();
  for (int year = today.year; year > today.year - kYears; --year)
    m_year->addItem(QString::number(year));
  for (int month = 1; month <= 12; ++month) m_month->addItem(QString::number(month));
  m_month->setCurrentIndex(today.month - 1);
  // The order matters: OnQuery takes the index of the second entry, kSentState, to mean sent.
  m_state->addItem(QStringLiteral("未发送"));
  m_state->addItem(QStringLiteral("已发送"));
  m_state->setCurrentIndex(0);

  m_list->ApplyDefaultStyle();
  int column = 0;
  for (const wchar_t* heading : {L"序号", L"用户编号", L"户名", L"地址", L"电话", L"本月读数",
                                 L"上月读数", L"本月水量", L"上月水量"})
    m_list->InsertColumn(column++, heading, LVCFMT_LEFT);
  ShareColumns();
  return TRUE;
}

// Of the list's inside, whenever it changes: "序号" an eighth, "用户编号"
// three eighths, the others a quarter each, the first four filling it
// exactly, so the fifth begins at its right edge, where the scroll bar
// brings it in.
void CDlgMeterStatic::ShareColumns() {
  // A resize can come before OnInitDialog has made the columns.
  if (m_list->GetColumnCount() == 0) return;
  const int width = m_list->width() - 2 * m_list->frameWidth();
  const int eighth = width / 8, threeEighths = 3 * width / 8, quarter = width / 4;
  m_list->setColumnWidth(0, eighth);
  m_list->setColumnWidth(1, threeEighths);
  m_list->setColumnWidth(2, quarter);
  // Takes what the rounding leaves over. An inside width of 300 gives 37, 112 and 75, and this
  // column gets 76 rather than 75, so the four add up to 300.
  m_list->setColumnWidth(3, width - eighth - threeEighths - quarter);
  for (int column = 4; column < m_list->GetColumnCount(); ++column)
    m_list->setColumnWidth(column, quarter);
}

BOOL CDlgMeterStatic::OnCommand(UINT id) {
  switch (id) {
    case IDC_QUERY:
      OnQuery();
      return TRUE;
    case IDC_SEND:
      OnSend();
      return TRUE;
    default:
      return CDialog::OnCommand(id);
  }
}

// The earlier result is dropped first, from memory and from the list, so that what is shown and
// what OnSend would send stay the same set.
void CDlgMeterStatic::OnQuery() {
  const int year = m_year->currentText().toInt();
  const int month = m_month->currentText().toInt();
  const bool sent = m_state->currentIndex() == kSentState;
  m_readings.clear();
  m_list->DeleteAllItems();
  {
    MeterStore store;
    store.LoadReadings(m_readings, year, month, sent);
    store.Close();
  }
  // OnSend does not look at the state itself; hiding the button is what keeps readings already
  // sent, or an empty set, from being sent. Changing the boxes without a new query leaves both the
  // button and the loaded set as they are.
  m_send->setVisible(!sent && !m_readings.empty());
  int row = 0;
  for (const Comm_Meter& meter : m_readings) {
    // The first column counts from 1 while list rows count from 0. The eight cells then fill
    // columns 1 to 8, in the order of the headings.
    m_list->InsertItem(row, Geo_string(row + 1).c_str());
    const Geo_string cells[] = {MeterFieldText(meter.gid),    MeterFieldText(meter.usr),
                                MeterFieldText(meter.addr),   MeterFieldText(meter.phone),
                                Geo_string(meter.numthis, 2), Geo_string(meter.numpre, 2),
                                Geo_string(meter.amtthis, 2), Geo_string(meter.amtpre, 2)};
    int column = 1;
    for (const Geo_string& cell : cells) m_list->SetItemText(row, column++, cell.c_str());
    ++row;
  }
  if (m_readings.empty())
    MessageBox(this, sent ? L"没有已发送数据！" : L"没有未发送数据！", nullptr, MB_OK);
}

void CDlgMeterStatic::OnSend() {
  if (!CheckLoggedIn(this, m_link)) return;
  // Sends the set loaded by the last query, whatever the boxes show by now. The list is not
  // refreshed afterwards; a new query is needed to see changed states.
  for (const Comm_Meter& meter : m_readings) SendMeterData(m_link, kCommServerId, kMsgMeter, meter);
  MessageBox(this, L"数据已发送！", nullptr, MB_OK);
}

void CDlgMeterStatic::resizeEvent(QResizeEvent* event) {
  CDialog::resizeEvent(event);
  const QRect area = GetContentArea()->rect();
  const QRect top = m_list->geometry();
  // Keeps the list's top edge, below the row of boxes and buttons, and stretches the rest to the
  // bottom right corner. The columns are shared out after this because they depend on the new
  // width.
  m_list->setGeometry(QRect(QPoint(0, top.y()), area.bottomRight()));
  ShareColumns();
}
