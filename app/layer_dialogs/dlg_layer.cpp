/*
 * Joins the two layer pages under one tool bar and sends each bar command to the page whose tab is
 * selected. A table ties every command id to the page method that runs it and the one that answers
 * whether it is available. Clicks pass through OnCommand, while UpdateToolBar asks the page again
 * each time the event loop is about to wait. Pages and bar are put in place by OnInitDialog, so
 * the layout and lookup methods accept a bar that does not exist yet.
 */
#include "layer_dialogs/dlg_layer.h"

#include <QAbstractEventDispatcher>

#include "layer_dialogs/dlg_blayer_manager.h"
#include "layer_dialogs/dlg_layer_manager.h"
#include "layer_dialogs/layer_dialogs_host.h"
#include "layer_dialogs/layer_list_images.h"
#include "ui/colour_key.h"
#include "ui/dialog_registry.h"
#include "ui/tab_sheet.h"

namespace {

// The members are named through CLayerManage, and a call through such a pointer still dispatches
// virtually, so a page's override of CreateLayer or OnUpdateCreateLayer is the one that runs.
struct CommandRoute {
  UINT id;
  void (CLayerManage::*command)();
  void (CLayerManage::*update)(CCmdUI*);
};
constexpr CommandRoute kRoutes[] = {
    {ID_LAYER_TO_BOTTOM, &CLayerManage::MoveToBottom, &CLayerManage::OnUpdateMoveToBottom},
    {ID_LAYER_TO_TOP, &CLayerManage::MoveToTop, &CLayerManage::OnUpdateMoveToTop},
    {ID_LAYER_MOVE_DOWN, &CLayerManage::MoveDown, &CLayerManage::OnUpdateMoveDown},
    {ID_LAYER_MOVE_UP, &CLayerManage::MoveUp, &CLayerManage::OnUpdateMoveUp},
    {ID_LAYER_REMOVE, &CLayerManage::RemoveLayer, &CLayerManage::OnUpdateRemoveLayer},
    {ID_LAYER_CREATE, &CLayerManage::CreateLayer, &CLayerManage::OnUpdateCreateLayer},
    {ID_LAYER_OPEN, &CLayerManage::OpenLayer, &CLayerManage::OnUpdateOpenLayer},
};

// Null for an id outside the table, which includes the two unserved buttons of the large bar.
const CommandRoute* RouteOf(UINT id) {
  for (const CommandRoute& route : kRoutes)
    if (route.id == id) return &route;
  return nullptr;
}

struct LayerBarButton {
  UINT id;
  LayerButtonPicture picture;
};
// Array order is the order on the bar. The large bar keeps the same sequence with a blank button
// after Open and another before Remove.
constexpr LayerBarButton kSmallButtons[] = {{ID_LAYER_CREATE, LayerButtonPicture::Create},
                                            {ID_LAYER_OPEN, LayerButtonPicture::Open},
                                            {ID_LAYER_TO_BOTTOM, LayerButtonPicture::ToBottom},
                                            {ID_LAYER_MOVE_DOWN, LayerButtonPicture::MoveDown},
                                            {ID_LAYER_MOVE_UP, LayerButtonPicture::MoveUp},
                                            {ID_LAYER_TO_TOP, LayerButtonPicture::ToTop},
                                            {ID_LAYER_REMOVE, LayerButtonPicture::Remove}};
constexpr LayerBarButton kLargeButtons[] = {
    {ID_LAYER_CREATE, LayerButtonPicture::Create},
    {ID_LAYER_OPEN, LayerButtonPicture::Open},
    {CDlgLayer::kUnservedButtons[0], LayerButtonPicture::Blank},
    {ID_LAYER_TO_BOTTOM, LayerButtonPicture::ToBottom},
    {ID_LAYER_MOVE_DOWN, LayerButtonPicture::MoveDown},
    {ID_LAYER_MOVE_UP, LayerButtonPicture::MoveUp},
    {ID_LAYER_TO_TOP, LayerButtonPicture::ToTop},
    {CDlgLayer::kUnservedButtons[1], LayerButtonPicture::Blank},
    {ID_LAYER_REMOVE, LayerButtonPicture::Remove}};

QIcon KeyedIcon(const QImage& image) {
  return QIcon(QPixmap::fromImage(TransparentWhere(image, kPictureMaskColour)));
}

}  // namespace

CDlgLayer::CDlgLayer(ILayerDialogsHost* view, QWidget* parent)
    : CAdScreenDlg(IDD, parent),
      m_sheet(new CTabSheet),
      m_workPage(new CDlgLayerManager(view, this)),
      m_basePage(new CDlgBLayerManager(view, this)) {
  setWindowTitle(QStringLiteral("图层"));
  PlaceControl(m_sheet, IDC_TAB, QRect());
  // aboutToBlock fires before the event loop sleeps, so the buttons follow a changed selection or
  // tab without the pages reporting it. With `this` as context, Qt drops the connection when the
  // dialog is destroyed.
  if (QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance()) {
    connect(events, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      if (m_toolBar && m_toolBar->isVisible()) UpdateToolBar();
    });
  }
}

CDlgLayer::~CDlgLayer() = default;

BOOL CDlgLayer::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  m_sheet->AddPage(L"工作图层", m_workPage, CDlgLayerManager::IDD);
  m_sheet->AddPage(L"底图图层", m_basePage, CDlgBLayerManager::IDD);
  // The index must equal the tab's, since CurrentPage looks pages up by the selected tab: work
  // layers 0, base layers 1.
  m_pages[0] = m_workPage;
  m_pages[1] = m_basePage;
  // No bar exists yet, so the sheet takes the whole area; the second call, after CreateToolBar,
  // moves it down by the bar's height.
  PlaceBars();
  m_sheet->Show();
  CreateToolBar();
  PlaceBars();
  UpdateToolBar();
  return TRUE;
}

void CDlgLayer::CreateToolBar() {
  const bool large = UsesLargeLayerPictures();
  const UINT resource = large ? IDR_LAYER_TOOL_BAR_LARGE : IDR_LAYER_TOOL_BAR;
  m_toolBar = new CTrueColorToolBar(GetContentArea());
  // Matches the sizes LayerButtonImage draws, so the pictures are not scaled.
  m_toolBar->setIconSize(large ? QSize(32, 32) : QSize(16, 15));
  const auto add = [&](const LayerBarButton& button) {
    QAction* action =
        m_toolBar->addAction(KeyedIcon(LayerButtonImage(resource, button.picture)), {});
    // The id stored here is how UpdateToolBar and GetButton recognise the button.
    action->setData(button.id);
    connect(action, &QAction::triggered, this, [this, id = button.id] { OnCommand(id); });
  };
  if (large) {
    for (const LayerBarButton& button : kLargeButtons) add(button);
  } else {
    for (const LayerBarButton& button : kSmallButtons) add(button);
  }
  m_toolBar->show();
}

void CDlgLayer::PlaceBars() {
  const QRect area = GetContentArea()->rect();
  int top = 0;
  if (m_toolBar) {
    top = m_toolBar->sizeHint().height();
    m_toolBar->setGeometry(0, 0, area.width(), top);
  }
  // In an area 300 high with a bar of 22, the sheet starts at 22 and is 278 high.
  m_sheet->setGeometry(0, top, area.width(), area.height() - top);
}

void CDlgLayer::resizeEvent(QResizeEvent* event) {
  CAdScreenDlg::resizeEvent(event);
  PlaceBars();
}

CLayerManage* CDlgLayer::CurrentPage() const {
  const int tab = m_sheet->GetCurSel();
  return tab == 0 || tab == 1 ? m_pages[tab] : nullptr;
}

BOOL CDlgLayer::OnCommand(UINT id) {
  const CommandRoute* route = RouteOf(id);
  if (!route) return CAdScreenDlg::OnCommand(id);
  // A routed command counts as handled even when no page is there to run it, so it never reaches
  // the base class.
  if (CLayerManage* page = CurrentPage()) (page->*route->command)();
  return TRUE;
}

void CDlgLayer::UpdateToolBar() {
  if (!m_toolBar) return;
  CLayerManage* page = CurrentPage();
  for (QAction* action : m_toolBar->actions()) {
    CCmdUI state(action->data().toUInt());
    const CommandRoute* route = RouteOf(state.m_nID);
    // Without a route or a page nothing answers, and the button takes the state a fresh CCmdUI
    // starts with.
    if (route && page) (page->*route->update)(&state);
    action->setEnabled(state.IsEnabled());
  }
}

QAction* CDlgLayer::GetButton(UINT id) const {
  if (!m_toolBar) return nullptr;
  for (QAction* action : m_toolBar->actions())
    if (action->data().toUInt() == id) return action;
  return nullptr;
}

void RegisterLayerDialog() {
  RegisterDialog(CDlgLayer::IDD, [](QWidget* parent) {
    // The host is looked up each time the dialog is made, not at registration, so the dialog gets
    // the view existing at that moment, or null.
    return std::make_unique<CDlgLayer>(LayerDialogsHost(), parent);
  });
}
