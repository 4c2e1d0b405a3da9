#pragma once
// The GNSS bridge service: it owns the receiver, keeps its latest position,
// satellites and correction state in one record per sentence, accepts one
// client at a time on 127.0.0.1 and pushes the sentences to it, runs its
// commands, and logs to "gpsLog.txt", "np.log" and "nq.log".
//
// Threads: the main thread (start-up, then it waits for "svrexit" and
// joins the rest), the receiver's event deliveries, and four workers made
// in this order: client receive, accept, sentence send, VRS watchdog; a
// bridge tied to the program that started it has a fifth, which ends the
// service as "svrexit" does when that program is gone. Each
// record has its own lock, taken one at a time; only the position and
// status events append to their logs and ask the receiver while holding
// the GGA lock.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bridge_commands.h"
#include "bridge_records.h"
#include "client_set.h"
#include "geo_socket.h"
#include "geo_sync.h"
#include "receiver_sdk.h"
#include "service_log_file.h"

class CGPServer : public IReceiverEvents, public BridgeHost {
 public:
  // Start-up: fresh service log, the receiver, the listener and the workers.
  // When the receiver cannot be loaded it logs so and releases it; Run then
  // ends at once. `starterPipe`: the descriptor of the tether to the
  // program that started it (starter_tether.h), if it is tied.
  explicit CGPServer(std::optional<int> starterPipe = std::nullopt);
  ~CGPServer() override;
  CGPServer(const CGPServer&) = delete;
  CGPServer& operator=(const CGPServer&) = delete;

  // Waits until "svrexit", joins every worker, closes the receiver and
  // logs; the process's exit code. A bridge that could not listen unloads
  // the receiver and ends at once with 1.
  int Run();

  // The receiver's events.
  void OnNewPosition(const IReceiverPosition& position) override;
  void OnSatelliteList(const IReceiverSatelliteList& satellites) override;
  void OnVelocity() override;
  void OnPdop() override;
  void OnNewGPSStatus(int status, const Geo_string& text) override;
  void OnDifferentialState(int state, const Geo_string& text) override;
  void OnCorrectionSource(int source, const Geo_string& text) override;
  void OnHdop() override;
  void OnVrsLink(int source, int linkState) override;

  // BridgeHost.
  void ServiceLog(const Geo_string& text) override;
  // "svrexit", on the receive thread: stops the workers without waiting
  // for any of them; Run does the rest.
  void ShutDown() override;

 private:
  bool LoadReceiverSdk();
  void UnloadReceiverSdk();
  bool CreateServer();

  void ClientReceiveThread();
  void AcceptThread();
  void NmeaSendThread();
  void VrsWatchdogThread();
  void StarterWatchThread();

  // Reads and runs what one client sent; false when its stream is over.
  bool serveReceive(const ClientPtr& client);
  // Sends the sentence of a ready record to the served client.
  template <class Record>
  void sendRecord(Geo_Lock& lock, const Record& record, std::string (*build)(const Record&));
  // The restart of a VRS link whose differential counter stood still.
  void restartVrs(int reconnection);

  std::unique_ptr<IReceiver> m_receiver;  // null only before loading
  std::uint32_t m_adviseCookie = 0;
  int m_receiverType = 0;
  std::optional<BridgeCommands> m_commands;  // made once the receiver is loaded
  bool m_started = false;
  std::atomic<bool> m_stopping{false};
  Geo_Event m_stopEvent{true};  // set with m_stopping; wakes every worker's wait
  Geo_Event m_exitAsked{true};  // set by "svrexit" for Run
  Geo_Socket m_listener;
  Geo_Event m_ggaReady{false};
  Geo_Event m_gsaReady{false};
  Geo_Event m_gsvReady{false};
  Geo_Event m_rmcReady{false};
  Geo_Event m_rtcReady{false};
  std::vector<std::thread> m_workers;  // in creation order
  ClientSet m_clients;
  Geo_Lock m_ggaLock;
  Geo_Lock m_gsaLock;
  Geo_Lock m_gsvLock;
  Geo_Lock m_rmcLock;
  Geo_Lock m_rtcLock;
  GgaRecord m_gga;
  GsaRecord m_gsa;
  GsvRecord m_gsv;
  RmcRecord m_rmc;
  RtcRecord m_rtc;
  ServiceLogFile m_log;
  std::chrono::seconds m_vrsStallLimit;  // how long a still counter means a stalled link
  std::optional<int> m_starterPipe;      // the tether to its starter, watched once it serves
};
