/*
 * Shows the hits of a query one layer and one page at a time, and lets the user inspect, locate or
 * navigate to a feature. Choosing a layer sets m_currentIds; ShowLayer then attaches the layer,
 * rebuilds the columns and counts the pages, and FillPage loads only the rows of m_currentPage.
 * The buttons find their feature through GetSelectedFeature, which reads the id back from the
 * list's first column. Locating and navigating end with IDOK, on which the query dialog closes
 * too.
 */
#include "query/dlg_query_result.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "defects/dlg_fault_info.h"
#include "defects/fault_store.h"
#include "engine_binding/engine_binding.h"
#include "engine_binding/engine_out.h"
#include "frame/map_view_host.h"
#include "geometry/feature_list.h"
#include "query/query_host.h"
#include "ui/end_dialog_up.h"
#include "ui/geo_qstring.h"
#include "ui/list_ctrl_cl.h"
#include "ui/list_pages.h"
#include "ui/page_step_spin.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

// The creation result is not passed on, so callers test the list itself before adding ids to it.
Gis_ObjPtr<ITF_IntArray> NewIdList() {
  Gis_ObjPtr<ITF_IntArray> list;
  CreateEngineObjectAs(L"Gis_IntArray", L"ITF_IntArray", list);
  return list;
}

}  // namespace

CDlgQueryResult::CDlgQueryResult(QWidget* parent, IQueryHost* view,
                                 std::map<Geo_string, Ids> results, BYTE navigationMode)
    : CAdScreenDlg(IDD, parent),
      m_view(view),
      m_results(std::move(results)),
      m_navigationMode(navigationMode),
      m_list(new CListCtrlCl),
      m_pageText(new QLineEdit),
      m_layer(new QComboBox),
      m_spin(new CPageStepSpin([this](int delta) { OnPageDelta(delta); })) {
  setWindowTitle(QStringLiteral("查询结果"));
  PlaceControl(m_layer, IDC_LAYER, QRect(4, 4, 152, 12));
  PlaceControl(m_list, IDC_LIST, QRect(4, 20, 152, 118));
  PlaceControl(m_pageText, IDC_PAGE_TEXT, QRect(4, 142, 136, 12));
  PlaceControl(m_spin, IDC_PAGE_SPIN, QRect(142, 142, 14, 12));
  m_viewAttributes =
      AddButton(IDC_VIEW_ATTRIBUTES, QStringLiteral("查看属性"), QRect(4, 158, 72, 14));
  m_locate = AddButton(IDC_LOCATE, QStringLiteral("地图定位"), QRect(84, 158, 72, 14));
  // Placed across the two buttons above: it spans 44 to 116, they span 4 to 76 and 84 to 156.
  // OnInitDialog must therefore show either this one or the other two.
  m_navigate = AddButton(IDC_NAVIGATE, QStringLiteral("导       航"), QRect(44, 158, 72, 14));
  m_pageText->setReadOnly(true);
  connect(m_layer, &QComboBox::currentIndexChanged, this, [this] { OnLayerChanged(); });
}

BOOL CDlgQueryResult::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  const bool navigation = m_navigationMode != 0;
  m_viewAttributes->setVisible(!navigation);
  m_locate->setVisible(!navigation);
  m_navigate->setVisible(navigation);
  CWorkspaceMgr& workspace = *m_view->GetWorkspaceMgr();
  // A task kind may supply its own caption for the button; null keeps the one set in the
  // constructor.
  if (const wchar_t* defects = workspace.GetTaskKind().defectsCaption)
    m_viewAttributes->setText(QString::fromWCharArray(defects));

  // Filling the box and choosing the layer stay silent, and OnLayerChanged is called once at the
  // end. Otherwise the first addItem would already load a layer that may not be the chosen one.
  const QSignalBlocker quiet(m_layer);
  for (const auto& [name, ids] : m_results) m_layer->addItem(ToQ(name));
  if (m_results.empty()) return TRUE;
  CWorkspaceMgr::Layer edit;
  const int chosen =
      workspace.GetEditLayer(edit) ? std::max(m_layer->findText(ToQ(edit->GetName())), 0) : 0;
  m_layer->setCurrentIndex(chosen);
  OnLayerChanged();
  return TRUE;
}

BOOL CDlgQueryResult::OnCommand(UINT id) {
  switch (id) {
    case IDC_VIEW_ATTRIBUTES:
      OnViewAttributes();
      return TRUE;
    case IDC_LOCATE:
      OnLocate();
      return TRUE;
    case IDC_NAVIGATE:
      OnNavigate();
      return TRUE;
    default:
      return CAdScreenDlg::OnCommand(id);
  }
}

void CDlgQueryResult::OnLayerChanged() {
  m_currentLayer = FromQ(m_layer->currentText());
  // The box was filled from the keys of m_results, so the lookup finds an existing entry and adds
  // none.
  m_currentIds = m_results[m_currentLayer];
  ShowLayer();
}

void CDlgQueryResult::ShowLayer() {
  m_view->GetWorkspaceMgr()->AttachLayerByName(m_currentLayer, m_agent);
  while (m_list->GetColumnCount() > 0) m_list->DeleteColumn(0);
  // Without an agent no fields are read, and the field count below becomes 0.
  const auto fields = TakeOut<ITF_Fields>([&](ITF_Fields** out) {
    if (m_agent) m_agent->GetFields(out);
  });
  SetupFieldColumns(fields.get(), *m_list);
  // Counts the fields only; the id column in front of them is not included. RefreshRow depends on
  // this.
  m_columnCount = fields ? int(fields->GetFieldCount()) : 0;
  // The total, the page count and the current page are set in this order because each is derived
  // from the one before. A null id list counts as no records.
  m_total = m_currentIds ? int(m_currentIds->GetCount()) : 0;
  m_pages = PageCount(m_total, kPageRows);
  m_currentPage = FirstPage(m_pages);
  Geo_string text;
  text.format(L"第%d页(共%d页)/共%d条记录", m_currentPage, m_pages, m_total);
  m_pageText->setText(ToQ(text));
  FillPage();
}

void CDlgQueryResult::FillPage() {
  m_list->DeleteAllItems();
  // A page number below 1 stands for no pages at all; the list has already been emptied.
  if (m_currentPage < 1) return;
  const int first = FirstRowOfPage(m_currentPage, kPageRows);
  const int end = EndRowOfPage(m_currentPage, kPageRows, m_total);
  Ids page = NewIdList();
  // The range runs from first up to but not including end, as indexes into m_currentIds. An id
  // that cannot be read is skipped, so a page may show fewer rows. If no list could be made, the
  // loop does not run.
  for (int i = first; page && i < end; ++i) {
    int id = 0;
    if (m_currentIds->GetAt(uint32_t(i), &id)) page->Add(id);
  }
  FillFeatureRows(m_agent.get(), page.get(), *m_list);
}

void CDlgQueryResult::OnPageDelta(int delta) {
  // When no step is possible, the text and rows stay as they are and nothing is loaded again.
  if (!StepPage(m_currentPage, m_pages, delta)) return;
  Geo_string text;
  text.format(L"第%d页 共%d页", m_currentPage, m_pages);
  m_pageText->setText(ToQ(text));
  FillPage();
}

// Without a selected row the first one is taken. The row is returned even when no feature is
// found, so callers test feature and not the result; an empty list gives row 0 and a null feature.
int CDlgQueryResult::GetSelectedFeature(bool highlight, Feature& feature) {
  const int row = std::max(m_list->GetSelectedRow(), 0);
  feature = nullptr;
  if (!m_agent || row >= m_list->GetItemCount()) return row;
  const int id = Geo_string(m_list->GetItemText(row, 0).c_str()).toInt();
  feature =
      TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { m_agent->GetFeature(id, out); });
  if (highlight) {
    // The old selection is cleared first so that only this feature ends up highlighted, and
    // Refresh comes after both changes.
    if (ITF_Map* map = m_view->GetMap()) map->ClearSelection();
    Ids selected = NewIdList();
    if (selected) {
      selected->Add(id);
      m_agent->SelectByIds(selected.get(), 0);
    }
    m_view->Refresh();
  }
  return row;
}

void CDlgQueryResult::OnViewAttributes() {
  const bool collection = m_view->GetWorkspaceMgr()->GetTaskKind().collects;
  Feature feature;
  // Only tasks that do not collect highlight the feature on the map, and they do so before the
  // fault list is built. Collecting tasks open the attributes instead and update the row only
  // after IDOK.
  int row = GetSelectedFeature(!collection, feature);
  if (!collection) {
    ShowFaultList();
  } else if (feature && m_view->ShowFeatureAttributes(m_currentLayer, feature, this) == IDOK) {
    RefreshRow(row, feature.get());
  }
  // In an empty list row is 0 and so is the item count, so nothing is selected.
  if (row < m_list->GetItemCount()) m_list->SelectRow(row);
}

void CDlgQueryResult::ShowFaultList() {
  FaultStore& store = m_view->GetFaultStore();
  FaultFeatureRef current;
  // The distance list is built before the current feature is read from the store. If either step
  // fails, no dialog appears.
  if (!store.BuildDistanceList() || !store.GetCurrentFeature(current)) return;
  CDlgFaultInfo faults(current.layerName, Geo_string(current.featureId), 0, this);
  faults.DoModal();
}

// Text i goes to column i + 1 because column 0 holds the id: with two fields, texts 0 and 1 fill
// columns 1 and 2. The loop stops at the shorter of the field count and the texts.
void CDlgQueryResult::RefreshRow(int row, ITF_VectorFeature* feature) {
  const std::vector<Geo_string> texts = FeatureValueTexts(feature);
  for (int i = 0; i < m_columnCount && i < int(texts.size()); ++i)
    m_list->SetItemText(row, i + 1, texts[std::size_t(i)].c_str());
}

void CDlgQueryResult::OnLocate() {
  Feature feature;
  GetSelectedFeature(true, feature);
  m_view->ZoomToGeometry(feature.get());
  m_view->GetFaultStore().BuildDistanceList();
  EndDialogUp(this, IDOK);
}

void CDlgQueryResult::OnNavigate() {
  Feature feature;
  GetSelectedFeature(false, feature);
  Gis_EnvelopeRect box{};
  // Without a feature or its envelope there is no target, so the dialog stays open.
  if (!feature || !feature->GetEnvelope(&box)) return;
  // The target is the middle of the envelope: left 100 and right 140 give 120. For a point that is
  // the point itself; for a bent line it may lie off the line.
  m_view->NavigateToPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  EndDialog(IDOK);
}
