#pragma once
// The one top-level window of the program. It owns the server link and its
// reconnect state, the bars, the command bands, the timed message window,
// the photo queue and the upload sender, runs the program's periodic work
// on its timers and observes the server link. The application object owns
// it; the dialogs below reach it only through the hosts it registers:
// LoginHost() for the login dialog, TaskHost() for the task chooser,
// FaultWork() for the defect dialogs.
//
// Timers: 1 (1 s) advances the reconnect state and logs in again when it
// says so, then refreshes the GNSS status (main_frame_panes.cpp); 3
// (120 s) and 5 (5 s) do nothing of their own; 4 (300 s) warns of a low
// battery; 6 (1 s) pumps the server link in the network working mode and
// reports the position every m_reportInterval ticks; 7 (5 s), set by the
// application object after the first screen, sets the device clock from
// the GNSS time (device_clock_sync.h).
//
// The GPS status: -1 before the first refresh, 0 closed, 1 open without a
// position, 2 a position, 3 a differential one. Band 0's GPS button shows
// it (images 4 to 7) and each entry into 1, 2 or 3 from elsewhere plays its
// sound cue once.
//
// Destruction order matters to the peers: the observer goes first, then
// the GNSS source (or the bridge is told to exit), the tray icon, the icon
// library, the upload sender and the photo queue; the server link closes
// its connection last, with the members.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "comm_defect_records.h"
#include "comm_meter_records.h"
#include "comm_task_data_records.h"
#include "defects/fault_work.h"
#include "frame/cmd_band_helper.h"
#include "frame/dlg_process_msg.h"
#include "frame/map_frame.h"
#include "geo_string.h"
#include "login/login_host.h"
#include "login/login_state.h"
#include "login/task_host.h"
#include "main/frame_menu_bar.h"
#include "main/pane_status_bar.h"
#include "map_comm.h"
#include "photos/photo_queue.h"
#include "photos/photo_stamping.h"
#include "platform_dll.h"
#include "resources/command_table.h"
#include "resources/resource_ids.h"
#include "ui/popup_menu.h"
#include "upload/data_backup_sender.h"
#include "win/window_messages_qt.h"

class CKel_MapperView;
class CParseNMEA;
class CTrueColorCommandBar;
class QSystemTrayIcon;

// The notify-icon record of the tray icon. Without a system tray the icon
// is kept only as this record.
struct TrayIconRecord {
  UINT id = 100;
  UINT callbackMessage = 0;
  std::wstring tip;
  bool added = false;
};

class CMainFrame : public QMainWindow,
                   public CWindowMessages,
                   public obsver,
                   public ILoginHost,
                   public ITaskHost,
                   public IMapFrame,
                   public IPhotoStamping,
                   public IFaultWork {
 public:
  static constexpr UINT_PTR kTimerReconnect = 1;
  static constexpr UINT_PTR kTimerIdle3 = 3;
  static constexpr UINT_PTR kTimerBattery = 4;
  static constexpr UINT_PTR kTimerIdle5 = 5;
  static constexpr UINT_PTR kTimerServer = 6;
  static constexpr UINT_PTR kTimerClock = 7;

  static constexpr int kGpsClosed = 0;
  static constexpr int kGpsOpen = 1;
  static constexpr int kGpsPosition = 2;
  static constexpr int kGpsDifferential = 3;
  // Open, and the receiver has fallen silent (CParseNMEA::IsSourceSilent).
  static constexpr int kGpsSilent = 4;
  static constexpr int kGpsImageClosed = 4;
  static constexpr int kGpsImageNoPosition = 5;
  static constexpr int kGpsImagePosition = 6;
  static constexpr int kGpsImageDifferential = 7;

  // Takes the GNSS source client; may throw Geo_Exception when the server
  // link cannot load its codec.
  CMainFrame();
  ~CMainFrame() override;

  // The creation sequence on a client area of `clientSize`; -1 when a bar
  // cannot be made, else 0.
  int OnCreate(const QSize& clientSize);

  // Server messages, routed by type (server_dispatch.cpp); true for the
  // types the program knows. A record is valid only during the call.
  bool update(uint32_t value, int32_t type, void* record, uint16_t idFrom, uint16_t idTo) override;

  // The link and the login (server_login.cpp).
  void OnServerDisconnect();
  void OnLoginAck(const Comm_LoginAck& ack);
  // Acknowledgements (server_acks.cpp); a null record changes nothing.
  void OnDataAck(const Comm_MsgConfirm* ack);
  void OnInPlaceAck(const Comm_Defect_InPlace* ack);
  void OnTaskApproved(const Comm_DownTaskAck* ack);
  // Tasks (server_tasks.cpp): asked for by the task chooser; both only
  // while logged in.
  bool IsLoggedIn() override { return m_mapComm.isLog(); }
  void RequestTaskList() override;
  void RequestTaskDownload(const Geo_string& name) override;
  void SendTaskDownloadAck(const Comm_DownTaskAck& answer);
  // Position reports (position_report.cpp), on timer 6.
  void PositionReport();
  void SendPositionReport(const Comm_PosOrReport& report);

  // A press on the arrow of tool-bar button `button`: its popup of menu
  // 356, right-aligned at the frame's right edge, nothing for a button
  // without one. The command chosen goes to the view.
  void OnDropDown(UINT button);

  // A command of the frame's menus or bars: the frame's own handler, the
  // application's (exit, About: once the caller has returned), or the map
  // view's for any other. The commands without a handler do nothing.
  void OnCommand(UINT command);
  // Where the application's commands go.
  void SetApplicationCommands(std::function<void(UINT)> handler) {
    m_appCommands = std::move(handler);
  }
  // The command states as the rules of the command table decide them in
  // the program's present state (the view's and this frame's).
  CommandState GetCommandState() const;
  bool IsCommandChecked(UINT command) const;
  bool IsCommandEnabled(UINT command) const;
  // Every button of the bars and bands shows its command's state; when the
  // program idles, as the handheld's frame updates its command UI.
  void OnUpdateCommands();
  // Popup `index` of menu IDR_MENU_BASIC or IDR_MENU_NETWORK
  // (frame_menus.h) with its `align` corner at `at` (screen), its entries
  // checked and enabled by their update handlers; the command chosen runs
  // OnCommand. Nothing for another menu or popup.
  void TrackFrameMenu(UINT menuId, size_t index, QPoint at, PopupAlign align);
  // The menu bar of the working mode's menu.
  CFrameMenuBar* GetMenuBar() const { return m_menuBar; }

  // Full screen: the map takes the room of the command bands and the top
  // tool bars; the command bar and the menu bar stay for the way back.
  void ToggleFullScreen();
  bool IsFullScreen() const override { return m_bFullScreen; }

  // GNSS and coordinate commands (main_frame_gnss.cpp).
  void OnGpsOpenClose();
  void OnToggleTracking();
  void OnCoordinateSystem();
  int GetGpsState() const { return m_gpsState; }

  // What the map view uses of the frame (map_frame.h).
  void ToggleCoordBar() override;
  void ToggleEditToolBar() override;
  bool IsCoordBarShown() const override { return m_bCoordBarVisible; }
  bool IsEditToolBarShown() const override { return m_bEditToolBarVisible; }
  bool IsGnssSourceOpen() const override { return m_bGnssOpen; }
  bool IsGnssSilent() const override { return m_gpsState == kGpsSilent; }
  bool IsEditBandShown() const override { return m_bEditBandVisible; }
  void ShowEditBand(bool shown) override;
  void ExitProgram() override;
  std::vector<QWidget*> GetBottomBars() const override;
  void ShowMeasureBar(const std::wstring& text) override;
  void HideMeasureBar() override;
  void SetMeasureText(const std::wstring& text) override;
  bool IsPhotoPending(const std::wstring& name) const override;
  // Photo name -> its stamp texts.
  void QueuePhotos(const std::map<std::wstring, std::vector<std::wstring>>& photos) override;

  // The defect dialogs' view of the view's defect store and overlay, and of
  // the frame's upload queue and link (frame_fault_work.cpp). The map view
  // reaches the same upload queue, the login dialog the same link.
  FaultStore* GetFaultStore() override;
  CWorkspaceMgr* GetFaultWorkspace() override;
  CDataBackupSender& GetUploadQueue() override { return m_backupSender; }
  CMapComm& GetServerLink() override { return m_mapComm; }
  bool AddOverlayMarker(korvath_map::ITF_VectorFeature* feature, int kind) override;

  CLoginState& GetLoginState() override { return m_loginState; }
  void OpenUploadQueue(CWorkspaceMgr* workspace) override { m_backupSender.Open(workspace); }
  void GetServerSettings(Geo_string& address, int& port, Geo_string& user) const override;
  void SetServerSettings(const Geo_string& address, int port, const Geo_string& user,
                         const Geo_string& password) override;
  CKel_MapperView* GetView() const;
  CDlgProcessMsg* GetProcessMsg() const override { return m_processMsg; }
  const CPhotoQueue& GetPhotoQueue() const { return m_photoQueue; }
  CCmdBandHelper& GetCmdBands() override { return m_cmdBands; }
  CGPSStatusBar* GetGpsStatusBar() const { return m_gpsStatusBar; }
  CPaneStatusBar* GetStatusBar() const { return m_statusBar; }
  CTrueColorCommandBar* GetCommandBar() const override { return m_commandBar; }
  CTrueColorCommandBar* GetToolBar() const { return m_toolBar; }
  CTrueColorCommandBar* GetEditToolBar() const { return m_editToolBar; }
  HMODULE GetIconLibrary() const { return m_hIconLibrary; }
  const TrayIconRecord& GetTrayIcon() const { return m_tray; }
  std::uint32_t GetServerTicks() const { return m_serverTicks; }
  bool IsHiRes() const { return m_bHiRes; }

  // Where the reconnect and the server pump connect, the account kept as
  // it was; the login dialog sets both (SetServerSettings).
  void SetServerAddress(const Geo_string& address, int port) {
    m_serverAddress = address;
    m_serverPort = port;
  }
  // Whether the reconnect logs in with `password`: compared, never handed
  // out.
  bool HoldsPassword(const Geo_string& password) const { return m_password == password; }
  std::uint32_t GetReportInterval() const { return m_reportInterval; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The tests' way to the open flag alone, defined in test support and
  // nowhere in the program.
  friend struct MainFrameTestAccess;

  bool CreateBars();
  void CreateMenuBar();
  // Arrow presses of the bands' drop-down buttons reach OnDropDown.
  void WatchDropDownArrows();
  void CreateStatusBars();
  void InitGpsSettings();
  void AddTrayIcon();
  void OnTimer(UINT_PTR id);
  void RouteBarCommands(CTrueColorCommandBar* bar);
  // What opening and closing the GNSS source end with: the button images,
  // the overlay, the measuring tool and the GPS status bar.
  void GpsCommandTail(int image);
  void CheckBarButton(UINT command, bool checked);
  void SetGpsImage(int image);
  void RefreshGnssStatus();
  // The silence of an open source said on the bars, the GPS button and the
  // map, and its last fix dropped; once, when it falls silent.
  void ShowReceiverSilent();
  void ShowPosition(int mode, double x, double y, double h);
  void RefreshCollectStatus();
  void ShowPanes(const std::wstring& first, const std::wstring& second, const std::wstring& third);
  void PumpServer();
  void Reconnect();
  // Empties the link's send buffer after a refused login or before another
  // user's (server_login.cpp).
  void DropWaitingFrames();
  void OnTaskList(const Comm_TQueryAck_Group* list);
  void OnTaskContent(const Comm_UpTask* task);
  // Unpacks the task's files and puts them in place of its folder, then
  // cleans the projects folder; false, with nothing changed, when the
  // files are not stored whole.
  bool StoreTask(const Geo_string& name, const std::vector<std::uint8_t>& files);
  // The project of that name holds records the server has not confirmed:
  // a download must not overwrite it, or the records would be lost or
  // send the server's copy as the user's edit.
  bool HoldsUnsentRecords(const Geo_string& name);
  void OnSubmitAck(const Comm_DownTaskAck* ack);
  void OnConfig(const Comm_Config* config);
  void OnMeterGroup(const Comm_Meter_Group* meters);
  void OnSendInfo(const Comm_DataSendInfo* info);
  void OnSendInfoGroup(const Comm_DataSendInfo_Group* infos);
  void ShowMessage(const std::wstring& text, DWORD durationMs);
  LRESULT OnTrayNotify(LPARAM mouseMessage);

  // Written by the login dialog; read by the reconnect and the server pump.
  Geo_string m_serverAddress;
  int m_serverPort = 0;
  Geo_string m_userName;
  Geo_string m_password;  // in memory only, for the reconnect

  bool m_bGnssOpen = false;            // the GNSS source is open
  bool m_bEditBandVisible = true;      // the view's editing band; the view toggles it
  std::uint32_t m_reportInterval = 5;  // position reports, in ticks of timer 6
  HMODULE m_hIconLibrary = nullptr;    // the icon library, while loaded
  TrayIconRecord m_tray;
  QSystemTrayIcon* m_trayIcon = nullptr;  // only where a system tray exists
  CParseNMEA* m_gnss;                     // the process's GNSS source client
  CLoginState m_loginState;
  CMapComm m_mapComm;
  std::uint32_t m_serverTicks = 0;  // of timer 6, counted only while it pumps
  QPointer<CTrueColorCommandBar> m_commandBar;
  QPointer<CTrueColorCommandBar> m_toolBar;
  QPointer<CTrueColorCommandBar> m_editToolBar;
  QPointer<CFrameMenuBar> m_menuBar;
  QPointer<CPaneStatusBar> m_statusBar;  // one pane: the measuring result
  QPointer<CGPSStatusBar> m_gpsStatusBar;
  bool m_bCoordBarVisible = false;
  bool m_bEditToolBarVisible = false;
  bool m_bHiRes = false;  // the client area is the high-resolution screen
  bool m_bFullScreen = false;
  std::function<void(UINT)> m_appCommands;
  int m_gpsState = -1;  // see above
  CCmdBandHelper m_cmdBands;
  QPointer<CDlgProcessMsg> m_processMsg;
  CPhotoQueue m_photoQueue;
  CDataBackupSender m_backupSender;
  // Names (the GBK field as sent) of the tasks asked for whose content has
  // not come; forgotten with the frames waiting on the link.
  std::set<std::string> m_requestedTasks;
};
