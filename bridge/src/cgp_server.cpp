// Start-up, the service log and shut-down of the bridge.

#include "cgp_server.h"

#include <sys/socket.h>

#include <mutex>

#include "geo_env_setting.h"
#include "geo_path.h"

namespace {

// The main program's port for the bridge; tests run their own.
constexpr std::uint16_t kBridgePort = 2000;
// Default of OMBRIX_VRS_WATCHDOG_S.
constexpr long kDefaultVrsStallSeconds = 30;

std::chrono::seconds VrsStallLimit() {
  const std::optional<long> seconds = Geo_GetEnvNumber("OMBRIX_VRS_WATCHDOG_S");
  return std::chrono::seconds(seconds && *seconds > 0 ? *seconds : kDefaultVrsStallSeconds);
}

}  // namespace

CGPServer::CGPServer(std::optional<int> starterPipe)
    : m_vrsStallLimit(VrsStallLimit()), m_starterPipe(starterPipe) {
  m_log.Open(Geo_JoinPath(Geo_GetProgramFolder(), L"gpsLog.txt"));
  const bool loaded = LoadReceiverSdk();
  Geo_SocketStartup(GEO_SOCKET_VERSION);
  if (!loaded) {
    ServiceLog(L"加载天宝SDK失败！");
    UnloadReceiverSdk();
    return;
  }
  m_started = CreateServer();
}

// Run has joined the workers and unloaded the receiver by now.
CGPServer::~CGPServer() = default;

bool CGPServer::LoadReceiverSdk() {
  std::string failure;
  m_receiver = CreateReceiver(failure);
  if (!m_receiver || !m_receiver->Advise(this, m_adviseCookie)) return false;
  m_receiverType = m_receiver->GetReceiverInfo();
  m_commands.emplace(*m_receiver, m_receiverType, *this);
  ServiceLog(L"加载天宝sdk成功！");
  return true;
}

void CGPServer::UnloadReceiverSdk() {
  if (m_receiver) {
    if (m_commands) {
      if (m_receiver->IsReceiverOpen()) m_receiver->CloseReceiver();
      m_receiver->Unadvise(m_adviseCookie);
    }
    m_commands.reset();
    m_receiver.reset();
  }
  Geo_SocketCleanup();
  ServiceLog(L"服务器成功退出！");
  m_log.Close();
}

bool CGPServer::CreateServer() {
  if (!m_listener.createTcpServerOn(L"127.0.0.1",
                                    Geo_GetEnvPort("OMBRIX_GNSS_BRIDGE_PORT", kBridgePort))) {
    return false;
  }
  ServiceLog(L"创建服务器成功！");
  m_workers.emplace_back(&CGPServer::ClientReceiveThread, this);
  m_workers.emplace_back(&CGPServer::AcceptThread, this);
  m_workers.emplace_back(&CGPServer::NmeaSendThread, this);
  m_workers.emplace_back(&CGPServer::VrsWatchdogThread, this);
  if (m_starterPipe) m_workers.emplace_back(&CGPServer::StarterWatchThread, this);
  ServiceLog(L"创建监听和接收线程成功！");
  return true;
}

void CGPServer::ServiceLog(const Geo_string& text) { m_log.Write(text); }

void CGPServer::ShutDown() {
  m_stopping = true;
  m_stopEvent.set();
  m_listener.shutdown(SHUT_RDWR);
  m_clients.ShutDownAll();
  m_exitAsked.set();
}

int CGPServer::Run() {
  if (!m_receiver) return 0;
  // A bridge that cannot listen (its port is another's) serves no client,
  // so no client could ever tell it to exit.
  if (!m_started) {
    ServiceLog(L"创建服务器失败！");
    UnloadReceiverSdk();
    return 1;
  }
  m_exitAsked.wait();
  for (std::thread& worker : m_workers) worker.join();
  m_workers.clear();
  m_listener.close(false);
  if (m_receiver->IsReceiverOpen()) {
    ServiceLog(L"用户关闭GPS！");
    m_receiver->CloseReceiver();
  }
  ServiceLog(L"用户请求关闭GPS服务！");
  UnloadReceiverSdk();
  return 0;
}
