#pragma once
// The NTRIP client's one session: the caster settings (kept in the registry
// under HKEY_LOCAL_MACHINE\software\Zephal\Ntrip), the source table (kept
// in "SourceTable.dat" in the program folder) and the one worker, which
// either downloads the table, reporting to a window by posting
// NTRIP_MSG_TABLE_OK or NTRIP_MSG_TABLE_FAILED, or brings the correction
// stream of a mount point to the receiver's serial port, reporting by
// NTRIP_MSG_CONNECTED, NTRIP_MSG_RECONNECTING and NTRIP_MSG_STOPPED.
//
// Every field is read and written under one lock, by the caller's thread
// and the worker alike; the serial port has a lock of its own, held while
// it is written, so that a slow port never holds up the callers that poll.
// One worker runs at a time: a start first stops the running one. A stop
// sets the stop flag, shuts the worker's socket down (which ends any wait
// of the worker at once) and joins it; a stopped worker posts nothing.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "geo_socket.h"
#include "geo_sync.h"
#include "source_table.h"
#include "win/window_handle.h"

class SessionReplyReader;

// What the last connection attempt ended in.
enum CasterConnectStatus : int {
  kConnectNone = 0,
  kConnectFailed = 2,
  kConnectBadPassword = 3,
  kConnectUnauthorized = 4,
  kConnectOtherReply = 5,
  kConnectReceiveError = 6,
};

// The settings the registry keeps, as the fields hold them (GBK text).
struct CasterSettings {
  char address[32];  // dotted IPv4 text; names are not resolved
  char mountPoint[64];
  char user[64];
  char password[64];
  int port;
  int ggaInterval;  // seconds, 1 to 100
  int boardType;    // 0, 1 or 2 select the board's start-up commands
};

class CasterSession {
 public:
  // LoadFromDisk: the socket layer, the settings and the saved table.
  CasterSession();
  // Stops a running worker first.
  ~CasterSession();
  CasterSession(const CasterSession&) = delete;
  CasterSession& operator=(const CasterSession&) = delete;

  // 1 when every value was read; a missing key or value keeps the fields'
  // values from there on.
  int LoadCasterSettings();
  // 1 when every value was written; the password is stored protected.
  int SaveCasterSettings();

  // Saves the settings and starts the download worker, which reports to
  // `window`; 1.
  int StartSourceTableUpdate(HWND window);
  // Saves the settings and starts the correction worker, which reports to
  // `window`; 1.
  int StartCorrections(HWND window);
  // Ends the running worker (download or corrections) without a report;
  // status "User Stop"; 1.
  int StopSession();

  // The correction output: an open descriptor the session adopts (it closes
  // it when replaced or at the end); -1 closes the adopted one, and then
  // nothing is written.
  void SetDiffHandle(int descriptor);
  // Opens COM<port> at `baud` as the correction output; 1, else 0.
  int OpenSerialPort(int port, int baud);
  // Degrees, south and west negative: where the GGA reports put us.
  void SetLocalCoordinate(double latitude, double longitude, double height);
  void SetBoardType(int boardType);
  int BoardType() const;
  // 1 to 100 seconds; any other value becomes 5.
  void SetGgaInterval(int seconds);
  int GgaInterval() const;
  // Correction bytes received in the current session.
  int ReceivedBytes() const;
  // The window that receives the reports from now on.
  void SetWindow(HWND window);

  // The cellular data link: any connection other than the USB one up, and
  // bringing one up for `url` (at most 60 s).
  int IsCellularConnected();
  int EstablishConnection(const std::wstring& url);
  // "http://" and the caster address, or the default caster address (the
  // setting "NtripDefaultCaster" under HKEY_CURRENT_USER\software\Ombrix)
  // while no address longer than 6 characters is set.
  std::wstring CasterUrl() const;

  CasterSettings Settings() const;
  void SetSettings(const CasterSettings& settings);
  int Running() const;
  int ConnectStatus() const;
  std::wstring StatusText() const;
  // A status of the caller's own (an argument it refuses).
  void SetStatusText(const wchar_t* text);
  // The parsed entries, the first `count` of them valid.
  SourceTableEntries Entries(int& count) const;
  std::string RawTable() const;

 private:
  void LoadFromDisk();
  void LoadSavedTable();
  // The first and last steps of a start: the running worker stopped and
  // the window kept; then, under m_lock, the worker started.
  void PrepareStart(HWND window);
  void LaunchWorker(std::uint32_t (*procedure)(void* session));
  // A worker's first step: the count cleared, running, the log line.
  void BeginWork(const char* logLine);
  static std::uint32_t SourceTableThread(void* session);
  void RunSourceTableUpdate();
  int DownloadSourceTable();
  // Connects the socket to the caster, awaiting the connection at most
  // the silence time-out.
  bool ConnectSocket(Geo_Socket& socket);
  bool ReceiveTable(Geo_Socket& socket, std::string& table);
  int ParseSourceTable();
  static std::uint32_t NtripReceiveThread(void* session);
  void RunCorrections();
  void ReceiveCorrections(Geo_Socket& socket, SessionReplyReader& reply, std::string& data);
  void ReportFirstConnectFailure();
  // Connects again while the session's attempts last; false when none is
  // left or the session was stopped.
  bool Reconnect(Geo_Socket& socket, SessionReplyReader& reply, std::string& data, int& attempts);
  // Opens `socket` to the caster, sends the session request and reads the
  // answer's status line into `reply`; 1 when the caster accepted, with the
  // first correction bytes in `data`; else 0 with the connect status set.
  int ConnectCaster(Geo_Socket& socket, SessionReplyReader& reply, std::string& data);
  bool AwaitAcceptance(Geo_Socket& socket, SessionReplyReader& reply, std::string& data);
  void SendGga(Geo_Socket& socket);
  // Under m_lock.
  void BuildGgaSentence();
  void SendBoardInitCommands();
  // Writes to the serial port, when one is set; false when it failed.
  bool WriteToPort(const char* data, std::size_t size);
  // Writes the corrections and counts them.
  void Deliver(const std::string& data);
  // Under m_serialLock.
  void CloseSerial();
  // Under m_lock: closes the worker's socket.
  void CloseSocket();
  void NotifyUi(UINT message);
  void SetStatus(const wchar_t* text);
  void JoinWorker();
  void ReleaseDataConnection();

  mutable std::mutex m_lock;  // over every field below
  int m_boardType = 3;
  int m_receivedBytes = 0;
  int m_rawLength = 0;
  int m_entryCount = 0;
  int m_ggaInterval = 5;
  int m_running = 0;
  Geo_Socket m_socket;  // the worker's connection while it has one
  double m_latitude = 0, m_longitude = 0, m_height = 0;
  char m_address[32] = {};
  char m_mountPoint[64] = {};
  char m_user[64] = {};
  char m_password[64] = {};
  int m_port = 0;
  int m_connectStatus = kConnectNone;
  char m_gga[256] = {};
  std::array<char, kRawSourceTableSize> m_rawTable{};
  wchar_t m_status[256] = {};
  SourceTableEntries m_entries{};
  WindowHandleRef m_window;            // receives the reports
  std::thread m_worker;                // the one worker, joined before the next
  bool m_stopAsked = false;            // the running worker must end, silently
  Geo_Event m_stopEvent{true};         // signalled with m_stopAsked, for waits
  std::uint32_t m_dataConnection = 0;  // made by EstablishConnection; 0 none
  bool m_hasDataConnection = false;

  std::mutex m_serialLock;      // over the two below and every write to the port
  int m_serial = -1;            // where corrections go; -1 none
  bool m_serialOpened = false;  // opened by OpenSerialPort, not adopted
};
