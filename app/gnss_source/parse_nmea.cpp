// The GNSS client's life and its sources: opening, closing, the bridge's
// start and the NTRIP client library.

#include <signal.h>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "geo_env_setting.h"
#include "geo_error.h"
#include "geo_message_box.h"
#include "gnss_source/bridge_record.h"
#include "gnss_source/gnss_commands.h"
#include "gnss_source/parse_nmea.h"
#include "ntrip_api.h"
#include "settings/global_data.h"

namespace {

std::mutex instanceMutex;
CParseNMEA* instance = nullptr;

// The serial line of every GNSS receiver: 8 data bits, no parity, one stop
// bit, read when bytes arrive.
constexpr std::uint8_t kDataBits = 8;

// A receiver reports once a second: three epochs without a sentence are no
// gap of a slow line.
constexpr long kSilenceMilliseconds = 3000;

// How long a bridge is given for each way of ending it; the bridge ends at
// once on svrexit and on the system's request.
constexpr auto kBridgeEndingGrace = std::chrono::seconds(1);
constexpr auto kBridgeExitPoll = std::chrono::milliseconds(20);

// The bridge, by the name the program folder's programs are started by.
constexpr const wchar_t* kBridgeProgram = L"gnss_bridge.exe";

}  // namespace

CParseNMEA* CParseNMEA::GetInstance() {
  std::lock_guard guard(instanceMutex);
  if (!instance) instance = new CParseNMEA();
  return instance;
}

void CParseNMEA::DestroyInstance() {
  std::lock_guard guard(instanceMutex);
  delete instance;
  instance = nullptr;
}

CParseNMEA::CParseNMEA() { Geo_SocketStartup(GEO_SOCKET_VERSION); }

// A source still open at exit is only stopped: the commands of a close are
// for the caller to send. A bridge of this program still running then (it
// missed its svrexit, or never got one) would outlive the program.
CParseNMEA::~CParseNMEA() {
  StopReader();
  CloseConnection();
  m_serial.reset();
  if (m_bridge.ProcessId() > 0) EndBridge();
  Geo_SocketCleanup();
}

bool CParseNMEA::OpenGnssSource(int sourceType) {
  m_sourceType = sourceType;
  switch (ReceiverTypeRowOf(sourceType).link) {
    case ReceiverLink::Bridge:
    case ReceiverLink::LocalService:
      return OpenServiceSource();
    case ReceiverLink::Udp:
      return OpenUdpSource();
    case ReceiverLink::Serial:
      return OpenSerialSource();
  }
  return false;
}

bool CParseNMEA::OpenServiceSource() {
  m_stop = false;
  if (!ConnectToBridge()) {
    Geo_MessageBox(L"天宝gps服务异常！", nullptr, MB_OK);
    return false;
  }
  const bool localService = ReceiverTypeRowOf(m_sourceType).link == ReceiverLink::LocalService;
  SendGnssCommand(localService ? kLocalServiceOpenRequest : kGnssOpenCommand);
  StartReader();
  return true;
}

bool CParseNMEA::OpenUdpSource() {
  m_stop = false;
  {
    std::lock_guard guard(m_lock);
    if (!m_socket.createUdpServer(GnssUdpPort())) return false;
  }
  StartReader();
  return true;
}

bool CParseNMEA::OpenSerialSource() {
  m_stop = false;
  const GpsConfig config = CGlobalData::GetInstance()->GetGpsConfig();
  try {
    m_serial = std::make_unique<Geo_SerialPort>();
    m_serial->open(config.Port, static_cast<std::uint32_t>(config.Baud), GEO_NOPARITY, kDataBits,
                   GEO_ONESTOPBIT, GEO_EV_RXCHAR);
    m_serial->startReader();
  } catch (const Geo_Exception& e) {
    m_serial.reset();
    const Geo_string text = Geo_string(L"打开串口失败<<") + e.message;
    Geo_MessageBox(text.c_str(), nullptr, MB_OK);
    return false;
  }
  StartReader();
  if (ReceiverTypeRowOf(m_sourceType).ntripLibrary) LoadNtripModule();
  return true;
}

void CParseNMEA::LoadNtripModule() {
  if (m_ntripModule) return;
  m_ntripModule = LoadLibrary(L"NtripAgent.dll");
  if (!m_ntripModule) {
    Geo_MessageBox(L"Dravik板卡驱动初始化失败,无法进行查分定位！", nullptr, MB_OK);
    return;
  }
  // The library reads its settings as it starts; a password it could not
  // read back is said here, once a program run, since nothing else shows
  // the library's status.
  const auto hint =
      reinterpret_cast<GetNtripHintProc>(GetProcAddress(m_ntripModule, "GetNtripHint"));
  char text[256] = {};
  if (hint) hint(text);
  if (std::strcmp(text, kNtripHintPasswordLost) == 0)
    Geo_MessageBox(L"保存的差分服务密码已无法读取，请在差分设置中重新输入密码。", nullptr, MB_OK);
}

int CParseNMEA::GetSerialHandle() const { return m_serial ? m_serial->getHandle() : -1; }

void CParseNMEA::CloseGnssSource() {
  StopReader();
  const ReceiverLink link = ReceiverTypeRowOf(m_sourceType).link;
  if (ReadsBridgePort(m_sourceType)) {
    SendCloseGps();
    // The local service ends with its client; a bridge ends only when it
    // is the one started here: another program's bridge may be the one
    // listening, once this program's has ended.
    if (link == ReceiverLink::LocalService || OwnBridgeRuns()) SendSvrExit();
  } else if (link == ReceiverLink::Udp) {
    CloseConnection();
  }
  ReleaseDiffHandle();
  m_serial.reset();
}

// The library holds a duplicate of the port's descriptor: a session is
// stopped and told to close its copy, so that nothing writes to the port
// after it closes and the device opens exclusively again.
void CParseNMEA::ReleaseDiffHandle() {
  if (!m_diffHandleGiven) return;
  m_diffHandleGiven = false;
  const auto stop = reinterpret_cast<StopProc>(GetProcAddress(m_ntripModule, "Stop"));
  const auto setDiffHandle =
      reinterpret_cast<SetDiffHandleProc>(GetProcAddress(m_ntripModule, "SetDiffHandle"));
  if (stop) stop(0);
  if (setDiffHandle) setDiffHandle(-1);
}

void CParseNMEA::ExitGnssService() {
  if (OwnBridgeRuns()) SendSvrExit();
}

bool CParseNMEA::OwnBridgeRuns() { return m_bridge.ProcessId() > 0 && !m_bridge.PollExit(); }

bool CParseNMEA::LaunchGnssService() {
  // Two bridges would serve one receiver at once, each with its own port
  // settings and logs.
  if (OwnBridgeRuns()) {
    if (!m_bridgeExitSent) return true;
    EndBridge();
  }
  m_bridgeExitSent = false;
  Geo_StarterTether tether;
  if (!m_bridge.Start(kBridgeProgram, tether.Arguments(), tether.ProgramEnd())) return false;
  tether.Started();
  // A bridge no record names would outlive a killed program unseen, holding
  // the receiver and its port: it stays tied to this program. One the
  // record names is let go, for the next start to find.
  const std::optional<Geo_ProcessStamp> bridge = Geo_ProcessStamp::Of(m_bridge.ProcessId());
  if (bridge && KeepBridgeRecord(*bridge)) tether.LetGo();
  m_bridgeTether = std::move(tether);
  return true;
}

void CParseNMEA::StartGnssService(const GpsConfig& config) {
  const bool kept = OwnBridgeRuns() && !m_bridgeExitSent;
  LaunchGnssService();
  if (SendGnssConfig(config) || !kept) return;
  EndBridge();
  LaunchGnssService();
  SendGnssConfig(config);
}

void CParseNMEA::EndBridge() {
  for (const int ending : {0, SIGTERM, SIGKILL}) {
    if (ending == 0 && !m_bridgeExitSent) continue;
    // Signalled only while not reaped: its id cannot name another process.
    if (ending != 0 && !m_bridge.PollExit()) ::kill(m_bridge.ProcessId(), ending);
    for (std::chrono::milliseconds waited{0}; waited < kBridgeEndingGrace;
         waited += kBridgeExitPoll) {
      if (m_bridge.PollExit()) {
        ForgetBridgeRecord();
        return;
      }
      std::this_thread::sleep_for(kBridgeExitPoll);
    }
  }
}

void CParseNMEA::EndLeftoverBridge() {
  const std::optional<BridgeRecord> leftover = ReadBridgeRecord();
  if (!leftover || leftover->bridge.ProcessId() == m_bridge.ProcessId()) return;
  // The record of a folder copied while its program ran names that
  // program's live bridge, and a stamp the record was given may name any
  // process: only this folder's own bridge is ended.
  if (!leftover->NamesAnotherFolder() && leftover->bridge.IsProgramOfThisFolder(kBridgeProgram))
    leftover->bridge.End(kBridgeEndingGrace);
  ForgetBridgeRecord();
}

void CParseNMEA::StartReader() {
  m_silence = std::chrono::milliseconds(
      Geo_GetEnvNumber("OMBRIX_GNSS_SILENCE_MS").value_or(kSilenceMilliseconds));
  NoteHeard();
  Geo_CreateThread(&m_reader, ReaderProc, this, 0, 0);
  m_readerStarted = true;
}

void CParseNMEA::NoteHeard() {
  m_lastHeard = std::chrono::steady_clock::now().time_since_epoch().count();
}

bool CParseNMEA::IsSourceSilent() const {
  if (!m_readerStarted) return false;
  // The reader sets the stop flag itself when the peer ends the connection.
  if (m_stop) return true;
  const std::chrono::steady_clock::time_point heard{
      std::chrono::steady_clock::duration(m_lastHeard.load())};
  return std::chrono::steady_clock::now() - heard >= m_silence;
}

// The reader notices the flag within one wait of the source (1 s at most)
// and one pause.
void CParseNMEA::StopReader() {
  m_stop = true;
  if (!m_readerStarted) return;
  Geo_JoinThread(m_reader);
  m_readerStarted = false;
}
