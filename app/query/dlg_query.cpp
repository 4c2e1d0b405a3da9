/*
 * Turns the choices in a chain of combo boxes into an attribute query and shows the hits in a
 * modal list. The kind fills the layers, the layer fills the three field boxes, and each field
 * fills its value box. The fills block the signals of the boxes they change and call the next step
 * themselves, so one choice runs the chain once. The chain reads m_layerFields, loaded when the
 * dialog opens, and m_layerName holds the layer that RunQuery attaches.
 */
#include "query/dlg_query.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

#include "engine_binding/engine_out.h"
#include "layer_dialogs/overlay_layer_names.h"
#include "query/dlg_query_result.h"
#include "query/query_host.h"
#include "settings/value_domain.h"
#include "ui/geo_qstring.h"
#include "ui/message_box.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

// The labels and group boxes have no id of their own.
constexpr int IDC_STATIC = -1;
constexpr const wchar_t* kConditionTitles[] = {L"条件一", L"条件二", L"条件三"};
// The three group boxes start at 36, 76 and 116. Each is 38 high, so the last ends at 154, just
// above the buttons at 158.
constexpr int kConditionTop = 36, kConditionStep = 40;

QComboBox* NewCombo(bool editable) {
  auto* combo = new QComboBox;
  combo->setEditable(editable);
  return combo;
}

// The ids of the conditions' features, or every id without a condition.
Gis_ObjPtr<ITF_IntArray> SelectIds(ITF_VectorLayerAgent* agent,
                                   const std::vector<QueryCondition>& conditions) {
  if (conditions.empty())
    return TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { agent->GetAllIds(out); });
  // The arrays hold pointers into the strings of conditions, which must therefore outlive the call
  // below. Entry i of fields and entry i of texts make one pair, and both arrays have the length
  // passed as the count.
  std::vector<const wchar_t*> fields, texts;
  for (const QueryCondition& condition : conditions) {
    fields.push_back(condition.field.c_str());
    texts.push_back(condition.text.c_str());
  }
  return TakeOut<ITF_IntArray>([&](ITF_IntArray** out) {
    agent->SelectIdsWhere(int(conditions.size()), fields.data(), texts.data(), out);
  });
}

}  // namespace

DlgQuery::DlgQuery(QWidget* parent, IQueryHost* view, BYTE navigationMode)
    : CAdScreenDlg(IDD, parent),
      m_view(view),
      m_navigationMode(navigationMode),
      m_kind(NewCombo(false)),
      m_layer(NewCombo(false)) {
  setWindowTitle(QStringLiteral("查询"));
  PlaceControl(new QLabel(QStringLiteral("类型")), IDC_STATIC, QRect(4, 6, 22, 10));
  PlaceControl(m_kind, IDC_KIND, QRect(28, 4, 128, 12));
  PlaceControl(new QLabel(QStringLiteral("名称")), IDC_STATIC, QRect(4, 22, 22, 10));
  PlaceControl(m_layer, IDC_LAYER, QRect(28, 20, 128, 12));
  for (std::size_t i = 0; i < 3; ++i) {
    const int top = kConditionTop + kConditionStep * int(i);
    PlaceControl(new QGroupBox(QString::fromWCharArray(kConditionTitles[i])), IDC_STATIC,
                 QRect(2, top, 156, 38));
    PlaceControl(new QLabel(QStringLiteral("字段名")), IDC_STATIC, QRect(8, top + 11, 28, 10));
    m_fields[i] = NewCombo(false);
    PlaceControl(m_fields[i], IDC_FIELD[i], QRect(38, top + 9, 114, 12));
    PlaceControl(new QLabel(QStringLiteral("值 域")), IDC_STATIC, QRect(8, top + 25, 28, 10));
    m_values[i] = NewCombo(true);
    PlaceControl(m_values[i], IDC_VALUE[i], QRect(38, top + 23, 114, 12));
    // The index is captured by value, so each box keeps its own condition number after the loop
    // has ended.
    connect(m_fields[i], &QComboBox::currentIndexChanged, this, [this, i] { OnFieldChanged(i); });
  }
  AddButton(IDC_BROWSE_ALL, QStringLiteral("浏览全部"), QRect(14, 158, 60, 14));
  AddButton(IDC_QUERY, QStringLiteral("查询"), QRect(86, 158, 60, 14));
  connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { OnKindChanged(); });
  connect(m_layer, &QComboBox::currentIndexChanged, this, [this] { OnLayerChanged(); });
}

BOOL DlgQuery::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  CWorkspaceMgr* workspace = m_view ? m_view->GetWorkspaceMgr() : nullptr;
  // Leaving here keeps the kind box empty. OnKindChanged relies on that, since FillLayers uses the
  // view and its workspace without a test.
  if (!workspace || !workspace->GetAllLayerFields(m_layerFields)) return TRUE;
  // The two overlays are taken out before the first fill, so they are never offered as layers to
  // query.
  m_layerFields.erase(kInspectedOverlay);
  m_layerFields.erase(kFaultOverlay);
  // The first addItem makes that item current and would emit currentIndexChanged, running
  // FillLayers too early. It is called once below instead.
  const QSignalBlocker quiet(m_kind);
  m_kind->addItem(ToQ(kWorkLayers));
  m_kind->addItem(ToQ(kBaseLayers));
  m_kind->setCurrentIndex(0);
  FillLayers(kWorkLayers);
  return TRUE;
}

BOOL DlgQuery::OnCommand(UINT id) {
  switch (id) {
    case IDC_BROWSE_ALL:
      RunQuery({});
      return TRUE;
    case IDC_QUERY:
      OnQuery();
      return TRUE;
    default:
      return CAdScreenDlg::OnCommand(id);
  }
}

void DlgQuery::OnKindChanged() {
  if (m_kind->count() > 0) FillLayers(FromQ(m_kind->currentText()));
}

void DlgQuery::FillLayers(const Geo_string& kind) {
  CWorkspaceMgr& workspace = *m_view->GetWorkspaceMgr();
  const QSignalBlocker quiet(m_layer);
  m_layer->clear();
  // Everything that depended on the old layer is emptied first. If the new kind has no layers, the
  // function returns with the boxes still empty, and OnQuery then finds no field and says so.
  for (std::size_t i = 0; i < 3; ++i) {
    const QSignalBlocker quietField(m_fields[i]);
    m_fields[i]->clear();
    m_values[i]->clear();
  }
  m_layerName.clear();
  // Compared as a number, so a layer for which IsBaseLayerName gives neither 0 nor 1 is listed
  // under neither kind.
  const int base = kind == kBaseLayers ? 1 : 0;
  for (const auto& [name, fields] : m_layerFields)
    if (workspace.IsBaseLayerName(name) == base) m_layer->addItem(ToQ(name));
  if (m_layer->count() == 0) return;
  int chosen = 0;
  CWorkspaceMgr::Layer edit;
  // The layer being edited is preselected, for work layers only. findText gives -1 when it is not
  // in the list, and max turns that into 0, the first layer.
  if (!base && workspace.GetEditLayer(edit))
    chosen = std::max(m_layer->findText(ToQ(edit->GetName())), 0);
  m_layer->setCurrentIndex(chosen);
  m_layerName = FromQ(m_layer->currentText());
  FillFields(m_layerName);
}

void DlgQuery::OnLayerChanged() {
  m_layerName = FromQ(m_layer->currentText());
  FillFields(m_layerName);
}

void DlgQuery::FillFields(const Geo_string& layer) {
  const auto entry = m_layerFields.find(layer);
  if (entry == m_layerFields.end()) return;
  const std::vector<FieldDef>& fields = entry->second;
  // With two fields the boxes start on fields 0, 1 and 0. The signals are blocked here, so the
  // value boxes are filled by the second loop and not by OnFieldChanged.
  for (std::size_t i = 0; i < 3; ++i) {
    const QSignalBlocker quiet(m_fields[i]);
    m_fields[i]->clear();
    for (const FieldDef& field : fields) m_fields[i]->addItem(ToQ(field.name));
    // A layer of fewer fields puts its first field in the further boxes.
    if (!fields.empty()) m_fields[i]->setCurrentIndex(i < fields.size() ? int(i) : 0);
  }
  for (std::size_t i = 0; i < 3; ++i) {
    // FillValues returns without clearing when the field has no value domain, so values of the
    // previous field have to be removed here.
    m_values[i]->clear();
    FillValues(layer, FromQ(m_fields[i]->currentText()), i);
  }
}

void DlgQuery::FillValues(const Geo_string& layer, const Geo_string& field, std::size_t condition) {
  const auto entry = m_layerFields.find(layer);
  if (entry == m_layerFields.end()) return;
  for (const FieldDef& def : entry->second) {
    if (def.name != field) continue;
    // A field without a domain gets no list; its box is editable and takes free text.
    if (def.domain.empty()) return;
    QComboBox* values = m_values[condition];
    values->clear();
    for (const Geo_string& value : SplitValueDomain(def.domain)) values->addItem(ToQ(value));
    // The values are offered, none chosen: an untouched condition stays empty.
    values->setCurrentIndex(-1);
    return;
  }
}

void DlgQuery::OnFieldChanged(std::size_t condition) {
  m_values[condition]->clear();
  FillValues(m_layerName, FromQ(m_fields[condition]->currentText()), condition);
}

// Incomplete pairs are skipped and the rest move up: values in boxes one and three give a vector
// of two conditions, in that order.
std::vector<QueryCondition> DlgQuery::BuildCondition() const {
  std::vector<QueryCondition> conditions;
  for (std::size_t i = 0; i < 3; ++i) {
    QueryCondition condition{FromQ(m_fields[i]->currentText()), FromQ(m_values[i]->currentText())};
    if (!condition.field.empty() && !condition.text.empty()) conditions.push_back(condition);
  }
  return conditions;
}

void DlgQuery::OnQuery() {
  if (m_fields[0]->count() == 0) {
    MessageBox(this, L"没有查询条件，查询失败！", nullptr, MB_OK);
    return;
  }
  // Fields without any value give an empty vector, and the query then lists the whole layer, just
  // like the browse button.
  RunQuery(BuildCondition());
}

void DlgQuery::RunQuery(const std::vector<QueryCondition>& conditions) {
  CWorkspaceMgr::ItfPtr<ITF_VectorLayerAgent> agent;
  // The layer is attached afresh by name for each query. If that fails, the function returns
  // without a message and the dialog stays open.
  if (!m_view || !m_view->GetWorkspaceMgr()->AttachLayerByName(m_layerName, agent)) return;
  Gis_ObjPtr<ITF_IntArray> ids = SelectIds(agent.get(), conditions);
  if (!ids || ids->GetCount() == 0) {
    MessageBox(this, L"没有符合条件的数据！", nullptr, MB_OK);
    return;
  }
  CDlgQueryResult results(this, m_view, {{m_layerName, ids}}, m_navigationMode);
  // Any other result leaves this dialog open with its choices, so the user can change the
  // conditions and query again.
  if (results.DoModal() == IDOK) EndDialog(IDOK);
}
