#pragma once
// The customer page of the meter tab (IDD_METER_INFO): the customer's record
// as eleven rows of field name and value.

#include "comm_meter_records.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

class CListCtrlCl;

class CDlgMeterInfo : public CDialog {
 public:
  static constexpr UINT IDD = IDD_METER_INFO;
  static constexpr int IDC_LIST = 1367;

  explicit CDlgMeterInfo(QWidget* parent);

  // The record's values in the second column, in the rows' order.
  void SetMeterInfo(const Comm_Meter& meter);

  BOOL OnInitDialog() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  CListCtrlCl* m_list;
};
