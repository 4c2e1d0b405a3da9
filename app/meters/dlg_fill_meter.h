#pragma once
// The reading page of the meter tab (IDD_FILL_METER): the customer's last
// readings and usages, the reading of the month with its plausibility
// check and fee, and the commands that query a customer's record, store a
// reading and send it.
//
// The page works on its own copy of the current record (SetRecord); the
// commands that need one do nothing until its gid is set. Once the user has
// confirmed an unusual usage the page asks no more while it lives.

#include "comm_meter_records.h"
#include "geo_string.h"
#include "meters/meter_reading.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

class CMapComm;
class QComboBox;
class QLabel;
class QLineEdit;

class CDlgFillMeter : public CDialog {
 public:
  static constexpr UINT IDD = IDD_FILL_METER;
  static constexpr int IDC_CUSTOMER = 1354;
  static constexpr int IDC_LABEL_LAST_READING = 1361;
  static constexpr int IDC_LAST_READING = 1351;
  static constexpr int IDC_LABEL_READING = 1362;
  static constexpr int IDC_READING = 986;
  static constexpr int IDC_LABEL_USAGE = 1363;
  static constexpr int IDC_USAGE = 1020;
  static constexpr int IDC_YEAR = 1008;
  static constexpr int IDC_MONTH = 1097;
  static constexpr int IDC_LABEL_USAGE_3 = 1357;
  static constexpr int IDC_USAGE_3 = 1352;
  static constexpr int IDC_LABEL_USAGE_2 = 1358;
  static constexpr int IDC_USAGE_2 = 1353;
  static constexpr int IDC_LABEL_USAGE_1 = 1359;
  static constexpr int IDC_USAGE_1 = 1355;
  static constexpr int IDC_FEE = 1364;
  static constexpr int IDC_COMPUTE = 1366;
  static constexpr int IDC_AVERAGE = 1365;
  static constexpr int IDC_QUERY = 1323;
  static constexpr int IDC_READ = 1371;
  static constexpr int IDC_SEND = 1340;

  // The date a reading is taken on: the receiver's while it has a fix,
  // else the device's.
  struct ReadingDate {
    int year, month, day;
    Geo_string text;  // "%d-%d-%d"
  };
  static ReadingDate GetReadingDate();

  // Frames go out on `link` (null: the page cannot send).
  CDlgFillMeter(CMapComm* link, QWidget* parent);

  void SetCustomer(const Geo_string& gid);
  void SetRecord(const Comm_Meter& meter);
  const Comm_Meter& GetRecord() const { return m_record; }
  // Names the month's rows after year/month and the months before it.
  void SetMonthLabels(int year, int month);
  // Takes the typed reading into the record, with its usage and fee shown,
  // after the user confirmed a usage far from the previous month's; a
  // record that names no month takes the one the page shows. False,
  // nothing changed, when the user did not, or when the typed text is no
  // number (empty included), which the user is asked to mend.
  bool CheckMeterReading();

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;

 private:
  QLineEdit* AddRow(int row, int labelId, const QString& label, int valueId);
  void ShowNumber(int id, double value);
  bool HasRecord() const { return m_record.gid[0] != 0; }
  // The typed reading; false after asking the user for a number.
  bool TypedReading(float& reading);
  // CheckMeterReading for a reading that is a number.
  bool TakeReading(float reading);
  void OnAverage();
  void OnQuery();
  void OnRead();
  void OnSend();
  // Stores the reading; false after telling the user.
  bool SaveReading();

  CMapComm* m_link;
  Comm_Meter m_record;
  bool m_confirmed = false;
  MeterMonth m_shownMonth{0, 0};  // the month the labels name; a reading without one takes it
  QComboBox* m_year;
  QComboBox* m_month;
};
