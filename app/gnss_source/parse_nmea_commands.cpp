// The GNSS client's connection to the bridge on 127.0.0.1 and the commands
// it sends there; setconfig and setgps read the bridge's $GPRCG reply.

#include <chrono>
#include <thread>

#include "gnss_source/gnss_commands.h"
#include "gnss_source/parse_nmea.h"

namespace {

constexpr wchar_t kLoopback[] = L"127.0.0.1";
constexpr int kConfigAttempts = 10;  // the bridge may just have been started
constexpr int kSetGpsAttempts = 3;
constexpr auto kAttemptPause = std::chrono::seconds(1);
// A bridge that took the command answers at once; one that never answers
// must not hold the user interface.
constexpr std::int64_t kReplyWaitMicroseconds = 3'000'000;
constexpr int kConfigReplySize = 2048;
constexpr int kSetGpsReplySize = 1024;

}  // namespace

bool CParseNMEA::IsConnected() {
  std::lock_guard guard(m_lock);
  return m_socket.isOpen();
}

// A connection still open (one the reader gave up on included) is closed
// first, so that its descriptor is not lost.
bool CParseNMEA::ConnectToBridge() {
  std::lock_guard guard(m_lock);
  if (m_socket.isOpen()) m_socket.close(false);
  return m_socket.connectTcp(kLoopback, GnssBridgePort());
}

void CParseNMEA::CloseConnection() {
  std::lock_guard guard(m_lock);
  if (m_socket.isOpen()) m_socket.close(false);
}

Geo_Socket CParseNMEA::Connection() {
  std::lock_guard guard(m_lock);
  return m_socket;
}

void CParseNMEA::SendGnssCommand(std::string_view bytes) {
  std::lock_guard guard(m_lock);
  if (m_socket.isOpen() && !bytes.empty())
    m_socket.send(bytes.data(), static_cast<std::int32_t>(bytes.size()), 0);
}

void CParseNMEA::StartVrs() { SendGnssCommand(kGnssStartVrsCommand); }

void CParseNMEA::StopVrs() { SendGnssCommand(kGnssStopVrsCommand); }

void CParseNMEA::SendCloseGps() {
  if (!IsConnected()) return;
  if (ReceiverTypeRowOf(m_sourceType).sendsClose) SendGnssCommand(kGnssCloseCommand);
  CloseConnection();
}

void CParseNMEA::SendSvrExit() {
  if (!IsConnected() && !ConnectToBridge()) return;
  SendGnssCommand(kGnssExitCommand);
  m_bridgeExitSent = true;
  CloseConnection();
}

bool CParseNMEA::SendGnssConfig(GpsConfig config) {
  return SendAndDispatchReply(GnssSetConfigCommand(config), kConfigAttempts, kConfigReplySize);
}

void CParseNMEA::SendSetGps() {
  SendAndDispatchReply(kGnssSetGpsCommand, kSetGpsAttempts, kSetGpsReplySize);
}

// The first retry comes at once, every later one a second after the
// previous failure, which gives a bridge just started its time to listen.
bool CParseNMEA::SendAndDispatchReply(std::string_view command, int attempts, int replySize) {
  bool connectedHere = false;
  for (int attempt = 1; attempt <= attempts && !IsConnected(); ++attempt) {
    connectedHere = ConnectToBridge();
    if (!connectedHere && attempt > 1 && attempt < attempts)
      std::this_thread::sleep_for(kAttemptPause);
  }
  if (!IsConnected()) return false;
  SendGnssCommand(command);
  Geo_Socket connection = Connection();
  std::string reply(static_cast<std::size_t>(replySize), '\0');
  bool answered = false;
  if (connection.waitReadable(kReplyWaitMicroseconds) > 0) {
    const std::int32_t count = connection.recv(reply.data(), replySize, 0);
    answered = count > 0;
    if (answered) TakeReceived(std::string_view(reply.data(), count), true);
  }
  if (connectedHere) CloseConnection();
  return answered;
}
