/*
 * Supplies the list handling that a page of the layer dialog builds on, while the derived page
 * fills the rows and sets the range of positions. A tap or a tool-bar command is turned into a map
 * position, the workspace manager or the derived page carries out the change, and FillList then
 * builds the rows anew. m_rowPositions ties rows to map positions and m_nCurLayer holds the
 * position that the commands act on. OnInitDialog has to run before SetupList, which needs the
 * loaded images, and SetupList before any row is added.
 */
#include "layer_dialogs/layer_page.h"

#include <QHeaderView>

#include "layer_dialogs/layer_dialogs_host.h"
#include "layer_dialogs/layer_list_images.h"
#include "layer_dialogs/layer_style_dlg.h"
#include "settings/feature_kind.h"
#include "ui/colour_key.h"
#include "ui/message_box.h"
#include "ui/rich_list_ctrl.h"

using namespace korvath_map;

CLayerPage::CLayerPage(UINT templateId, int listId, ILayerDialogsHost* view, QWidget* parent)
    : CAdScreenDlg(templateId, parent), m_view(view), m_list(new CRichListCtrl) {
  SetPageStyle();
  // The empty rectangle is only a placeholder: resizeEvent gives the list its real geometry.
  PlaceControl(m_list, listId, QRect());
  connect(m_list, &QTableWidget::cellClicked, this,
          [this](int row, int column) { OnListClick(row, column); });
}

CLayerPage::~CLayerPage() = default;

BOOL CLayerPage::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  // Without a view the workspace stays null, and showEvent then leaves the list unfilled.
  m_workspace = m_view ? m_view->GetWorkspaceMgr() : nullptr;
  const bool large = UsesLargeLayerPictures();
  const int side = large ? kLargeLayerImage : kSmallLayerImage;
  // The strip and the side must belong to the same resource, since the side cuts the strip into
  // its images: 15 pixels for the normal list, 30 for the high-resolution one.
  m_images.Create(LayerListStrip(large ? IDB_LAYER_LIST_HIRES : IDB_LAYER_LIST), side,
                  kPictureMaskColour);
  return TRUE;
}

void CLayerPage::OnOK() {
  ClearRows();
  CAdScreenDlg::OnOK();
}

// The caller must put the style column last: OnListClick finds it by that place, and the text
// colours are set for it below.
void CLayerPage::SetupList(std::vector<Column> columns) {
  m_list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
  m_list->SetImageList(&m_images);
  // A row is never lower than its image plus 2 pixels, so 30-pixel images need rows of at least
  // 32.
  m_list->verticalHeader()->setDefaultSectionSize(
      std::max(m_list->verticalHeader()->defaultSectionSize(), m_images.GetImageHeight() + 2));
  std::vector<int> imageColumns;
  m_ninths.clear();
  for (int i = 0; i < int(columns.size()); ++i) {
    m_list->InsertColumn(i, columns[size_t(i)].heading);
    m_ninths.push_back(columns[size_t(i)].ninths);
    if (columns[size_t(i)].image) imageColumns.push_back(i);
  }
  m_list->SetImageColumns(imageColumns);
  // The swatch keeps its colours on a selected row.
  m_list->SetTextColumns({int(columns.size()) - 1});
  FitColumns();
}

void CLayerPage::ClearRows() {
  m_list->DeleteAllItems();
  m_rowPositions.clear();
}

// The position is stored in the same step as the row is appended, so that the index in
// m_rowPositions equals the row. If a page lists positions 0 and 2 only, row 1 leads back to
// position 2.
int CLayerPage::AddRow(int position, const Layer& layer, int image) {
  m_rowPositions.push_back(position);
  return m_list->InsertItem(m_list->GetItemCount(), layer->GetName(), image);
}

int CLayerPage::PositionOfRow(int row) const {
  return row >= 0 && row < int(m_rowPositions.size()) ? m_rowPositions[size_t(row)] : -1;
}

// Each width is the list's width times its ninths, divided by 9 in whole numbers: 3 ninths of 450
// pixels give 150. Multiplying first keeps the rounding loss below one pixel a column.
void CLayerPage::FitColumns() {
  // The viewport follows the list only once the list lays itself out.
  const int width = m_list->contentsRect().width();
  for (int i = 0; i < int(m_ninths.size()); ++i)
    m_list->setColumnWidth(i, width * m_ninths[size_t(i)] / 9);
}

void CLayerPage::resizeEvent(QResizeEvent* event) {
  CAdScreenDlg::resizeEvent(event);
  // The list takes its new size first, because FitColumns measures it.
  m_list->setGeometry(GetContentArea()->rect().adjusted(0, 0, 0, -m_controlsHeight));
  FitColumns();
}

void CLayerPage::showEvent(QShowEvent* event) {
  CAdScreenDlg::showEvent(event);
  // The page may be shown before OnInitDialog has set the workspace, which filling the rows relies
  // on.
  if (m_workspace) FillList();
}

// A negative listPicture marks a kind without a picture of its own, which gets image 15, or 16
// when current. The other kinds move on by 3 when current.
int CLayerPage::VectorImage(const Layer& layer, int position) {
  const int image = FeatureKindRowOf(m_workspace->GetLayerGeomType(layer)).listPicture;
  if (image < 0) return OtherImage(position);
  return position == m_nCurLayer ? image + kImageCurrentShift : image;
}

int CLayerPage::OtherImage(int position) const {
  return position == m_nCurLayer ? kImageOther + 1 : kImageOther;
}

void CLayerPage::SetVisibleCell(int row, int column, const Layer& layer) {
  const bool visible = layer->IsVisible() != 0;
  m_list->SetItemText(row, column, visible ? L"是" : L"否");
  m_list->SetItemImage(row, column, visible ? kImageVisible : kImageHidden);
  m_workspace->SetLayerVisible(layer->GetName(), visible);
}

void CLayerPage::SetSwatch(int row, int column, const Layer& layer) {
  COLORREF colour = 0;
  // When the view has no colour for the layer, the cell stays as the refill left it.
  if (!m_view->GetLayerSymbolColor(layer, colour)) return;
  m_list->SetCellColors(row, column, colour, colour);
}

void CLayerPage::OnListClick(int row, int column) {
  const int position = PositionOfRow(row);
  Layer layer;
  if (!m_workspace || !m_workspace->GetLayerAt(position, layer)) return;
  const int styleColumn = int(m_ninths.size()) - 1;
  if (column == kListNameColumn) {
    m_nCurLayer = position;
  } else if (column == kListVisibleColumn) {
    m_workspace->SetLayerVisible(layer->GetName(), layer->IsVisible() == 0);
  } else if (column == styleColumn) {
    EditStyle(row, column, layer);
    // EditStyle has refilled the list itself; a second refill here would wipe the two colours it
    // sets for a polygon.
    return;
  } else if (!OnPageColumn(column, layer)) {
    return;
  }
  FillList();
}

bool CLayerPage::OnPageColumn(int, const Layer&) { return false; }

// SetLayer and m_nGeomKind must come before DoModal, as the dialog's initialisation reads the
// name, the symbol and the kind to set up its controls.
void CLayerPage::EditStyle(int row, int column, const Layer& layer) {
  if (!m_workspace->GetEditLayerItf(layer)) return;
  CLayerStyleDlg style(m_view, this);
  if (!style.SetLayer(layer->GetName())) return;
  style.m_nGeomKind = m_workspace->GetLayerGeomType(layer);
  const bool confirmed = style.DoModal() == IDOK;
  FillList();
  // A polygon's swatch shows its border and fill colours, set after the
  // refill, which would paint the composite's own colour over them; a point
  // or line layer's is its one colour, which the refill shows.
  if (confirmed && style.m_nGeomKind == FeatureKindPolygon)
    m_list->SetCellColors(row, column, style.m_crColorA, style.m_crColorB);
}

bool CLayerPage::IsProjectOpen() const { return m_workspace && !m_workspace->IsProjectClosed(); }

bool CLayerPage::IsCollectBusy() const {
  return m_workspace && m_workspace->GetCollectStatus().IsBusy();
}

bool CLayerPage::IsVertexEditing() const { return m_view && m_view->IsVertexEditActive(); }

// A project counts as open only with a workspace, which came from the view, so m_view is not null
// where the map is asked.
int CLayerPage::LayerCount() const {
  return IsProjectOpen() ? int(m_view->GetMap()->GetLayerCount()) : 0;
}

void CLayerPage::MoveCurrentTo(int position) {
  Geo_string name;
  // The name is looked up while m_nCurLayer still holds the old position; afterwards the highlight
  // moves along with the layer.
  if (!m_workspace || !m_workspace->GetLayerName(m_nCurLayer, name)) return;
  m_nCurLayer = position;
  MoveLayerTo(name, position);
  FillList();
}

void CLayerPage::MoveToBottom() { MoveCurrentTo(LastPosition()); }

void CLayerPage::MoveToTop() { MoveCurrentTo(FirstPosition()); }

void CLayerPage::MoveDown() {
  // Down means a higher position. With the last position at 4, a current layer at 4 would go to 5
  // and therefore stays.
  if (m_nCurLayer + 1 <= LastPosition()) MoveCurrentTo(m_nCurLayer + 1);
}

void CLayerPage::MoveUp() {
  if (m_nCurLayer - 1 >= FirstPosition()) MoveCurrentTo(m_nCurLayer - 1);
}

void CLayerPage::RemoveLayer() {
  if (AfxMessageBox(L"是否要删除选定图层及数据！", MB_YESNO) != IDYES) return;
  Geo_string name;
  // The chain stops at its first failure, so a missing workspace, a position without a layer and a
  // refused removal all end in the same message.
  const bool removed =
      m_workspace && m_workspace->GetLayerName(m_nCurLayer, name) && m_workspace->RemoveLayer(name);
  if (!removed) AfxMessageBox(RemoveFailedText());
  FillList();
}

// Opening needs only an open project, as a page without layers must still be able to get its first
// one.
void CLayerPage::OnUpdateOpenLayer(CCmdUI* cmdUI) {
  cmdUI->Enable(IsProjectOpen() && !IsCollectBusy() && !IsVertexEditing());
}

void CLayerPage::OnUpdateRemoveLayer(CCmdUI* cmdUI) {
  cmdUI->Enable(HasPageLayers() && !IsCollectBusy() && !IsVertexEditing());
}

// Unlike removal, moving stays enabled while collecting is busy; only vertex editing blocks it.
void CLayerPage::OnUpdateMoveToBottom(CCmdUI* cmdUI) {
  cmdUI->Enable(HasPageLayers() && !IsVertexEditing());
}

void CLayerPage::OnUpdateMoveToTop(CCmdUI* cmdUI) { OnUpdateMoveToBottom(cmdUI); }

void CLayerPage::OnUpdateMoveDown(CCmdUI* cmdUI) { OnUpdateMoveToBottom(cmdUI); }

void CLayerPage::OnUpdateMoveUp(CCmdUI* cmdUI) { OnUpdateMoveToBottom(cmdUI); }
