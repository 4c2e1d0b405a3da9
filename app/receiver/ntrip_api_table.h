#pragma once
// The NTRIP client library's entry points as the main program binds them by
// name (ntrip_api.h declares them): 20 of its exports, all but
// OpenDiffPort. The library is loaded by the GNSS source client when a
// type-6 source opens (CParseNMEA::GetNtripModule) and never freed, so a
// table once filled stays valid for the process. UI thread.

#include "ntrip_api.h"

struct NtripApiTable {
  IsConNetProc IsConNet = nullptr;
  ConnectNetProc ConnectNet = nullptr;
  GetWorkedProc GetWorked = nullptr;
  SetDiffHandleProc SetDiffHandle = nullptr;
  GetNtripParaProc GetNtripPara = nullptr;
  ConfigNtripProc ConfigNtrip = nullptr;
  ConfigMountPointProc ConfigMountPoint = nullptr;
  GetSTSizeProc GetSTSize = nullptr;
  GetSourceTableProc GetSourceTable = nullptr;
  StartNtripProc StartNtrip = nullptr;
  StopProc Stop = nullptr;
  StartGetSourceTableProc StartGetSourceTable = nullptr;
  GetRevSizeProc GetRevSize = nullptr;
  GetNtripHintProc GetNtripHint = nullptr;
  SetLocalCoordinateProc SetLocalCoordinate = nullptr;
  SetBoardTypeProc SetBoardType = nullptr;
  SetSendGGAIntervalProc SetSendGGAInterval = nullptr;
  GetBoardTypeProc GetBoardType = nullptr;
  GetSendGGAIntervalProc GetSendGGAInterval = nullptr;
  SetUIHandleProc SetUIHandle = nullptr;
};

// The process-wide table.
extern NtripApiTable g_ntripApi;

// Binds the 20 names of the library loaded by the GNSS source client into
// g_ntripApi, in the order above. Without a library: the message
// "Dravik板卡驱动初始化失败！" and false. A library lacking a name: false
// without a message, the table as it was. Otherwise the debug line
// "Load API functions successfully!" and true.
bool LoadNtripApi();
