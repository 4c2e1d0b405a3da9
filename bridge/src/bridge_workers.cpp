// The workers. Each ends soon after `stopping` is set: every wait also
// watches the stop event.

#include <poll.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <mutex>

#include "bridge_sentences.h"
#include "cgp_server.h"
#include "peer_owner.h"
#include "platform_debug.h"
#include "starter_tether.h"

namespace {

// The turn of a worker without a client, and the receive wait.
constexpr int kIdleMs = 1000;
// The accept wait.
constexpr int kAcceptWaitMs = 2000;
// After a failed accept, so a lasting failure does not spin.
constexpr std::uint32_t kAcceptRetryMs = 100;
// A command arrives within one receive of at most this many bytes.
constexpr int kReceiveBytes = 1024;
// How often a stalled VRS link is restarted in one run.
constexpr int kMaxVrsReconnections = 25;
constexpr int kVrsLinked = 1;
constexpr int kVrsRestarting = 2;

bool Readable(const pollfd& entry) { return (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0; }

}  // namespace

void CGPServer::ClientReceiveThread() {
  while (!m_stopping) {
    const std::vector<ClientPtr> clients = m_clients.Readable();
    if (clients.empty()) {
      m_stopEvent.waitFor(kIdleMs);
      continue;
    }
    std::vector<pollfd> waits{{m_stopEvent.getHandle(), POLLIN, 0}};
    for (const ClientPtr& client : clients) waits.push_back({client->Descriptor(), POLLIN, 0});
    if (poll(waits.data(), waits.size(), kIdleMs) <= 0) continue;
    for (std::size_t i = 0; i < clients.size() && !m_stopping; ++i) {
      if (Readable(waits[i + 1]) && !serveReceive(clients[i])) m_clients.Drop(clients[i]);
    }
  }
}

bool CGPServer::serveReceive(const ClientPtr& client) {
  char buffer[kReceiveBytes];
  const int received = client->Receive(buffer, sizeof buffer);
  if (received <= 0) return false;
  const std::optional<Geo_string> command =
      ExtractCommand(std::string_view(buffer, static_cast<std::size_t>(received)));
  if (!command) return true;
  try {
    m_commands->DispatchCommand(*command, *client);
  } catch (const std::exception&) {
    ServiceLog(L"GPS接口调用失败！");
  }
  return true;
}

void CGPServer::AcceptThread() {
  const unsigned ownUser = geteuid();
  while (!m_stopping) {
    pollfd waits[] = {{m_stopEvent.getHandle(), POLLIN, 0},
                      {static_cast<int>(m_listener.getHandle()), POLLIN, 0}};
    if (poll(waits, 2, kAcceptWaitMs) <= 0 || !Readable(waits[1]) || m_stopping) continue;
    Geo_Socket accepted;
    if (!m_listener.accept(accepted)) {
      m_stopEvent.waitFor(kAcceptRetryMs);
      continue;
    }
    // Only the bridge's own user may drive the receiver and read the
    // caster password that the configuration reply carries.
    if (PeerOwner(accepted) != ownUser) {
      accepted.close(false);
      ServiceLog(L"拒绝其他用户的连接！");
      continue;
    }
    m_clients.Replace(std::make_shared<ClientConnection>(accepted));
    ServiceLog(L"用户请求连接GPS服务！");
  }
}

template <class Record>
void CGPServer::sendRecord(Geo_Lock& lock, const Record& record,
                           std::string (*build)(const Record&)) {
  std::string sentence;
  {
    std::lock_guard<Geo_Lock> hold(lock);
    sentence = build(record);
  }
  for (const ClientPtr& client : m_clients.Served()) client->Send(sentence);
}

// The thread sleeps until a record is ready, and a wait gives the first of
// those ready together: the sentences of one turn leave in the order of
// the table. Records made ready while no client is served wait for the
// next one.
void CGPServer::NmeaSendThread() {
  const struct {
    Geo_Event& ready;
    std::function<void()> send;
  } turn[] = {
      {m_ggaReady, [this] { sendRecord(m_ggaLock, m_gga, BuildGga); }},
      {m_rmcReady, [this] { sendRecord(m_rmcLock, m_rmc, BuildRmc); }},
      {m_gsaReady, [this] { sendRecord(m_gsaLock, m_gsa, BuildGsa); }},
      {m_gsvReady, [this] { sendRecord(m_gsvLock, m_gsv, BuildGsv); }},
      {m_rtcReady, [this] { sendRecord(m_rtcLock, m_rtc, BuildRtc); }},
  };
  std::vector<Geo_Event*> waits{&m_stopEvent};
  for (const auto& sentence : turn) waits.push_back(&sentence.ready);
  while (!m_stopping) {
    if (m_clients.Served().empty()) {
      m_stopEvent.waitFor(kIdleMs);
      continue;
    }
    const std::optional<std::size_t> ready = Geo_WaitForAnyEvent(waits, kIdleMs);
    if (ready && *ready > 0 && !m_stopping) turn[*ready - 1].send();
  }
  OutputDebugStringW(L"发送线程正常退出！\n");
}

void CGPServer::VrsWatchdogThread() {
  bool counterSeen = false;  // lastCounter holds a reading of the current link
  int lastCounter = 0;
  auto stillSince = std::chrono::steady_clock::now();
  int reconnections = 0;
  while (!m_stopping && !m_stopEvent.waitFor(kIdleMs)) {
    int linkState = 0;
    {
      std::lock_guard<Geo_Lock> lock(m_rtcLock);
      linkState = m_rtc.vrsLinkState;
    }
    if (linkState != kVrsLinked) {
      counterSeen = false;
      continue;
    }
    const int counter = m_receiver->GetStatus().GetDifferentialCounter();
    const auto now = std::chrono::steady_clock::now();
    if (!counterSeen || lastCounter != counter) {
      counterSeen = true;
      lastCounter = counter;
      stillSince = now;
    } else if (now - stillSince >= m_vrsStallLimit && reconnections < kMaxVrsReconnections) {
      restartVrs(++reconnections);
      counterSeen = false;
    }
  }
  OutputDebugStringW(L"重连线程正常退出！\n");
}

void CGPServer::restartVrs(int reconnection) {
  Geo_string line;
  line.format(L"第%d次差分重连！", reconnection);
  ServiceLog(line);
  {
    std::lock_guard<Geo_Lock> lock(m_rtcLock);
    m_rtc.vrsLinkState = kVrsRestarting;
  }
  m_rtcReady.set();
  m_receiver->StopVrs();
  m_receiver->StartVrs();
}

// A bridge whose starter is gone without letting it go was started by a
// program that could keep no record of it: nobody would find it again.
void CGPServer::StarterWatchThread() {
  if (Geo_WatchStarter(*m_starterPipe, m_stopEvent.getHandle()) != Geo_StarterWatch::Gone) return;
  ServiceLog(L"启动服务的程序已退出，服务随之退出！");
  ShutDown();
}
