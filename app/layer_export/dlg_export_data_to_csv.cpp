/*
 * Collects the choices for one layer export and hands them to CLayerExport. Picking a layer stores
 * its name and proposes it as the file name; the convert button then reads the controls, refuses a
 * missing layer, an empty name or a forbidden one, and only then runs the export. Each conversion
 * looks the layer up again by name, so the dialog holds no layer pointer between steps. The result
 * is shown once the export has returned.
 */
#include "layer_export/dlg_export_data_to_csv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "geo_path.h"
#include "layer_export/layer_export.h"
#include "settings/project_files.h"
#include "ui/geo_qstring.h"
#include "ui/message_box.h"
#include "ui/wait_cursor.h"
#include "workspace/workspace_mgr.h"

namespace {

constexpr int IDC_STATIC = -1;

const QString kCsvExtension = QStringLiteral(".csv");
const QString kMetre = QStringLiteral("米");
const QString kSquareMetre = QStringLiteral("平方米");

Geo_string G(const QString& text) { return Geo_string(text.toStdWString()); }

}  // namespace

CDlgExportDataToCSV::CDlgExportDataToCSV(QWidget* parent, CWorkspaceMgr* workspace)
    : CDialog(IDD, parent),
      m_workspace(workspace),
      m_layerList(new QListWidget),
      m_fileNameEdit(new QLineEdit),
      m_extensionCombo(new QComboBox),
      m_lengthUnitCombo(new QComboBox),
      m_areaUnitCombo(new QComboBox),
      m_dmsCheck(new QCheckBox(QStringLiteral("是否转出度分秒"))) {
  setWindowTitle(QStringLiteral("数据转换"));
  PlaceControl(new QLabel(QStringLiteral("图层选择:")), IDC_STATIC, QRect(4, 4, 80, 12));
  PlaceControl(m_layerList, IDC_LIST_LAYERS, QRect(4, 18, 152, 50));
  const struct {
    const char16_t* label;
    QWidget* control;
    int id;
  } rows[] = {{u"文件名:", m_fileNameEdit, IDC_EDIT_FILE_NAME},
              {u"扩展名:", m_extensionCombo, IDC_COMBO_EXTENSION},
              {u"距离单位:", m_lengthUnitCombo, IDC_COMBO_LENGTH_UNIT},
              {u"面积单位:", m_areaUnitCombo, IDC_COMBO_AREA_UNIT}};
  // Each row moves the position down by 18: the four fields sit at 72, 90, 108 and 126, the check
  // box at 144 and the buttons at 164. A further row in the table shifts everything below it.
  int top = 72;
  for (const auto& row : rows) {
    PlaceControl(new QLabel(QString::fromUtf16(row.label)), IDC_STATIC, QRect(4, top + 2, 46, 12));
    PlaceControl(row.control, row.id, QRect(52, top, 104, 15));
    top += 18;
  }
  PlaceControl(m_dmsCheck, IDC_CHECK_DMS, QRect(4, top, 152, 14));
  top += 20;
  AddButton(IDC_BUTTON_SETTINGS, QStringLiteral("输出设置"), QRect(4, top, 48, 16));
  AddButton(IDC_BUTTON_CONVERT, QStringLiteral("转换"), QRect(56, top, 48, 16));
  AddButton(IDCANCEL, QStringLiteral("退出"), QRect(108, top, 48, 16));
  connect(m_layerList, &QListWidget::itemSelectionChanged, this, [this] { OnLayerPicked(); });
  // Any change of extension clears the degrees option, so it has to be ticked after the extension
  // is chosen.
  connect(m_extensionCombo, &QComboBox::currentIndexChanged, this,
          [this] { m_dmsCheck->setChecked(false); });
}

BOOL CDlgExportDataToCSV::OnInitDialog() {
  CDialog::OnInitDialog();
  std::vector<Geo_string> names;
  if (m_workspace) m_workspace->GetWorkLayerNames(names);
  for (const Geo_string& name : names) m_layerList->addItem(ToQ(name));
  // The first item added to an empty combo box becomes the current one, so the order here sets the
  // defaults: .csv, metres and square metres.
  m_extensionCombo->addItems({kCsvExtension, QStringLiteral(".xls")});
  m_lengthUnitCombo->addItems({kMetre, QStringLiteral("公里")});
  m_areaUnitCombo->addItems({kSquareMetre, QStringLiteral("平方公里")});
  return TRUE;
}

BOOL CDlgExportDataToCSV::OnCommand(UINT id) {
  switch (id) {
    case IDC_BUTTON_CONVERT:
      OnConvert();
      return TRUE;
    case IDC_BUTTON_SETTINGS:
      return TRUE;
    default:
      return CDialog::OnCommand(id);
  }
}

void CDlgExportDataToCSV::OnLayerPicked() {
  // Cleared before the selection is examined, so that with nothing selected OnConvert asks for a
  // layer instead of using the previous one. The file name box keeps its text in that case.
  m_strLayerName.clear();
  const QList<QListWidgetItem*> selected = m_layerList->selectedItems();
  if (selected.isEmpty()) return;
  m_strLayerName = G(selected.front()->text());
  m_strFileName = m_strLayerName;
  m_fileNameEdit->setText(ToQ(m_strFileName));
}

void CDlgExportDataToCSV::OnConvert() {
  // Read back from the box because the user may have changed the name proposed by OnLayerPicked.
  m_strFileName = G(m_fileNameEdit->text());
  if (m_strLayerName.empty()) {
    AfxMessageBox(L"请选择要转换的图层!");
    return;
  }
  if (m_strFileName.empty()) {
    AfxMessageBox(L"文件名不能为空！");
    return;
  }
  // The extension is joined on before the check, because the project's own files are compared by
  // their whole names.
  const Geo_string fileName = m_strFileName + G(m_extensionCombo->currentText());
  if (!IsAllowedFileName(fileName)) {
    AfxMessageBox(L"文件名无效！");
    return;
  }
  int outcome = CLayerExport::kExportFailed;
  {
    CWaitCursor wait;
    // The button stays disabled until RunExport returns, including while the overwrite question is
    // open. The enclosing block ends the wait cursor before a result message appears.
    QWidget* convert = GetDlgItem(IDC_BUTTON_CONVERT);
    convert->setEnabled(false);
    outcome = RunExport(fileName);
    convert->setEnabled(true);
  }
  if (outcome == CLayerExport::kExported) AfxMessageBox(L"数据转出完成");
  if (outcome == CLayerExport::kExportFailed) AfxMessageBox(L"数据转出失败！");
  // Reached after success, failure and a declined overwrite alike; the early returns above leave
  // the option as it was.
  m_dmsCheck->setChecked(false);
}

bool CDlgExportDataToCSV::IsAllowedFileName(const Geo_string& fileName) const {
  if (!Geo_IsPlainName(fileName)) return false;
  Geo_string project;
  if (m_workspace) m_workspace->GetProjectName(project);
  // The track file is open while recording and the task schedule is the
  // server's: an export must not take their place.
  Geo_string lower = fileName;
  // Both sides are lowered, so a name that differs from a project file only in case is refused
  // too.
  lower.toLower();
  for (Geo_string own :
       {ProjectFileName(ProjectFile::kTrack, project), Geo_string(kTaskScheduleFile)})
    if (lower == own.toLower()) return false;
  return true;
}

int CDlgExportDataToCSV::RunExport(const Geo_string& fileName) {
  Geo_string projects, project;
  CWorkspaceMgr::Layer layer;
  if (m_workspace) {
    m_workspace->GetProjectsFolder(projects);
    m_workspace->GetProjectName(project);
  }
  // Stays a failure when there is no workspace, no open project or no layer of the picked name;
  // the exporter is not created then.
  int outcome = CLayerExport::kExportFailed;
  if (m_workspace && !project.empty() && m_workspace->FindLayer(m_strLayerName, layer)) {
    const Geo_string path = Geo_JoinPath(Geo_JoinPath(projects, project), fileName);
    CLayerExport exporter;
    // The choices are recognised by their text: whatever differs from the metre or square metre
    // constant counts as the kilometre unit, and whatever differs from .csv as a workbook. The
    // combo items must therefore keep using these same constants.
    outcome =
        exporter.Export(path, layer.get(), m_extensionCombo->currentText() == kCsvExtension,
                        m_lengthUnitCombo->currentText() != kMetre,
                        m_areaUnitCombo->currentText() != kSquareMetre, m_dmsCheck->isChecked());
  }
  return outcome;
}
