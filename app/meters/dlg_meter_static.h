#pragma once
// The statistics page of the meter tab (IDD_METER_STATIC): the stored
// readings of a month, sent (acknowledged by the server) or not, and the
// sending of the unsent ones again. A reading becomes sent only through
// the server's acknowledgement.

#include <vector>

#include "comm_meter_records.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

class CListCtrlCl;
class CMapComm;
class QComboBox;
class QPushButton;

class CDlgMeterStatic : public CDialog {
 public:
  static constexpr UINT IDD = IDD_METER_STATIC;
  static constexpr int IDC_LIST = 1372;
  static constexpr int IDC_YEAR = 1373;
  static constexpr int IDC_MONTH = 1006;
  static constexpr int IDC_STATE = 1374;
  static constexpr int IDC_QUERY = 1375;
  static constexpr int IDC_SEND = 1376;

  // Frames go out on `link` (null: the page cannot send).
  CDlgMeterStatic(CMapComm* link, QWidget* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShareColumns();
  void OnQuery();
  void OnSend();

  CMapComm* m_link;
  std::vector<Comm_Meter> m_readings;  // those the list shows, in its order
  QComboBox* m_year;
  QComboBox* m_month;
  QComboBox* m_state;
  QPushButton* m_send;
  CListCtrlCl* m_list;
};
