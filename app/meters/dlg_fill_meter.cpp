/*
 * Takes one customer's meter reading for a month from typed text to a stored and sent record.
 * Button commands arrive in OnCommand; the query only sends a request, and a record enters the
 * page through SetRecord. A typed reading gets into m_record only through TypedReading and then
 * TakeReading, so computing, averaging, storing and sending share the same checks. SetMonthLabels
 * keeps m_shownMonth in step with the labels, and TakeReading falls back on that month.
 */
#include "meters/dlg_fill_meter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "comm_msghead.h"
#include "geo_gbk_field.h"
#include "geo_number_text.h"
#include "login/logged_in_check.h"
#include "map_comm.h"
#include "meters/meter_frames.h"
#include "meters/meter_page_size.h"
#include "meters/meter_reading.h"
#include "meters/meter_store.h"
#include "settings/global_data.h"
#include "ui/geo_qstring.h"
#include "ui/message_box.h"

namespace {

// Rows and columns of the page, in dialog units.
constexpr int kRowPitch = 16;
constexpr int kRowHeight = 14;
constexpr int kLabelWidth = 80;
constexpr int kValueLeft = 82;
constexpr int kButtonPitch = 32;
constexpr int kButtonWidth = 29;
constexpr int kYears = 12;

// Row 4, for example, begins at 2 + 4 * 16 = 66. Controls are 14 high on a pitch of 16, which
// leaves 2 units between rows.
int RowTop(int row) { return 2 + row * kRowPitch; }

// A usage that differs from the previous month's by this share of it, or
// more, is asked about.
constexpr double kUnusualShare = 0.3;

// The id of the labels no code addresses.
constexpr int kStatic = -1;

}  // namespace

// The text is not padded with zeros: 5 March 2024 gives "2024-3-5", so such texts do not sort by
// date. The time of day is fetched only because the call fills it in too.
CDlgFillMeter::ReadingDate CDlgFillMeter::GetReadingDate() {
  ReadingDate date{};
  int hour, minute, second;
  CGlobalData::GetInstance()->GetGnssTime(date.year, date.month, date.day, hour, minute, second);
  date.text.format(L"%d-%d-%d", date.year, date.month, date.day);
  return date;
}

// Labels that name a month are made empty here and get their text from SetMonthLabels; the year
// and month boxes are filled in OnInitDialog. AddRow makes its fields read-only, so just the
// customer number and the reading are opened for typing.
CDlgFillMeter::CDlgFillMeter(CMapComm* link, QWidget* parent)
    : CDialog(IDD, parent), m_link(link), m_year(new QComboBox), m_month(new QComboBox) {
  SetPageStyle();
  SetTemplateSize(kMeterPageWidth, kMeterPageHeight);
  AddRow(0, kStatic, QStringLiteral("用户编号："), IDC_CUSTOMER)->setReadOnly(false);
  AddRow(1, IDC_LABEL_LAST_READING, {}, IDC_LAST_READING);
  AddRow(2, IDC_LABEL_READING, {}, IDC_READING)->setReadOnly(false);
  AddRow(3, IDC_LABEL_USAGE, {}, IDC_USAGE);
  PlaceControl(new QLabel(QStringLiteral("抄表年月：")), kStatic,
               QRect(0, RowTop(4), kLabelWidth, kRowHeight));
  // The two boxes share the value column with 2 units between them. The month box is placed from
  // the right edge, so a unit lost in the halving widens the gap instead of moving the box off
  // that edge.
  const int comboWidth = (kMeterPageWidth - kValueLeft - 2) / 2;
  PlaceControl(m_year, IDC_YEAR, QRect(kValueLeft, RowTop(4), comboWidth, kRowHeight));
  PlaceControl(m_month, IDC_MONTH,
               QRect(kMeterPageWidth - comboWidth, RowTop(4), comboWidth, kRowHeight));
  AddRow(5, IDC_LABEL_USAGE_3, {}, IDC_USAGE_3);
  AddRow(6, IDC_LABEL_USAGE_2, {}, IDC_USAGE_2);
  AddRow(7, IDC_LABEL_USAGE_1, {}, IDC_USAGE_1);
  AddRow(8, kStatic, QStringLiteral("水费："), IDC_FEE);
  const struct {
    int id;
    const char* text;
  } buttons[] = {{IDC_COMPUTE, "计算"},
                 {IDC_AVERAGE, "取均值"},
                 {IDC_QUERY, "查询"},
                 {IDC_READ, "抄表"},
                 {IDC_SEND, "发送"}};
  // The five buttons begin at 0, 32, 64, 96 and 128, each 29 wide, so the last one ends at 157.
  int left = 0;
  for (const auto& button : buttons) {
    AddButton(button.id, QString::fromUtf8(button.text),
              QRect(left, RowTop(9), kButtonWidth, kRowHeight));
    left += kButtonPitch;
  }
}

// Returns the value field so that the caller can lift the read-only state it starts with.
QLineEdit* CDlgFillMeter::AddRow(int row, int labelId, const QString& label, int valueId) {
  PlaceControl(new QLabel(label), labelId, QRect(0, RowTop(row), kLabelWidth, kRowHeight));
  auto* value = new QLineEdit;
  value->setReadOnly(true);
  PlaceControl(value, valueId,
               QRect(kValueLeft, RowTop(row), kMeterPageWidth - kValueLeft, kRowHeight));
  return value;
}

BOOL CDlgFillMeter::OnInitDialog() {
  CDialog::OnInitDialog();
  const ReadingDate today = GetReadingDate();
  SetMonthLabels(today.year, today.month);
  // Newest year first, so index 0 is the current one: in 2024 the list runs from 2024 down to
  // 2013.
  for (int year = today.year; year > today.year - kYears; --year)
    m_year->addItem(QString::number(year));
  for (int month = 1; month <= 12; ++month) m_month->addItem(QString::number(month));
  m_year->setCurrentIndex(0);
  // Months 1 to 12 sit at indexes 0 to 11.
  m_month->setCurrentIndex(today.month - 1);
  return TRUE;
}

void CDlgFillMeter::SetCustomer(const Geo_string& gid) {
  static_cast<QLineEdit*>(GetDlgItem(IDC_CUSTOMER))->setText(ToQ(gid));
}

// Each label counts back from the given month: for March 2024 the usage labels name March,
// February and January 2024 and December 2023. The month is also remembered for TakeReading, so
// labels and m_shownMonth must change together, here.
void CDlgFillMeter::SetMonthLabels(int year, int month) {
  m_shownMonth = {year, month};
  const struct {
    int id;
    int back;
    const wchar_t* format;
  } labels[] = {
      {IDC_LABEL_READING, 0, L"%d年%d月读数"},      {IDC_LABEL_USAGE, 0, L"%d年%d月用水量"},
      {IDC_LABEL_LAST_READING, 1, L"%d年%d月读数"}, {IDC_LABEL_USAGE_1, 1, L"%d年%d月用水量"},
      {IDC_LABEL_USAGE_2, 2, L"%d年%d月用水量"},    {IDC_LABEL_USAGE_3, 3, L"%d年%d月用水量"},
  };
  for (const auto& label : labels) {
    const MeterMonth when = MeterMonthBefore(year, month, label.back);
    Geo_string text;
    text.format(label.format, when.year, when.month);
    static_cast<QLabel*>(GetDlgItem(label.id))->setText(ToQ(text));
  }
}

void CDlgFillMeter::ShowNumber(int id, double value) {
  static_cast<QLineEdit*>(GetDlgItem(id))->setText(ToQ(Geo_string(value, 2)));
}

// The usage shown is the record's own amtthis, not the difference of the two readings; that is
// worked out only when TakeReading accepts a reading. The month labels stay as they are.
void CDlgFillMeter::SetRecord(const Comm_Meter& meter) {
  m_record = meter;
  ShowNumber(IDC_LAST_READING, meter.numpre);
  ShowNumber(IDC_READING, meter.numthis);
  ShowNumber(IDC_USAGE, meter.amtthis);
  ShowNumber(IDC_USAGE_1, meter.amtpre);
  ShowNumber(IDC_USAGE_2, meter.amtpre2);
  ShowNumber(IDC_USAGE_3, meter.amtpre3);
  ShowNumber(IDC_FEE, MeterFee(meter, meter.amtthis));
}

// The finite check is made on the float, since that is what the record holds: 1e39 is a finite
// double but too large for a float. `reading` is written only on success.
bool CDlgFillMeter::TypedReading(float& reading) {
  const QString typed = static_cast<QLineEdit*>(GetDlgItem(IDC_READING))->text();
  double value = 0;
  // Text that is no number must not pass as a reading of 0: its usage,
  // negative, would be stored and billed.
  if (!Geo_FieldNumber(typed.toStdWString(), value) || !std::isfinite(float(value))) {
    MessageBox(this, L"请输入数字！", nullptr, MB_OK);
    return false;
  }
  reading = float(value);
  return true;
}

bool CDlgFillMeter::CheckMeterReading() {
  float reading = 0;
  return TypedReading(reading) && TakeReading(reading);
}

// The question comes before any write, so a refusal leaves m_record as it was.
bool CDlgFillMeter::TakeReading(float reading) {
  const float usage = reading - m_record.numpre;
  const double previous = m_record.amtpre;
  // With a previous usage of 20 the limit is 6: a usage of 25 passes without a question, 27 is
  // asked about, and so is 13. With a previous usage of 0 the limit is 0, so even an unchanged
  // usage is asked about.
  if (std::abs(usage - previous) >= kUnusualShare * previous && !m_confirmed) {
    if (MessageBox(this, L"水量异常！确定本月读数无误？", nullptr, MB_YESNO) != IDYES) return false;
    m_confirmed = true;
  }
  // A record the server sent without its month would be kept and sent as
  // month 0, which no statistics of a month finds.
  if (m_record.myear <= 0 || m_record.mmonth < 1 || m_record.mmonth > 12) {
    m_record.myear = m_shownMonth.year;
    m_record.mmonth = m_shownMonth.month;
  }
  // numpre is left alone, so taking a reading again starts from the same base and gives the same
  // usage. OnSend relies on this when it follows a compute or a read.
  m_record.numthis = reading;
  m_record.amtthis = usage;
  ShowNumber(IDC_USAGE, usage);
  ShowNumber(IDC_FEE, MeterFee(m_record, usage));
  return true;
}

// A page command counts as handled even when there is no record to work on, so it does not go on
// to the base class.
BOOL CDlgFillMeter::OnCommand(UINT id) {
  // The query asks for a record; every other command works on one.
  switch (id) {
    case IDC_QUERY:
      OnQuery();
      return TRUE;
    case IDC_COMPUTE:
      if (HasRecord()) CheckMeterReading();
      return TRUE;
    case IDC_AVERAGE:
      if (HasRecord()) OnAverage();
      return TRUE;
    case IDC_READ:
      if (HasRecord()) OnRead();
      return TRUE;
    case IDC_SEND:
      if (HasRecord()) OnSend();
      return TRUE;
    default:
      return CDialog::OnCommand(id);
  }
}

// The average goes through the text field and is read back from there, so it passes the same
// checks as a typed reading, and the value taken is the one the user sees.
void CDlgFillMeter::OnAverage() {
  ShowNumber(IDC_READING, MeterAverageReading(m_record));
  CheckMeterReading();
}

// The old figures are cleared before the labels change, so they do not stand under the new month's
// names. Nothing waits for the answer here.
void CDlgFillMeter::OnQuery() {
  const int year = m_year->currentText().toInt();
  const int month = m_month->currentText().toInt();
  for (const int id :
       {IDC_READING, IDC_USAGE, IDC_LAST_READING, IDC_USAGE_3, IDC_USAGE_2, IDC_USAGE_1, IDC_FEE})
    static_cast<QLineEdit*>(GetDlgItem(id))->clear();
  // Besides naming the rows, this keeps the month asked for, which a record arriving without a
  // month takes on.
  SetMonthLabels(year, month);
  Comm_Meter query;
  Geo_FillGbkField(query.gid, sizeof query.gid,
                   static_cast<QLineEdit*>(GetDlgItem(IDC_CUSTOMER))->text().toStdWString());
  query.myear = year;
  query.mmonth = month;
  SendMeterData(m_link, kCommServerId, kMsgMeterQuery, query);
}

// The store is open just for this one write, and the result is kept before closing it.
bool CDlgFillMeter::SaveReading() {
  MeterStore store;
  const bool saved = store.SaveReading(m_record);
  store.Close();
  return saved;
}

// Calls the two halves of CheckMeterReading itself to tell their failures apart: text that is no
// number has had its message already, while a declined usage or a failed write is reported as a
// failed reading. The write is tried only once the reading is taken.
void CDlgFillMeter::OnRead() {
  // A reading refused as no number was told as such; nothing was read.
  float reading = 0;
  if (!TypedReading(reading)) return;
  const bool done = TakeReading(reading) && SaveReading();
  MessageBox(this, done ? L"本次抄表成功！" : L"抄表失败！", nullptr, MB_OK);
}

// A failed write is reported but does not stop the sending. The closing message says that the
// record was handed to the link, not that the server has acknowledged it.
void CDlgFillMeter::OnSend() {
  if (!CheckMeterReading()) return;
  if (!SaveReading()) {
    MessageBox(this, L"数据本地存储失败！", nullptr, MB_OK);
    // The id the record came with names another reading's row (or none of
    // this device's): its acknowledgement must mark no row.
    m_record.id = 0;
  }
  // Checked after the write, so a reading made while logged out is still kept on the device.
  if (!CheckLoggedIn(this, m_link)) return;
  SendMeterData(m_link, kCommServerId, kMsgMeter, m_record);
  MessageBox(this, L"数据已发送！", nullptr, MB_OK);
}
