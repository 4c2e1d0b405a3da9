#pragma once
// What the main frame hands the dialogs of the network working mode while
// they are open: each dialog implements its interface and registers itself
// for its life (LoginDlg() and its neighbours below answer it); null while
// no such dialog exists. UI thread.

#include "comm_meter_records.h"
#include "comm_task_data_records.h"
#include "frame/registered_host.h"
#include "geo_string.h"

// The login dialog (IDD_LOGIN).
class ILoginDlg {
 public:
  virtual void SetStatusText(const Geo_string& text) = 0;
  virtual void SetProgress(int percent) = 0;  // 0 to 100
  // Closes the dialog as its exit button does.
  virtual void OnBnClickedExit() = 0;

 protected:
  ~ILoginDlg() = default;
};

// The task and project chooser (IDD_CHOSE_PROJ).
class IChoseProjDlg {
 public:
  virtual void OnTaskListReceived(const Comm_TQueryAck_Group& tasks) = 0;

 protected:
  ~IChoseProjDlg() = default;
};

// The list of data not yet sent.
class IDataNotSendDlg {
 public:
  virtual void OnSendInfo(const Comm_DataSendInfo& info) = 0;              // kMsgDataSendInfo
  virtual void OnSendInfoGroup(const Comm_DataSendInfo_Group& infos) = 0;  // kMsgDataSendInfoGroup

 protected:
  ~IDataNotSendDlg() = default;
};

// The meter page.
class IMeterTabDlg {
 public:
  virtual void SetMeterData(const Comm_Meter& meter) = 0;

 protected:
  ~IMeterTabDlg() = default;
};

// Each dialog while it exists; null otherwise.
inline ILoginDlg* LoginDlg() { return RegisteredHost<ILoginDlg>::Get(); }
inline IChoseProjDlg* ChoseProjDlg() { return RegisteredHost<IChoseProjDlg>::Get(); }
inline IDataNotSendDlg* DataNotSendDlg() { return RegisteredHost<IDataNotSendDlg>::Get(); }
inline IMeterTabDlg* MeterTabDlg() { return RegisteredHost<IMeterTabDlg>::Get(); }
