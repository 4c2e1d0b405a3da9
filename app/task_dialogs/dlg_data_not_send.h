#pragma once
// The page "数据发送" of the task manager (IDD_DATA_NOT_SEND): the records the
// open project's backup database still holds, which the server has not
// confirmed. The row buttons take a record out of the upload (50032) or
// open what it carries (50033): a collected feature in its attribute
// table, a defect in the defect tab in view mode; arrival reports cannot
// be edited. "核查数据发送情况" (IDC_CHECK_SEND) asks the server which
// records it holds; its answers (kMsgDataSendInfo and
// kMsgDataSendInfoGroup) remove those rows. Records of the project that
// wait in copies of its backup set aside (upload/set_aside_copies.h), which
// are never sent automatically, are told beneath the count, with the files
// that hold them.
//
// The upload queue, the server link, the project and the defect store are
// the frame's and the view's, through FaultWork(). While the page exists
// DataNotSendDlg() points at it, so the frame delivers the answers here.
//   auto* page = new CDlgDataNotSend(sheet);
//   sheet->AddPage(L"数据发送", page, CDlgDataNotSend::IDD);

#include "geo_string.h"
#include "login/network_dialogs.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

class CListCtrlCl;
class QLabel;

class CDlgDataNotSend : public CDialog, public IDataNotSendDlg {
 public:
  static constexpr UINT IDD = IDD_DATA_NOT_SEND;
  static constexpr int IDC_LIST = 1317;
  static constexpr int IDC_CHECK_SEND = 1329;
  static constexpr int IDC_COUNT = 1333;
  // Ours: the template has no word of copies set aside.
  static constexpr int IDC_SET_ASIDE = 1334;
  static constexpr const wchar_t* kSetAsideRecords =
      L"另有%d条未发送数据已另存于%ls，不再自动发送。";

  explicit CDlgDataNotSend(QWidget* parent = nullptr);
  ~CDlgDataNotSend() override;

  CListCtrlCl* GetList() const { return m_list; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;

  void OnBnClickedCheckSend();
  void OnSendInfo(const Comm_DataSendInfo& info) override;
  void OnSendInfoGroup(const Comm_DataSendInfo_Group& infos) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The controls placed to the page's size.
  void LayOut();
  void UpdateCountText();
  void ShowSetAsideRecords();
  void DeleteRow(int row);
  void EditGatherRow(int row);
  void EditDefectRow(int row);
  // The row's record out of the upload: an arrival report is marked sent,
  // any other record deleted. False when the backup refused.
  bool RemoveRecord(int row);
  // Takes out every row the answer covers whose layer name, after
  // `layerPrefix`, is the answer's layer. An answer for another project
  // changes nothing.
  void ApplyAnswer(const Comm_DataSendInfo& info, const Geo_string& layerPrefix);

  CListCtrlCl* m_list;
  QLabel* m_countText;
  QLabel* m_setAsideText;  // hidden while nothing of the project is set aside
};
