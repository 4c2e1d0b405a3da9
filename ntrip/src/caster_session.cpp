/*
 * Holds the caster settings, the source table and the status of one client, and runs its work on a
 * single worker thread. Construction loads the saved state. A table update first joins the
 * previous worker, then launches a new one that downloads, saves, parses and reports to the
 * window. Callers and worker share the members under m_lock. A stop raises a flag, signals an
 * event and shuts the socket down, then joins the worker with the lock released.
 */
#include "caster_session.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "geo_open_regular.h"
#include "geo_path.h"
#include "geo_read_bytes.h"
#include "geo_replace_file.h"
#include "ntrip_log.h"
#include "win/window_messages.h"

namespace {

std::string SavedTablePath() {
  return Geo_PathToNative(Geo_JoinPath(Geo_GetProgramFolder(), L"SourceTable.dat"));
}

}  // namespace

CasterSession::CasterSession() { LoadFromDisk(); }

// The worker is joined first, so it can no longer use the serial port or the socket layer when
// they are closed. The cleanup balances the startup in LoadFromDisk.
CasterSession::~CasterSession() {
  StopSession();
  {
    std::lock_guard guard(m_serialLock);
    CloseSerial();
  }
  Geo_SocketCleanup();
}

void CasterSession::LoadFromDisk() {
  Geo_SocketStartup(GEO_SOCKET_VERSION);
  LoadCasterSettings();
  LoadSavedTable();
}

void CasterSession::LoadSavedTable() {
  // A pipe in its place would hold the program's start.
  const int fd = Geo_OpenRegularFile(SavedTablePath(), O_RDONLY);
  if (fd < 0) {
    WriteLog("Not Find SourceTable File!");
    return;
  }
  std::string bytes;
  Geo_ReadUpTo(fd, m_rawTable.size(), bytes);  // what was read before an error serves
  ::close(fd);
  std::lock_guard guard(m_lock);
  // Fits because the read was capped at the size of m_rawTable.
  std::copy(bytes.begin(), bytes.end(), m_rawTable.begin());
  m_rawLength = static_cast<int>(bytes.size());
  ParseSourceTable();
}

// PrepareStart comes before the guard because it takes m_lock itself. The launch happens under the
// lock, and the worker's first step, BeginWork, needs that lock, so the worker cannot get ahead of
// the status text set here.
int CasterSession::StartSourceTableUpdate(HWND window) {
  PrepareStart(window);
  SaveCasterSettings();
  std::lock_guard guard(m_lock);
  SetStatus(L"Begin to Get Sourcetable...");
  LaunchWorker(SourceTableThread);
  return 1;
}

void CasterSession::PrepareStart(HWND window) {
  // The old worker must be gone before the flag and the event are cleared, or it could miss its
  // stop and run on.
  JoinWorker();
  std::lock_guard guard(m_lock);
  m_window = window;
  m_stopAsked = false;
  m_stopEvent.reset();
}

// Needs m_lock held and the previous worker joined: assigning to a thread object that is still
// joinable terminates the program.
void CasterSession::LaunchWorker(std::uint32_t (*procedure)(void* session)) {
  // Running is set before the start, so a caller polling right after the
  // start never sees an idle session that is about to work.
  m_running = 1;
  m_worker = std::thread(procedure, this);
}

std::uint32_t CasterSession::SourceTableThread(void* session) {
  static_cast<CasterSession*>(session)->RunSourceTableUpdate();
  return 0;
}

void CasterSession::BeginWork(const char* logLine) {
  {
    std::lock_guard guard(m_lock);
    m_receivedBytes = 0;
    m_running = 1;
  }
  WriteLog(logLine);
}

void CasterSession::RunSourceTableUpdate() {
  BeginWork("Start Update SourceTable.");
  // Runs without m_lock held here, so getters and a stop are not held up by a slow caster.
  if (!DownloadSourceTable()) {
    std::lock_guard guard(m_lock);
    m_running = 0;
    NotifyUi(NTRIP_MSG_TABLE_FAILED);
    SetStatus(L"Update SourceTable Failed.");
    return;
  }
  // One lock covers saving, parsing and reporting, so a window that reacts to the message at once
  // still finds the new entries and an idle session.
  std::lock_guard guard(m_lock);
  // A failed save is only logged; the table in memory is still used and reported as a success.
  if (!Geo_ReplaceFile(SavedTablePath(),
                       {std::string_view(m_rawTable.data(), static_cast<std::size_t>(m_rawLength))},
                       0644)) {
    WriteLog("Save SourceTable Failed!");
  }
  WriteLog("Finish Update. " + std::to_string(m_rawLength) + " byte.");
  ParseSourceTable();
  m_running = 0;
  SetStatus(L"Update SourceTable Successfully.");
  NotifyUi(NTRIP_MSG_TABLE_OK);
}

// Joining first means that "User Stop" replaces whatever status the worker wrote last. With no
// worker it just resets the state, and the result is 1 either way.
int CasterSession::StopSession() {
  JoinWorker();
  std::lock_guard guard(m_lock);
  m_running = 0;
  SetStatus(L"User Stop");
  m_receivedBytes = 0;
  return 1;
}

void CasterSession::JoinWorker() {
  // Still true for a worker that has finished by itself, so that one is joined too; after the join
  // a second call does nothing.
  if (m_worker.joinable()) {
    {
      // The inner block releases the lock before the join, because the worker needs it to finish
      // and would otherwise deadlock. The event ends a wait in WaitOrStop, and the shutdown wakes
      // a blocked socket call.
      std::lock_guard guard(m_lock);
      m_stopAsked = true;
      m_stopEvent.set();
      if (m_socket.isOpen()) m_socket.shutdown(SHUT_RDWR);
    }
    m_worker.join();
  }
}

// The caller holds m_lock once a worker may exist. The leading :: picks the free function; without
// it the name would find this member.
int CasterSession::ParseSourceTable() {
  m_entryCount =
      ::ParseSourceTable(m_rawTable.data(), static_cast<std::size_t>(m_rawLength), m_entries);
  return m_entryCount;
}

void CasterSession::NotifyUi(UINT message) {
  // Under the lock: a stop that has begun has already silenced the worker.
  if (!m_stopAsked && m_window.Get() != nullptr) PostMessage(m_window, message, 0, 0);
}

void CasterSession::SetStatus(const wchar_t* text) {
  // wcsncpy writes no terminator when the text fills the space, hence the explicit one. Callers
  // hold m_lock.
  std::wcsncpy(m_status, text, std::size(m_status) - 1);
  m_status[std::size(m_status) - 1] = L'\0';
}

CasterSettings CasterSession::Settings() const {
  std::lock_guard guard(m_lock);
  CasterSettings settings{};
  std::memcpy(settings.address, m_address, sizeof m_address);
  std::memcpy(settings.mountPoint, m_mountPoint, sizeof m_mountPoint);
  std::memcpy(settings.user, m_user, sizeof m_user);
  std::memcpy(settings.password, m_password, sizeof m_password);
  settings.port = m_port;
  settings.ggaInterval = m_ggaInterval;
  settings.boardType = m_boardType;
  return settings;
}

void CasterSession::SetSettings(const CasterSettings& settings) {
  std::lock_guard guard(m_lock);
  std::memcpy(m_address, settings.address, sizeof m_address);
  std::memcpy(m_mountPoint, settings.mountPoint, sizeof m_mountPoint);
  std::memcpy(m_user, settings.user, sizeof m_user);
  std::memcpy(m_password, settings.password, sizeof m_password);
  // Forces a terminator on each text, so one that fills its whole array loses its last character.
  m_address[sizeof m_address - 1] = m_mountPoint[sizeof m_mountPoint - 1] = '\0';
  m_user[sizeof m_user - 1] = m_password[sizeof m_password - 1] = '\0';
  m_port = settings.port;
  m_ggaInterval = settings.ggaInterval;
  m_boardType = settings.boardType;
}

int CasterSession::Running() const {
  std::lock_guard guard(m_lock);
  return m_running;
}

int CasterSession::ConnectStatus() const {
  std::lock_guard guard(m_lock);
  return m_connectStatus;
}

std::wstring CasterSession::StatusText() const {
  std::lock_guard guard(m_lock);
  return m_status;
}

void CasterSession::SetStatusText(const wchar_t* text) {
  std::lock_guard guard(m_lock);
  SetStatus(text);
}

// Count and entries are copied under the same lock, so they belong to the same table.
SourceTableEntries CasterSession::Entries(int& count) const {
  std::lock_guard guard(m_lock);
  count = m_entryCount;
  return m_entries;
}

// Built from the stored length, so zero bytes inside the table are kept.
std::string CasterSession::RawTable() const {
  std::lock_guard guard(m_lock);
  return std::string(m_rawTable.data(), static_cast<std::size_t>(m_rawLength));
}

void CasterSession::SetLocalCoordinate(double latitude, double longitude, double height) {
  std::lock_guard guard(m_lock);
  m_latitude = latitude;
  m_longitude = longitude;
  m_height = height;
  // Rebuilt under the same lock, so the sentence matches the stored position.
  BuildGgaSentence();
}

void CasterSession::SetBoardType(int boardType) {
  std::lock_guard guard(m_lock);
  m_boardType = boardType;
}

int CasterSession::BoardType() const {
  std::lock_guard guard(m_lock);
  return m_boardType;
}

void CasterSession::SetGgaInterval(int seconds) {
  std::lock_guard guard(m_lock);
  m_ggaInterval = seconds >= 1 && seconds <= 100 ? seconds : 5;
}

int CasterSession::GgaInterval() const {
  std::lock_guard guard(m_lock);
  return m_ggaInterval;
}

int CasterSession::ReceivedBytes() const {
  std::lock_guard guard(m_lock);
  return m_receivedBytes;
}

// Takes effect for a running worker too, since NotifyUi reads the window at each report.
void CasterSession::SetWindow(HWND window) {
  std::lock_guard guard(m_lock);
  m_window = window;
}
