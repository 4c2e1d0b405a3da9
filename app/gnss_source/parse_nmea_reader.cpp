// The GNSS reader thread: it polls the source every 100 ms, and the
// complete lines it read are framed into sentences, each parsed into its
// record and stored into the live GNSS state.

#include <chrono>
#include <thread>

#include "geo_message_box.h"
#include "gnss_source/parse_nmea.h"
#include "settings/gga_diff_state.h"
#include "settings/global_data.h"

namespace {

constexpr int kReadSize = 2048;
constexpr auto kPollPause = std::chrono::milliseconds(100);
constexpr std::int64_t kSourceWaitMicroseconds = 1'000'000;

bool Contains(const std::string& address, const char* kind) {
  return address.find(kind) != std::string::npos;
}

}  // namespace

std::uint32_t CParseNMEA::ReaderProc(void* self) {
  static_cast<CParseNMEA*>(self)->GnssReadLoop();
  return 0;
}

void CParseNMEA::GnssReadLoop() {
  while (!m_stop) {
    if (!m_serial && !IsConnected()) {
      std::this_thread::sleep_for(kPollPause);
      continue;
    }
    char buffer[kReadSize] = {};
    const int count = ReadSource(buffer, kReadSize);
    if (count > 0) {
      TakeReceived(std::string_view(buffer, count), ReadsBridgePort(m_sourceType));
    }
    std::this_thread::sleep_for(kPollPause);
  }
}

int CParseNMEA::ReadSource(char* buffer, int size) {
  if (m_serial) {
    int count = 0;
    return m_serial->read(reinterpret_cast<std::uint8_t*>(buffer), size, count) ? count : 0;
  }
  return ReadConnection(buffer, size);
}

// A failed wait or receive, or the peer's end of the stream, ends the
// reader: there is no reconnection. Only a failed wait on the bridge's
// connection is reported.
int CParseNMEA::ReadConnection(char* buffer, int size) {
  Geo_Socket connection = Connection();
  const bool datagrams = ReceiverTypeRowOf(m_sourceType).link == ReceiverLink::Udp;
  const std::int32_t ready = connection.waitReadable(kSourceWaitMicroseconds);
  if (ready == 0) return 0;
  std::int32_t count = -1;
  if (ready > 0)
    count = datagrams ? connection.recvFrom(buffer, size, 0, nullptr, nullptr)
                      : connection.recv(buffer, size, 0);
  else if (!datagrams)
    Geo_MessageBox(L"天宝GPS服务异常!", nullptr, MB_OK);
  if (count > 0) return count;
  CloseConnection();
  m_stop = true;
  return 0;
}

void CParseNMEA::TakeReceived(std::string_view bytes, bool fromBridge) {
  std::lock_guard guard(m_lock);
  const std::string lines = m_received.Add(bytes);
  if (!lines.empty()) ParseGnssSentence(lines, fromBridge);
}

bool CParseNMEA::FrameSentences(std::string_view text) { return m_framer.Frame(text, m_sentences); }

void CParseNMEA::ParseGnssSentence(std::string_view text, bool fromBridge) {
  if (!FrameSentences(text)) return;
  NoteHeard();
  if (!ReceiverTypeRowOf(m_sourceType).dispatches) return;
  for (const NmeaSentence& sentence : m_sentences) DispatchSentence(sentence, fromBridge);
}

// A record whose parse failed keeps its values; GGA, RMC and the correction
// status are stored even then, the others only after a good parse.
void CParseNMEA::DispatchSentence(const NmeaSentence& sentence, bool fromBridge) {
  CGlobalData& global = *CGlobalData::GetInstance();
  const std::string& address = sentence.address;
  const Geo_string body(sentence.body);
  if (Contains(address, "GGA")) {
    if (m_gga.Parse(body)) SetDiffStateFromGga(global, m_gga);
    global.SetGga(m_gga);
    global.GetGgaEvent().set();
  } else if (Contains(address, "GST")) {
    if (m_gst.Parse(body)) global.SetGst(m_gst);
  } else if (Contains(address, "GSA")) {
    if (m_gsa.Parse(body)) global.SetGsa(m_gsa);
  } else if (Contains(address, "GSV")) {
    if (m_gsv.Parse(Geo_string(address), body)) global.SetGsv(m_gsv);
  } else if (Contains(address, "ZDA")) {
    if (m_zda.Parse(body)) global.SetZda(m_zda);
  } else if (Contains(address, "RMC")) {
    m_rmc.Parse(body);
    global.SetRmc(m_rmc);
  } else if (address == "GPRTC" && fromBridge) {
    m_rtcm.Parse(body);
    global.SetRtcm(m_rtcm);
  } else if (address == "GPRCG" && fromBridge) {
    if (m_rcg.Parse(body)) global.SetGpsConfig(m_rcg);
  }
}
