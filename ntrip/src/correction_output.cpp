// Where the correction stream goes: the receiver's serial port, adopted
// from the caller or opened here, and the board's start-up commands.

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <thread>

#include "caster_connection.h"
#include "caster_session.h"
#include "correction_port.h"
#include "geo_error.h"
#include "geo_serial_port.h"
#include "ntrip_log.h"

namespace {

// How long a full port may hold one write up.
constexpr int kPortDrainMilliseconds = 1000;
// A port that has room takes a piece this small without blocking, so a
// slow or stuck port holds the worker up only between pieces, where a stop
// ends the write. The descriptor's blocking mode is the caller's, shared
// with its dup, and stays as it is.
constexpr std::size_t kPortPiece = 256;
constexpr auto kCommandPause = std::chrono::milliseconds(100);

}  // namespace

void CasterSession::SetDiffHandle(int descriptor) {
  std::lock_guard guard(m_serialLock);
  CloseSerial();
  m_serial = descriptor < 0 ? -1 : descriptor;
}

int CasterSession::OpenSerialPort(int port, int baud) {
  std::lock_guard guard(m_serialLock);
  CloseSerial();
  const int fd = OpenCorrectionPort(port, baud);
  if (fd < 0) {
    DebugText("Open Port Err:" + std::to_string(Geo_GetLastError()) + "\r\n");
    return 0;
  }
  m_serial = fd;
  m_serialOpened = true;
  return 1;
}

void CasterSession::CloseSerial() {
  if (m_serial < 0) return;
  // An adopted descriptor shares its port with the caller: the port's
  // exclusive flag stays the caller's.
  if (m_serialOpened) {
    Geo_CloseSerialDevice(m_serial);
  } else {
    ::close(m_serial);
  }
  m_serial = -1;
  m_serialOpened = false;
}

void CasterSession::SendBoardInitCommands() {
  int boardType = 0;
  {
    std::lock_guard guard(m_lock);
    boardType = m_boardType;
  }
  static constexpr std::string_view kCommands[][2] = {
      {"interfacemode auto auto on\r\n", {}},
      {"$JDIFF,EXCLUDE,SBAS,EDIF\r\n", "$JDIFF\r\n"},
      {"interfacemode auto novatel on\r\n", {}},
  };
  if (boardType < 0 || boardType > 2) return;
  std::lock_guard guard(m_serialLock);
  if (m_serial < 0) return;
  for (std::string_view command : kCommands[boardType]) {
    if (command.empty()) continue;
    const bool written = WriteToPort(command.data(), command.size());
    std::this_thread::sleep_for(kCommandPause);
    if (!written) WriteToPort(command.data(), command.size());
  }
}

bool CasterSession::WriteToPort(const char* data, std::size_t size) {
  while (size > 0) {
    if (WaitOrStop(m_serial, POLLOUT, m_stopEvent.getHandle(), kPortDrainMilliseconds) <= 0) {
      return false;
    }
    const ssize_t written = ::write(m_serial, data, std::min(size, kPortPiece));
    if (written > 0) {
      data += written;
      size -= static_cast<std::size_t>(written);
    } else if (written == 0 || (errno != EINTR && errno != EAGAIN)) {
      return false;
    }
  }
  return true;
}

void CasterSession::Deliver(const std::string& data) {
  if (data.empty()) return;
  {
    std::lock_guard guard(m_serialLock);
    if (m_serial >= 0) WriteToPort(data.data(), data.size());
  }
  std::lock_guard guard(m_lock);
  m_receivedBytes += static_cast<int>(data.size());
}
