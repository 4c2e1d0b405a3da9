#include "network_dialogs.h"

#include "task_host.h"

ILoginDlg* g_pLoginDlg = nullptr;
IChoseProjDlg* g_pChoseProjDlg = nullptr;
IDataNotSendDlg* g_pDataNotSendDlg = nullptr;
ITaskHost* g_pTaskHost = nullptr;
