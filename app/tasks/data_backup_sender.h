#pragma once
// The upload sender of the network working mode, as far as the main frame
// drives it: started on the frame's server link, its periodic re-queue run
// from the frame's server pump, stopped with the frame. For now each call
// is only recorded (stand_in_calls.h).

#include <cstdint>

class CMapComm;

class CDataBackupSender {
 public:
  void Start(CMapComm* link);
  void Stop();
  void OnTimer(std::uint32_t elapsedSeconds);

 private:
  CMapComm* m_link = nullptr;  // not owned
};
