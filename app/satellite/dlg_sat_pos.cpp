/*
 * Builds the position page from a table of captions and fields, then rewrites the field texts from
 * copies of the live records. Refresh has two early ends: a closed source stops it before the
 * records are read, and a missing fix stops it after the date and time are written. Both go
 * through ShowUnavailable. Only with a fix do the correction texts, the accuracy and the position
 * follow.
 */
#include "satellite/dlg_sat_pos.h"

#include <QGroupBox>
#include <QLabel>

#include "geodesy/packed_angle.h"
#include "geodesy/text_formats.h"
#include "settings/global_data.h"

namespace {

constexpr int kStatic = -1;  // the id of captions and group frames
constexpr const wchar_t* kUnavailable = L"N/A";
constexpr int kUnavailableFields[] = {CDlgSatPos::IDC_LATITUDE, CDlgSatPos::IDC_LONGITUDE,
                                      CDlgSatPos::IDC_HEIGHT,   CDlgSatPos::IDC_NTRIP_DELAY,
                                      CDlgSatPos::IDC_PDOP,     CDlgSatPos::IDC_DATA_AMOUNT,
                                      CDlgSatPos::IDC_DATE,     CDlgSatPos::IDC_TIME};

// Each field with its caption, in dialog units.
struct FieldPlace {
  const wchar_t* caption;
  QRect captionUnits;
  int id;
  QRect fieldUnits;
};
const FieldPlace kFieldPlaces[] = {
    {L"纬度:", QRect(6, 11, 30, 10), CDlgSatPos::IDC_LATITUDE, QRect(38, 11, 112, 10)},
    {L"经度:", QRect(6, 22, 30, 10), CDlgSatPos::IDC_LONGITUDE, QRect(38, 22, 112, 10)},
    {L"高度:", QRect(6, 33, 30, 10), CDlgSatPos::IDC_HEIGHT, QRect(38, 33, 112, 10)},
    {L"精度:", QRect(6, 58, 24, 10), CDlgSatPos::IDC_ACCURACY, QRect(30, 58, 48, 10)},
    {L"PDOP:", QRect(80, 58, 26, 10), CDlgSatPos::IDC_PDOP, QRect(106, 58, 44, 10)},
    {L"差分源:", QRect(6, 70, 34, 10), CDlgSatPos::IDC_DIFF_SOURCE, QRect(42, 70, 108, 10)},
    {L"差分状态:", QRect(6, 82, 44, 10), CDlgSatPos::IDC_DIFF_STATE, QRect(52, 82, 98, 10)},
    {L"Ntrip延迟:", QRect(6, 94, 48, 10), CDlgSatPos::IDC_NTRIP_DELAY, QRect(56, 94, 94, 10)},
    {L"数据量:", QRect(6, 106, 34, 10), CDlgSatPos::IDC_DATA_AMOUNT, QRect(42, 106, 108, 10)},
    {L"日期:", QRect(6, 138, 24, 10), CDlgSatPos::IDC_DATE, QRect(30, 138, 50, 10)},
    {L"时间:", QRect(82, 138, 24, 10), CDlgSatPos::IDC_TIME, QRect(106, 138, 44, 10)},
};

// The date and time texts of a record that carries both (RMC, ZDA).
template <class Record>
void FormatDateTime(const Record& record, Geo_string& date, Geo_string& time) {
  // The year is not padded, the other parts take two digits: 2024, 3 and 7 give "2024-03-07".
  date.format(L"%d-%02d-%02d", record.year, record.month, record.day);
  time.format(L"%02d:%02d:%02d", record.hour, record.minute, record.second);
}

// Station ids of the satellite-based augmentation systems.
bool IsSbasStation(int station) { return station >= 127 && station <= 129; }

const wchar_t* CorrectionSourceText(int code, int station) {
  switch (code) {
    case 1:
      return L"信标";
    case 2:
      return L"串口";
    case 3:
    // For these four codes the station id decides the text: 127 to 129 read as SBAS, and 126 or
    // 130 already as an external correction.
    case 4:
    case 6:
    case 7:
      return IsSbasStation(station) ? L"SBAS" : L"外部差分";
    case 5:
      return L"直接拨号";
    default:
      return L"无";
  }
}

// Null for a quality that leaves the text as it was.
const wchar_t* DiffStateText(int quality) {
  switch (quality) {
    case 1:
      return L"单点解";
    case 2:
      return L"DGPS";
    case 3:
    case 5:
      return L"浮点解";
    case 4:
      return L"固定解";
    default:
      return nullptr;
  }
}

// The unit changes at exactly 1024 and 1048576 bytes: 1023 gives "1023 B", 1536 gives "1.50Kb" and
// 1048576 gives "1.00Mb".
Geo_string DataAmountText(int bytes) {
  Geo_string text;
  if (bytes < 1024) {
    text.format(L"%d B", bytes);
  } else if (bytes < 1048576) {
    text.format(L"%.2fKb", bytes / 1024.0);
  } else {
    text.format(L"%.2fMb", bytes / 1048576.0);
  }
  return text;
}

}  // namespace

CDlgSatPos::CDlgSatPos(QWidget* parent, std::function<bool()> sourceOpen)
    : CSatPage(IDD, parent), m_sourceOpen(std::move(sourceOpen)) {
  const struct {
    const wchar_t* title;
    QRect units;
  } groups[] = {
      {L"位置", QRect(2, 1, 152, 45)},
      {L"实时差分状态：", QRect(2, 48, 152, 76)},
      {L"GPS时间", QRect(2, 126, 152, 28)},
  };
  // Frames and captions share the id kStatic; only the value fields get an id of their own, by
  // which SetField finds them.
  for (const auto& group : groups) {
    auto* box = new QGroupBox(QString::fromWCharArray(group.title));
    PlaceControl(box, kStatic, group.units);
  }
  for (const FieldPlace& place : kFieldPlaces) {
    QLabel* caption = AddCaption(place.caption, place.captionUnits);
    QLabel* field = AddField(place.id, place.fieldUnits);
    // Shown by nobody: the correction bytes are kept for a later use.
    if (place.id == IDC_DATA_AMOUNT) {
      // Hidden, the field is still a control of the page, so Refresh goes on writing its text.
      caption->hide();
      field->hide();
    }
  }
}

QLabel* CDlgSatPos::AddField(int id, const QRect& dialogUnits) {
  auto* field = new QLabel;
  PlaceControl(field, id, dialogUnits);
  return field;
}

QLabel* CDlgSatPos::AddCaption(const wchar_t* text, const QRect& dialogUnits) {
  auto* caption = new QLabel(QString::fromWCharArray(text));
  PlaceControl(caption, kStatic, dialogUnits);
  return caption;
}

// An id without a control, or with one that is not a label, is passed over without a sign.
void CDlgSatPos::SetField(int id, const Geo_string& text) {
  if (auto* field = qobject_cast<QLabel*>(GetDlgItem(id)))
    field->setText(QString::fromStdWString(text));
}

void CDlgSatPos::ShowUnavailable() {
  for (int id : kUnavailableFields) SetField(id, kUnavailable);
}

void CDlgSatPos::Refresh() {
  // An empty function counts as a closed source; calling it would throw std::bad_function_call.
  if (!m_sourceOpen || !m_sourceOpen()) {
    ShowUnavailable();
    return;
  }
  CGlobalData* global = CGlobalData::GetInstance();
  const CDataGPGSA gsa = global->GetGsa();
  // Kept in a member because ShowCorrection reads the station id from it, so this must come before
  // that call.
  m_gga = global->GetGga();
  const CDataGPRMC rmc = global->GetRmc();
  const CDataGPZDA zda = global->GetZda();

  Geo_string date, time;
  // Year 0 in the RMC record sends the choice to the ZDA record for both texts, so the date and
  // the time come from the same record.
  if (rmc.year != 0) {
    FormatDateTime(rmc, date, time);
  } else {
    FormatDateTime(zda, date, time);
  }
  SetField(IDC_DATE, date);
  SetField(IDC_TIME, time);

  // Quality 0 is a GGA record without a fix. The date and time written just above are among the
  // fields that turn to "N/A" here.
  if (m_gga.quality == 0) {
    ShowUnavailable();
    return;
  }
  ShowCorrection(m_gga.quality);

  // One text serves the fields in turn: each is formatted and handed to SetField before the next
  // overwrites it.
  Geo_string text;
  text.format(L"%.3f", global->GetAccuracy());
  SetField(IDC_ACCURACY, text);
  FormatDms(text, DegreesToDms(m_gga.latitude), false);
  SetField(IDC_LATITUDE, text);
  FormatDms(text, DegreesToDms(m_gga.longitude), true);
  SetField(IDC_LONGITUDE, text);
  text.format(L"%.3f", m_gga.altitude);
  SetField(IDC_HEIGHT, text);
  text.format(L"%.1f秒", m_gga.diffAge);
  SetField(IDC_NTRIP_DELAY, text);
  text.format(L"%.2f", gsa.pdop);
  SetField(IDC_PDOP, text);
  SetField(IDC_DATA_AMOUNT, DataAmountText(global->GetReceivedBytes()));
}

void CDlgSatPos::ShowCorrection(int quality) {
  // Starts at 0, which CorrectionSourceText shows as no source.
  int code = 0;
  CGlobalData::GetInstance()->GetCorrSource(code);
  SetField(IDC_DIFF_SOURCE, CorrectionSourceText(code, m_gga.stationId));
  // With a quality outside 1 to 5 the source text is renewed while the state text of an earlier
  // refresh stays.
  if (const wchar_t* state = DiffStateText(quality)) SetField(IDC_DIFF_STATE, state);
}
