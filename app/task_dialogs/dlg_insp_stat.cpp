/*
 * Reads three lists of feature ids once at opening, with defects, without and not inspected, and
 * shows them through one paged list. A change of mode or filter copies the matching ids to m_shown
 * and starts again at the first page; a page step only refills the rows. FillPage fetches
 * attributes for the towers of the current page alone, so a large layer costs no more per page
 * than a small one. The id in a row's first column leads the buttons back to the feature. The
 * tower counts stay as they were at opening, while defect counts per tower are asked from the
 * store each time.
 */
#include "task_dialogs/dlg_insp_stat.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>

#include "defects/dlg_fault_info.h"
#include "defects/fault_store.h"
#include "engine_binding/engine_out.h"
#include "geometry/feature_list.h"
#include "task_dialogs/task_view.h"
#include "ui/end_dialog_up.h"
#include "ui/geo_qstring.h"
#include "ui/list_ctrl_cl.h"
#include "ui/list_pages.h"
#include "ui/message_box.h"
#include "ui/page_step_spin.h"
#include "ui/screen_metrics.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

// The result column, for the small screen; the large one doubles it.
constexpr int kResultColumnWidth = 80;
// Column 0 holds the id that GetSelectedTower reads back, and the field values follow this column.
constexpr int kResultColumn = 1;
constexpr int kEndCode = 1;

QString Format(const wchar_t* format, int value) {
  Geo_string text;
  text.format(format, value);
  return ToQ(text);
}

}  // namespace

CDlgInspStat::CDlgInspStat(QWidget* parent, UINT templateId)
    : CAdScreenDlg(templateId, parent),
      m_view(TaskView()),
      m_inspectedRadio(new QRadioButton),
      m_notInspectedRadio(new QRadioButton),
      m_filter(new QComboBox),
      m_faultTotal(new QLabel),
      m_list(new CListCtrlCl),
      m_pageText(new QLabel),
      m_spin(new CPageStepSpin([this](int delta) { OnPageDelta(delta); })) {
  setWindowTitle(QStringLiteral("巡检统计"));
  if (templateId == kPageTemplateId) SetPageStyle();
  PlaceControl(m_inspectedRadio, IDC_INSPECTED, QRect(4, 2, 74, 12));
  PlaceControl(m_notInspectedRadio, IDC_NOT_INSPECTED, QRect(82, 2, 74, 12));
  PlaceControl(m_filter, IDC_FILTER, QRect(4, 16, 84, 14));
  PlaceControl(m_faultTotal, IDC_FAULT_TOTAL, QRect(92, 18, 64, 10));
  PlaceControl(m_list, IDC_LIST, QRect(4, 33, 152, 104));
  PlaceControl(m_pageText, IDC_PAGE_TEXT, QRect(4, 142, 120, 10));
  PlaceControl(m_spin, IDC_PAGE_SPIN, QRect(142, 140, 14, 14));
  m_viewOrNavigate = AddButton(IDC_VIEW_OR_NAVIGATE, QString(), QRect(4, 156, 72, 14));
  AddButton(IDC_LOCATE, QStringLiteral("地图定位"), QRect(84, 156, 72, 14));
  // setChecked() does not emit clicked, so OnInitDialog can set the mode without filtering too
  // early. currentIndexChanged does follow changes made in code, which is why WriteCounts blocks
  // it.
  connect(m_inspectedRadio, &QRadioButton::clicked, this, [this] { SetMode(true); });
  connect(m_notInspectedRadio, &QRadioButton::clicked, this, [this] { SetMode(false); });
  connect(m_filter, &QComboBox::currentIndexChanged, this, [this] { Filter(); });
}

CDlgInspStat::~CDlgInspStat() = default;

void CDlgInspStat::resizeEvent(QResizeEvent* event) {
  CAdScreenDlg::resizeEvent(event);
  // The buttons and the paging row keep to the bottom, so that the page
  // fits under the task manager's tab row too; the list takes the rest.
  const QRect area = GetContentArea()->rect();
  const int gap = MapDialogRect(QRect(0, 0, 2, 2)).height();
  int buttonTop = area.bottom();
  // Both buttons are moved to the same bottom edge. The top of the last one becomes the limit for
  // the row above.
  for (QWidget* button : {GetDlgItem(IDC_VIEW_OR_NAVIGATE), GetDlgItem(IDC_LOCATE)}) {
    QRect place = button->geometry();
    place.moveBottom(area.bottom() - gap);
    button->setGeometry(place);
    buttonTop = place.top();
  }
  // From here upwards each part is placed against the one below it: the spin above the buttons,
  // the page text centred on the spin, the list ending above the spin.
  QRect spin = m_spin->geometry();
  spin.moveBottom(buttonTop - gap);
  m_spin->setGeometry(spin);
  QRect pageText = m_pageText->geometry();
  pageText.moveTop(spin.center().y() - pageText.height() / 2);
  m_pageText->setGeometry(pageText);
  QRect list = m_list->geometry();
  list.setBottom(spin.top() - gap);
  m_list->setGeometry(list);
}

BOOL CDlgInspStat::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  if (m_view) {
    m_layerName = m_view->GetFaultStore().GetLayerName();
    // The result shows in m_agent, which stays null when there is no such layer. The code below
    // tests that pointer.
    if (!m_layerName.empty()) m_view->GetWorkspaceMgr()->AttachLayerByName(m_layerName, m_agent);
  }
  // A layer that is gone leaves its defect and arrival rows behind, but no
  // tower to show.
  if (m_agent) m_view->SplitInspectionFeatures(m_withDefects, m_withoutDefects, m_notInspected);
  // Has to run before Filter(), which reads the index of the filter entries added here. In an
  // empty combo box the index is -1, and Filter() would list nothing.
  WriteCounts();
  m_inspectedRadio->setChecked(true);
  m_inspectedMode = true;
  RefreshModeControls();

  const auto fields = TakeOut<ITF_Fields>([&](ITF_Fields** out) {
    if (m_agent) m_agent->GetFields(out);
  });
  SetupFieldColumns(fields.get(), *m_list);
  // Put in at position 1 once the field columns exist, which moves those one place to the right.
  // FillPage therefore writes value v to column 2 + v.
  m_list->InsertColumn(kResultColumn, L"巡检结果", LVCFMT_CENTER,
                       kResultColumnWidth * AssumedScreenScale());
  Filter();
  return TRUE;
}

BOOL CDlgInspStat::OnCommand(UINT id) {
  switch (id) {
    case IDC_VIEW_OR_NAVIGATE:
      OnViewOrNavigate();
      return TRUE;
    case IDC_LOCATE:
      OnLocate();
      return TRUE;
    default:
      return CAdScreenDlg::OnCommand(id);
  }
}

void CDlgInspStat::WriteCounts() {
  // Id 0 asks for the total of the whole layer, where ResultText passes one tower's id. A non-null
  // m_agent implies a non-null m_view, since the layer is attached only through the view.
  const int total = m_agent ? m_view->GetFaultStore().CountFaults(m_layerName, 0) : 0;
  m_faultTotal->setText(Format(L"缺陷：%d条", total));
  const int withDefects = int(m_withDefects.size());
  const int withoutDefects = int(m_withoutDefects.size());
  m_inspectedRadio->setText(Format(L"已巡检(%d)", withDefects + withoutDefects));
  m_notInspectedRadio->setText(Format(L"未巡检(%d)", int(m_notInspected.size())));
  // Clearing and refilling change the current index. Unblocked, that would run Filter() and fill
  // the list before its columns are set up.
  const QSignalBlocker quiet(m_filter);
  m_filter->clear();
  // The entries must be added in the order of kAllInspected, kWithDefects and kWithoutDefects,
  // because Filter() switches on the index.
  m_filter->addItem(Format(L"全部已巡(%d)", withDefects + withoutDefects));
  m_filter->addItem(Format(L"有缺陷(%d)", withDefects));
  m_filter->addItem(Format(L"无缺陷(%d)", withoutDefects));
  m_filter->setCurrentIndex(kAllInspected);
}

void CDlgInspStat::SetMode(bool inspected) {
  m_inspectedMode = inspected;
  RefreshModeControls();
  Filter();
}

void CDlgInspStat::RefreshModeControls() {
  // The disabled filter keeps its index, so going back to the inspected towers restores the
  // earlier choice.
  m_filter->setEnabled(m_inspectedMode);
  m_viewOrNavigate->setText(m_inspectedMode ? QStringLiteral("查看缺陷")
                                            : QStringLiteral("巡检导航"));
}

void CDlgInspStat::Filter() {
  m_shown.clear();
  if (!m_inspectedMode) {
    m_shown = m_notInspected;
  } else {
    switch (m_filter->currentIndex()) {
      case kAllInspected:
        // Towers with defects come first, so they fill the leading pages.
        m_shown = m_withDefects;
        m_shown.insert(m_shown.end(), m_withoutDefects.begin(), m_withoutDefects.end());
        break;
      case kWithDefects:
        m_shown = m_withDefects;
        break;
      case kWithoutDefects:
        m_shown = m_withoutDefects;
        break;
      default:
        break;
    }
  }
  // 14 ids at 6 rows a page make 3 pages, the last with 2 rows. A new choice starts at the first
  // page, because the old page number may not exist in it.
  m_count = int(m_shown.size());
  m_pages = PageCount(m_count, kPageRows);
  m_page = FirstPage(m_pages);
  FillPage();
}

// An empty selection keeps the page text of the last one that had rows.
void CDlgInspStat::FillPage() {
  // Cleared before the test, so that an empty selection also empties the list.
  m_list->DeleteAllItems();
  if (m_page < 1 || m_pages < 1 || m_count < 1) return;
  m_pageText->setText(ToQ(PageText(m_page, m_pages)));
  // The end is exclusive and limited by m_count. Of 14 ids page 2 shows positions 6 to 11, and
  // page 3 shows 12 and 13.
  const int end = EndRowOfPage(m_page, kPageRows, m_count);
  for (int i = FirstRowOfPage(m_page, kPageRows); i < end; ++i) {
    const int id = m_shown[std::size_t(i)];
    const int row =
        m_list->InsertItem(m_list->GetItemCount(), std::to_wstring(std::uint32_t(id)).c_str());
    // Written before the feature is fetched: a tower that cannot be read keeps its id and result
    // and lacks only the field values.
    m_list->SetItemText(row, kResultColumn, ResultText(id).c_str());
    const auto feature = TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) {
      if (m_agent) m_agent->GetFeature(id, out);
    });
    if (!feature) continue;
    const std::vector<Geo_string> values = FeatureValueTexts(feature.get());
    for (std::size_t v = 0; v < values.size(); ++v)
      m_list->SetItemText(row, kResultColumn + 1 + int(v), values[v].c_str());
  }
  // Selects the first row, so that the buttons have a tower to act on as soon as a page is filled.
  int first = 0;
  m_list->SelectRow(first);
}

Geo_string CDlgInspStat::ResultText(int id) {
  if (!m_inspectedMode) return L"未巡检";
  const int faults = m_view ? m_view->GetFaultStore().CountFaults(m_layerName, id) : 0;
  if (faults < 1) return L"无缺陷";
  Geo_string text;
  text.format(L"%d条缺陷", faults);
  return text;
}

void CDlgInspStat::OnPageDelta(int delta) {
  // The list is refilled only when StepPage accepts the step.
  if (StepPage(m_page, m_pages, delta)) FillPage();
}

bool CDlgInspStat::GetSelectedTower(Gis_ObjPtr<ITF_VectorFeature>& feature) {
  const int row = m_list->GetSelectedRow();
  if (row < 0 || !m_agent) {
    MessageBox(this, L"请选择一条记录！", nullptr, MB_OK);
    return false;
  }
  const int id = Geo_string(m_list->GetItemText(row, 0).c_str()).toInt();
  feature =
      TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { m_agent->GetFeature(id, out); });
  // A feature the layer no longer has gives false without a message; the box above is for a
  // missing selection.
  return bool(feature);
}

void CDlgInspStat::OnViewOrNavigate() {
  Gis_ObjPtr<ITF_VectorFeature> feature;
  if (!GetSelectedTower(feature)) return;
  if (m_inspectedMode) {
    const std::int32_t id = std::int32_t(feature->GetId());
    // Asked from the store at this moment, not taken from the row's text, so a tower without
    // defects does not open an empty list.
    if (m_view->GetFaultStore().CountFaults(m_layerName, id) < 1) {
      MessageBox(this, L"该杆塔无缺陷！", nullptr, MB_OK);
      return;
    }
    CDlgFaultInfo faults(m_layerName, Geo_string(id), 0, this);
    faults.DoModal();
    return;
  }
  Gis_EnvelopeRect box{};
  if (!feature->GetEnvelope(&box)) return;
  // The target is the middle of the feature's envelope: left 10 and right 14 give 12. For a point
  // that is the point itself.
  m_view->NavigateToPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  EndDialogUp(this, kEndCode);
}

void CDlgInspStat::OnLocate() {
  Gis_ObjPtr<ITF_VectorFeature> feature;
  if (!GetSelectedTower(feature)) return;
  // Ended before the zoom, unlike in navigation. The local pointer keeps the feature for the call
  // that follows.
  EndDialogUp(this, kEndCode);
  m_view->ZoomToGeometry(feature.get());
}
