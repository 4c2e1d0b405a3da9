#pragma once
// The upload sender of the network working mode, as far as the main frame
// drives it: started on the frame's server link, its periodic re-queue run
// from the frame's server pump, stopped with the frame. For now each call
// is only recorded (stand_in_calls.h).

#include <cstdint>

#include "geo_string.h"

class CMapComm;

class CDataBackupSender {
 public:
  void Start(CMapComm* link);
  void Stop();
  void OnTimer(std::uint32_t elapsedSeconds);
  // The server confirmed the record of `dataId`: its backup row goes
  // (arrival reports are marked sent instead).
  bool DeleteRecord(const Geo_string& dataId);
  bool MarkInPlaceSent(const Geo_string& dataId);

 private:
  CMapComm* m_link = nullptr;  // not owned
};
