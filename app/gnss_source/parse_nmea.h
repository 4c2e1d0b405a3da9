#pragma once
// The main program's one GNSS source client. It opens the source that the
// receiver type names (GnssSourceType): the GNSS bridge service on
// 127.0.0.1, a UDP port or a serial port; starts the bridge and sends it
// its commands (gnss_commands.h); and runs the GNSS reader thread, which
// polls the source every 100 ms, cuts what came into sentences
// (CNmeaFramer) and stores each record into the live GNSS state of
// CGlobalData.
//
// Threads: every operation runs on the user-interface thread, the reader
// loop on its own. One mutex guards the receive text, the framing state
// and the records, which the reader and the replies of setconfig and setgps
// share, and the connection's handle. The bridge's own sentences ($GPRTC,
// $GPRCG) are taken only from its loopback connection, so no UDP sender or
// serial device can rewrite the stored receiver settings.
//
// Calling order: types 0 and 1 StartGnssService with a copy of the stored
// settings (LaunchGnssService, then SendGnssConfig), then OpenGnssSource;
// the others OpenGnssSource alone. CloseGnssSource closes any of them; at
// exit CloseGnssSource when a source is open, else ExitGnssService, then
// DestroyInstance, which ends a bridge of this program that has not ended
// by then.
//
// The bridge this program started is recorded in the program folder
// (bridge_record.h) while it may run: the program that next starts on the
// folder ends one that a crashed run left (EndLeftoverBridge). Where no
// record could be written (a folder that only reads), the bridge stays
// tied to this program and ends with it (starter_tether.h).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "geo_serial_port.h"
#include "geo_socket.h"
#include "geo_thread.h"
#include "gnss_source/gnss_receive_text.h"
#include "gnss_source/gnss_source.h"
#include "gnss_source/nmea_framer.h"
#include "nmea/gps_config.h"
#include "nmea/nmea_gga.h"
#include "nmea/nmea_gsa.h"
#include "nmea/nmea_gst.h"
#include "nmea/nmea_gsv.h"
#include "nmea/nmea_rcg.h"
#include "nmea/nmea_rmc.h"
#include "nmea/nmea_rtcm.h"
#include "nmea/nmea_zda.h"
#include "platform_dll.h"
#include "started_program.h"
#include "starter_tether.h"

class CParseNMEA {
 public:
  // Made on the first call; starting the socket layer may throw Geo_Error.
  static CParseNMEA* GetInstance();
  static void DestroyInstance();

  CParseNMEA(const CParseNMEA&) = delete;
  CParseNMEA& operator=(const CParseNMEA&) = delete;

  // Remembers the type and opens its source, then starts the reader. False
  // (with a message for the bridge types and the serial port) when the
  // source cannot be opened. Type 6 then loads the NTRIP client library
  // once; without it the serial source stays open and this answers true.
  bool OpenGnssSource(int sourceType);
  // Stops the reader and waits for it, then closes the source: the bridge
  // types send closegps (type 0) on their connection, then svrexit to the
  // bridge this program started while it runs (type 4's service always); a
  // serial port whose descriptor the NTRIP client library holds a copy of
  // first has the library's session stopped and its copy closed.
  void CloseGnssSource();

  // Starts <program folder>/gnss_bridge, tied to this program until its
  // record is written, without waiting for it to listen; true when it
  // started. One bridge per program: while the one started here runs it
  // serves on (true, nothing started), unless svrexit was sent to it
  // since, in which case it is let end (ended, when it does not within a
  // second) before the next starts.
  bool LaunchGnssService();
  // Sends setconfig (connecting first, up to 10 attempts) / setgps (up to
  // 3) and dispatches the $GPRCG reply awaited for at most 3 s; whether
  // the bridge answered. A connection made here is closed again.
  bool SendGnssConfig(GpsConfig config);
  void SendSetGps();
  // LaunchGnssService, then SendGnssConfig: a bridge of this program kept
  // running that does not answer (hung, or deaf on a port another process
  // took) is ended, and a new one is started and configured in its place.
  void StartGnssService(const GpsConfig& config);
  // Ends the bridge that the record of the program folder names, when it
  // still runs, is not this program's own and is known, from /proc, to be
  // this program folder's gnss_bridge started for this folder (a record
  // that names another folder is that folder's); then forgets the record.
  // Only the program holding the folder's lock may: then no live program
  // owns that bridge.
  void EndLeftoverBridge();
  // Sent only on an open connection; no reply is read.
  void StartVrs();
  void StopVrs();
  // When connected: closegps for type 0; the connection is closed.
  void SendCloseGps();
  // Sends svrexit on the connection, or on a new one when there is none
  // (nothing when that fails), and closes it.
  void SendSvrExit();
  // SendSvrExit when the bridge this program started still runs: a bridge
  // another program started is never told to end.
  void ExitGnssService();
  // One send of the bytes when the connection is open; its result is not
  // looked at.
  void SendGnssCommand(std::string_view bytes);

  // While a source is open: whether the receiver has fallen silent, the
  // peer having ended the connection (the bridge ended or crashed) or no
  // sentence having come for the silence time since the last one or since
  // the source opened: OMBRIX_GNSS_SILENCE_MS as read at the opening, else
  // 3 s, some epochs of a receiver that reports once a second.
  bool IsSourceSilent() const;
  // The bridge this program started last; -1 before.
  pid_t GetBridgeProcessId() const { return m_bridge.ProcessId(); }

  // The NTRIP client library, loaded by the first type-6 open and kept
  // until exit; null before. A load that finds the library's stored caster
  // password unreadable says that it must be typed again.
  HMODULE GetNtripModule() const { return m_ntripModule; }
  // The serial port's descriptor, -1 without a serial source.
  int GetSerialHandle() const;
  // Whether a duplicate of the serial port's descriptor has been given to
  // the NTRIP client library since the serial source opened; cleared by
  // CloseGnssSource.
  bool IsDiffHandleGiven() const { return m_diffHandleGiven; }
  void SetDiffHandleGiven(bool given) { m_diffHandleGiven = given; }

 private:
  CParseNMEA();
  ~CParseNMEA();

  bool OpenServiceSource();
  bool OpenUdpSource();
  bool OpenSerialSource();
  void LoadNtripModule();
  void ReleaseDiffHandle();
  void StartReader();
  void StopReader();

  static std::uint32_t ReaderProc(void* self);
  void GnssReadLoop();
  // Bytes read into `buffer` by one poll of the source; 0 when none came.
  int ReadSource(char* buffer, int size);
  int ReadConnection(char* buffer, int size);
  // Appends what came, then frames and dispatches every complete line.
  void TakeReceived(std::string_view bytes, bool fromBridge);
  // Under m_lock.
  bool FrameSentences(std::string_view text);
  void ParseGnssSentence(std::string_view text, bool fromBridge);
  void DispatchSentence(const NmeaSentence& sentence, bool fromBridge);

  // The connection, each step under m_lock.
  bool IsConnected();
  bool ConnectToBridge();
  void CloseConnection();
  Geo_Socket Connection();
  // setconfig and setgps: connect, send, await and dispatch the reply;
  // whether one came.
  bool SendAndDispatchReply(std::string_view command, int attempts, int replySize);

  std::mutex m_lock;
  GnssReceiveText m_received;  // not yet dispatched
  CNmeaFramer m_framer;
  std::vector<NmeaSentence> m_sentences;  // framed from the last chunk
  // One record of each kind, reused for every sentence.
  CDataGPGGA m_gga;
  CDataGPGSA m_gsa;
  CDataGPGSV m_gsv;
  CDataGPZDA m_zda;
  CDataGPRMC m_rmc;
  CDataGPGST m_gst;
  CDataGPRTCM m_rtcm;
  CDataGPRCG m_rcg;
  Geo_Socket m_socket;  // TCP to the bridge (types 0, 1, 4) or the UDP socket (type 5)

  std::atomic<bool> m_stop{false};  // set to end the reader
  // Steady-clock ticks of the last framed sentence, or of the opening.
  std::atomic<std::chrono::steady_clock::rep> m_lastHeard{0};
  std::chrono::milliseconds m_silence{0};    // IsSourceSilent's time
  std::atomic<int> m_sourceType{0};          // of the source opened last
  std::unique_ptr<Geo_SerialPort> m_serial;  // only while a serial source is open
  Geo_ThreadHandle m_reader{};
  bool m_readerStarted = false;     // m_reader is to be joined
  HMODULE m_ntripModule = nullptr;  // never freed: its workers may outlive a source
  bool m_diffHandleGiven = false;
  // Ends the bridge this program started: one told to exit gets a second
  // for it, then the system asks it to end, then kills it. Its record goes
  // with it.
  void EndBridge();
  bool OwnBridgeRuns();
  // The receiver was heard now: a sentence came, or the source opened.
  void NoteHeard();
  Geo_StartedProgram m_bridge;       // the bridge this program started last
  Geo_StarterTether m_bridgeTether;  // holds it while no record names it
  bool m_bridgeExitSent = false;     // svrexit went out since it started
};
