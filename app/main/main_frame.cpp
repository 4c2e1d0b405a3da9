/*
 * Builds the program's main window around the map view, runs its periodic work and switches its
 * bars on and off. OnCreate must run once before anything else is used: it makes the view, the
 * bars, the timers and the background senders, in an order where later steps use earlier ones.
 * Timer and tray messages then enter through WindowProc, which hands them to OnTimer and
 * OnTrayNotify. The bars' visibility is kept in flags apart from the widgets, so full screen can
 * hide a bar and later bring back what was wanted.
 */
#include "main/main_frame.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/dlg_process_msg.h"
#include "frame/splash_dlg.h"
#include "frame/true_color_command_bar.h"
#include "gnss_source/parse_nmea.h"
#include "main/device_clock_sync.h"
#include "main/frame_menu_bar.h"
#include "main/frame_menus.h"
#include "main/frame_tool_bars.h"
#include "main/kel_mapper_app.h"
#include "main/server_tick.h"
#include "resources/resource_ids.h"
#include "resources/resource_picture.h"
#include "settings/global_data.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"
#include "ui/screen_metrics.h"
#include "ui/soft_input_panel.h"
#include "view/kel_mapper_view.h"
#include "view/view_menus.h"
#include "win/timers.h"
#include "win/window_messages.h"
#include "workspace/workspace_mgr.h"

namespace {

// Reconnecting: the wait grows by 10 s per attempt up to half an hour.
constexpr std::uint32_t kReconnectStep = 10;
constexpr std::uint32_t kReconnectMaximum = 1800;
constexpr UINT kBarId = 0xE800;
constexpr UINT kStatusBarId = 0xE801;

// Popups of menu IDR_MENU_COLLECTION by button, and where each opens: the
// top-right corner at the frame window's right edge less `fromRight`,
// `below` pixels under its top.
struct DropDown {
  UINT button;
  size_t popup;
  int fromRight;
  int below;
};
// OnDropDown takes the row whose button matches; a button with no row opens nothing. A new
// drop-down button therefore needs a row here besides its arrow.
const DropDown kDropDowns[] = {
    {ID_WORK_COLLECT_MODE, kPopupCollectMode, 50, 26},
    {ID_TOOL_PICK_COORDINATE, kPopupMeasure, 0, 52},
    {ID_WORK_BUTTON, kPopupSketchEdit, 0, 26},
};

// Reports a press on a drop-down button's arrow, as the handheld's tool bar
// notifies its frame; the button's own press still runs its command.
class DropDownArrows : public QObject {
 public:
  explicit DropDownArrows(CMainFrame* frame) : QObject(frame), m_frame(frame) {}

 protected:
  // Returning true swallows the press, so an arrow press opens the popup without also running the
  // button's command. Returning false lets the event go on to the button as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || event->type() != QEvent::MouseButtonPress) return false;
    const QRect arrow = CTrueColorCommandBar::DropDownArrowRect(button);
    if (!arrow.contains(static_cast<QMouseEvent*>(event)->position().toPoint())) return false;
    // The action's data holds the command id, the same number that kDropDowns is searched for.
    m_frame->OnDropDown(button->defaultAction()->data().toUInt());
    return true;
  }

 private:
  CMainFrame* m_frame;
};

// A true-colour bar with its id, fixed at `height`.
CTrueColorCommandBar* MakeBar(QMainWindow* frame, int height) {
  // The frame is the parent and deletes the bar, so the frame's members hold it only through
  // QPointer.
  auto* bar = new CTrueColorCommandBar(frame);
  bar->setObjectName(QString::number(kBarId));
  bar->setFixedHeight(height);
  return bar;
}

}  // namespace

CMainFrame::CMainFrame() : m_gnss(CParseNMEA::GetInstance()) {
  m_tray.callbackMessage = WM_TRAY_NOTIFY;
  m_tray.tip = L"VeltoMap";
  setWindowTitle(QString::fromWCharArray(kProgramCaption));
}

CMainFrame::~CMainFrame() {
  m_mapComm.unregObsver(this);
  // An open source is closed through the client; otherwise the service is told to exit. Both calls
  // need the client, so they come before DestroyInstance, after which m_gnss must not be used.
  if (m_bGnssOpen) {
    m_gnss->CloseGnssSource();
  } else {
    m_gnss->ExitGnssService();
  }
  CParseNMEA::DestroyInstance();
  // Null where no system tray exists, which delete accepts. Deleting a child takes it off the
  // frame's child list, so Qt does not delete it a second time.
  delete m_trayIcon;
  m_tray.added = false;
  if (m_hIconLibrary) FreeLibrary(m_hIconLibrary);
  m_hIconLibrary = nullptr;
  m_backupSender.Stop();
  m_photoQueue.Stop();
  // The view goes with the window, after the members below.
  RegisteredHost<ILoginHost>::Leave(this);
  RegisteredHost<ITaskHost>::Leave(this);
  RegisteredHost<IFaultWork>::Leave(this);
}

CKel_MapperView* CMainFrame::GetView() const {
  // Null until OnCreate has set the central widget, so callers test the result. The search is
  // needed because the view is a child of the central widget, not that widget itself.
  return centralWidget() ? centralWidget()->findChild<CKel_MapperView*>() : nullptr;
}

int CMainFrame::OnCreate(const QSize& clientSize) {
  resize(clientSize);
  // Everything made from here on, the view first, is sized for the screen.
  m_bHiRes = IsHiResWidth(clientSize.width());
  SetAssumedScreenHiRes(m_bHiRes);
  // The view comes first; the status bars sit below it.
  auto* centre = new QWidget(this);
  auto* column = new QVBoxLayout(centre);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* view = new CKel_MapperView(centre);
  view->SetFrame(this);
  column->addWidget(view, 1);
  setCentralWidget(centre);

  // A failure leaves here before the timers, the hosts and the link's observer are set up. The
  // menu bar must follow, as it is inserted next to the command bar made in this call.
  if (!CreateBars()) return -1;
  CreateMenuBar();
  CreateStatusBars();
  column->addWidget(m_gpsStatusBar);
  column->addWidget(m_statusBar);

  // The limits are passed by address; as constants at namespace scope they outlive the frame.
  m_loginState.Init(&kReconnectStep, &kReconnectMaximum);
  const HWND window = GetSafeHwnd();
  SetTimer(window, kTimerReconnect, 1000, nullptr);
  SetTimer(window, kTimerIdle3, 120000, nullptr);
  SetTimer(window, kTimerBattery, 300000, nullptr);
  SetTimer(window, kTimerIdle5, 5000, nullptr);
  SetTimer(window, kTimerServer, ServerTickMs(), nullptr);

  m_hIconLibrary = LoadLibrary(L"resource.dll");
  // Dialogs then show their buttons without icons.
  if (!m_hIconLibrary) AfxMessageBox(L"资源文件加载失败！");
  RegisteredHost<ILoginHost>::Register(this);
  RegisteredHost<ITaskHost>::Register(this);
  RegisteredHost<IFaultWork>::Register(this);
  InitGpsSettings();
  // The splash is shown only when a picture is found for this screen width.
  if (!CSplashDlg::GetSplashPath(clientSize.width()).empty()) CSplashDlg(this).DoModal();
  AddTrayIcon();
  m_mapComm.regObsver(this);
  m_processMsg = new CDlgProcessMsg(this);
  m_processMsg->hide();
  // Outside the network mode the sender is not started, and PumpServer returns early by the same
  // test.
  if (CGlobalData::GetInstance()->IsNetVersion()) m_backupSender.Start(&m_mapComm);
  m_photoQueue.Start(frameGeometry());
  return 0;
}

bool CMainFrame::CreateBars() {
  const int scale = m_bHiRes ? 2 : 1;
  m_commandBar = MakeBar(this, 26 * scale);
  addToolBar(Qt::BottomToolBarArea, m_commandBar);
  m_cmdBands.Create(this);
  // The combo box is the view's: its edit layer or its nearby poles.
  m_cmdBands.SetComboHandlers(
      [this] {
        if (CKel_MapperView* view = GetView()) view->OnLayerComboSelChange();
      },
      [this] {
        if (CKel_MapperView* view = GetView()) view->OnLayerComboDropDown();
      });
  // Comes after the bands are created, because the filters are installed on the buttons already in
  // them.
  WatchDropDownArrows();
  const CommandTable& commands = ProgramCommands();
  const bool networkMode = CGlobalData::GetInstance()->IsNetVersion();
  if (!FillCommandBar(m_commandBar, commands, m_bHiRes, networkMode)) return false;
  RouteBarCommands(m_commandBar);
  for (int band = 0; band < CCmdBandHelper::kBandCount; ++band)
    RouteBarCommands(m_cmdBands.GetCommandBar(band));

  // The heights are set one by one and are not doubled like the command bar's: 28 becomes 55 here,
  // while 26 becomes 52 there.
  m_toolBar = MakeBar(this, m_bHiRes ? 55 : 28);
  m_editToolBar = MakeBar(this, m_bHiRes ? 55 : 26);
  if (!FillToolBar(m_toolBar, commands, m_bHiRes, networkMode) ||
      !FillEditToolBar(m_editToolBar, commands, m_bHiRes, networkMode))
    return false;
  RouteBarCommands(m_toolBar);
  RouteBarCommands(m_editToolBar);
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, m_toolBar);
  // Each takes the screen's width: side by side they would hide buttons.
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, m_editToolBar);
  m_toolBar->show();
  // Starts hidden to agree with m_bEditToolBarVisible, which starts false; ToggleEditToolBar
  // relies on the two matching.
  m_editToolBar->hide();
  return true;
}

// The menu sits at the very bottom, under the command bar.
void CMainFrame::CreateMenuBar() {
  m_menuBar = new CFrameMenuBar(this, FrameMenuId(CGlobalData::GetInstance()->IsNetVersion()));
  // Inserted before the command bar and parted from it by a break, the menu bar forms the first
  // row of the bottom area, the one nearest the window's edge.
  insertToolBar(m_commandBar, m_menuBar);
  insertToolBarBreak(m_commandBar);
}

// One filter object, owned by the frame, serves all the buttons. Only buttons in MenuButtonPopup
// mode have a separate arrow, so the others are left alone.
void CMainFrame::WatchDropDownArrows() {
  auto* arrows = new DropDownArrows(this);
  for (int band = 0; band < CCmdBandHelper::kBandCount; ++band) {
    CTrueColorCommandBar* bar = m_cmdBands.GetCommandBar(band);
    for (QAction* action : bar->actions())
      if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
        if (button->popupMode() == QToolButton::MenuButtonPopup) button->installEventFilter(arrows);
  }
}

void CMainFrame::OnDropDown(UINT button) {
  for (const DropDown& d : kDropDowns) {
    if (d.button != button) continue;
    // Collection modes only mean something in an open collection task.
    CKel_MapperView* view = GetView();
    const CWorkspaceMgr* workspace = view ? view->GetWorkspaceMgr() : nullptr;
    if (button == ID_WORK_COLLECT_MODE &&
        (!workspace || workspace->IsProjectClosed() || !workspace->GetTaskKind().collects))
      return;
    const QRect window = frameGeometry();
    // QRect::right() is the last pixel inside, hence the 1 added. For a window at x 0 and 480
    // wide, the collection modes open with their right edge at 479 + 1 - 50 = 430.
    const QPoint topRight(window.right() + 1 - d.fromRight, window.top() + d.below);
    CPopupMenu popup(CollectionMenu(), d.popup);
    popup.ShowStates(ProgramCommands(), GetCommandState());
    const UINT command = popup.Track(this, topRight, PopupAlign::RightTop);
    // A zero command means nothing to run. The choice goes straight to the view and does not pass
    // through the frame's OnCommand.
    if (command && view) view->OnCommand(command);
    return;
  }
}

void CMainFrame::CreateStatusBars() {
  const int scale = m_bHiRes ? 2 : 1;
  m_gpsStatusBar = new CGPSStatusBar(this);
  m_gpsStatusBar->setObjectName(QString::number(kStatusBarId));
  m_gpsStatusBar->SetPanes({{ID_STATUS_PANE_FIRST, 95 * scale},
                            {ID_STATUS_PANE_SECOND, 85 * scale},
                            {ID_STATUS_PANE_THIRD, 60 * scale, /*stretch=*/true}});
  m_statusBar = new CPaneStatusBar(this);
  m_statusBar->setObjectName(QString::number(kStatusBarId));
  m_statusBar->SetPanes({{ID_STATUS_PANE_FIRST, 240 * scale}});
  // Both bars start hidden; for the GPS bar this matches m_bCoordBarVisible, which starts false.
  m_gpsStatusBar->hide();
  m_statusBar->hide();
}

void CMainFrame::InitGpsSettings() {
  CGlobalData* global = CGlobalData::GetInstance();
  GpsConfig config;
  // Only a whole section replaces the defaults.
  if (global->LoadGpsConfig(config) == 2) global->StoreGpsConfig(config);
}

void CMainFrame::AddTrayIcon() {
  // Set before the test for a system tray, so the record says added even where no icon can be
  // shown.
  m_tray.added = true;
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  const QImage picture = ResourcePicture(ProgramInstance(), ResourceKind::Icon, IDR_MAINFRAME);
  m_trayIcon = new QSystemTrayIcon(QIcon(QPixmap::fromImage(picture)), this);
  m_trayIcon->setToolTip(QString::fromStdWString(m_tray.tip));
  connect(m_trayIcon, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            // Posting sends the click through WindowProc to OnTrayNotify, so the window is raised
            // from the message loop and not inside Qt's signal.
            if (reason == QSystemTrayIcon::Trigger)
              PostMessage(GetSafeHwnd(), m_tray.callbackMessage, m_tray.id, WM_LBUTTONDOWN);
          });
  m_trayIcon->show();
}

void CMainFrame::ToggleCoordBar() {
  // Static, so the panel is cycled once in the program's life, at the first toggle on a
  // high-resolution screen.
  static bool panelCycled = false;
  if (m_bHiRes && !panelCycled) {
    // The first raise of the panel on a large screen leaves it up; cycling
    // it once settles it down for good.
    SipShowIM(SIPF_ON);
    SipShowIM(SIPF_OFF);
    panelCycled = true;
  }
  // Uses the old flag, which is flipped on the next line: hidden (false) gives setVisible(true),
  // then the flag becomes true.
  m_gpsStatusBar->setVisible(!m_bCoordBarVisible);
  m_bCoordBarVisible = !m_bCoordBarVisible;
  if (CKel_MapperView* view = GetView()) view->PositionOnlineButton();
}

void CMainFrame::ToggleEditToolBar() {
  m_bEditToolBarVisible = !m_bEditToolBarVisible;
  // In full screen only the flag changes and the bar stays hidden; ToggleFullScreen shows it on
  // the way back.
  m_editToolBar->setVisible(m_bEditToolBarVisible && !m_bFullScreen);
  CKel_MapperView* view = GetView();
  if (!view) return;
  // Closing the bar also ends a running measurement and vertex edit. The flag decides this, so it
  // happens in full screen too.
  if (!m_bEditToolBarVisible) {
    view->EndMeasure();
    view->CancelVertexEdit();
  }
  view->PositionOnlineButton();
}

void CMainFrame::ShowEditBand(bool shown) {
  // The wish is stored even if the band cannot be shown now, because ToggleFullScreen reads it
  // when the bands return.
  m_bEditBandVisible = shown;
  if (CTrueColorCommandBar* band = m_cmdBands.GetCommandBar(CCmdBandHelper::kEditBand))
    band->setVisible(shown && !m_bFullScreen);
}

void CMainFrame::ToggleFullScreen() {
  m_bFullScreen = !m_bFullScreen;
  const bool bars = !m_bFullScreen;
  for (int band = 0; band < CCmdBandHelper::kBandCount; ++band)
    if (CTrueColorCommandBar* bar = m_cmdBands.GetCommandBar(band))
      bar->setVisible(bars && (band != CCmdBandHelper::kEditBand || m_bEditBandVisible));
  m_toolBar->setVisible(bars);
  m_editToolBar->setVisible(bars && m_bEditToolBarVisible);
  if (CKel_MapperView* view = GetView()) view->PositionOnlineButton();
}

void CMainFrame::ExitProgram() { OnCommand(ID_APP_EXIT); }

std::vector<QWidget*> CMainFrame::GetBottomBars() const {
  return {m_statusBar, m_gpsStatusBar, m_commandBar};
}

void CMainFrame::ShowMeasureBar(const std::wstring& text) {
  // The text is set before the bar appears, so an earlier result is not seen.
  SetMeasureText(text);
  m_statusBar->show();
}

void CMainFrame::HideMeasureBar() { m_statusBar->hide(); }

void CMainFrame::SetMeasureText(const std::wstring& text) {
  m_statusBar->SetPaneText(0, QString::fromStdWString(text));
}

bool CMainFrame::IsPhotoPending(const std::wstring& name) const {
  return m_photoQueue.IsPending(name);
}

void CMainFrame::QueuePhotos(const std::map<std::wstring, std::vector<std::wstring>>& photos) {
  std::vector<PhotoQueueItem> items;
  for (const auto& [name, texts] : photos) items.push_back({name, texts});
  m_photoQueue.AddPhotos(items);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    OnTimer(wParam);
    return 0;
  }
  if (message == WM_TRAY_NOTIFY) return OnTrayNotify(lParam);
  return CWindowMessages::WindowProc(message, wParam, lParam);
}

void CMainFrame::OnTimer(UINT_PTR id) {
  switch (id) {
    case kTimerReconnect:
      // Tick is given 1 because this timer fires once a second, so the reconnect waits count in
      // seconds. Changing the timer's period would stretch or shorten them.
      if (m_loginState.Tick(1) == CLoginState::kRetryNow) Reconnect();
      RefreshGnssStatus();
      break;
    case kTimerBattery:
      if (CGlobalData::GetInstance()->IsLowBattery())
        m_processMsg->ShowMessage(L"电池电量低！", 5000);
      break;
    case kTimerServer:
      PumpServer();
      break;
    case kTimerClock:
      SyncDeviceClock();
      break;
    // Timers 3 and 5 end here and do nothing.
    default:
      break;
  }
}

void CMainFrame::PumpServer() {
  // Until an address and a port are set, ticks are not counted either, so the intervals below
  // start from the first tick that pumps.
  if (!CGlobalData::GetInstance()->IsNetVersion() || m_serverAddress.empty() || m_serverPort == 0)
    return;
  ++m_serverTicks;
  m_backupSender.OnTimer(1);
  // The count is raised first, so with an interval of 5 reports fall on ticks 5, 10 and 15, and
  // tick 20 brings both a report and a keep-alive. The interval must not be 0, as it is the
  // divisor.
  if (m_serverTicks % m_reportInterval == 0) PositionReport();
  if (m_serverTicks % 20 == 0) m_mapComm.exKeepLiveX();
  m_mapComm.exRecvX();
  // Sending comes last, so frames that the steps above left waiting on the link can go out in the
  // same tick.
  m_mapComm.exSendX();
}

void CMainFrame::ShowMessage(const std::wstring& text, DWORD durationMs) {
  // Text that comes before OnCreate has made the message window, or after that window is gone, is
  // dropped.
  if (m_processMsg) m_processMsg->ShowMessage(text, durationMs);
}

LRESULT CMainFrame::OnTrayNotify(LPARAM mouseMessage) {
  if (mouseMessage == WM_LBUTTONDOWN) {
    // Brings the window back from minimised first; raising and activating alone would not restore
    // it.
    showNormal();
    raise();
    activateWindow();
  }
  return 0;
}
