// The new-project page's coordinate systems: the configured default first,
// as "上一次", then the systems of the store, each with its short
// description. The default row stands for whatever the configuration holds
// when the page is confirmed, so it can be neither edited nor deleted here.
#include "coords/dlg_spacial_ref.h"
#include "geo_wgs84_text.h"
#include "projects/coord_system_detail.h"
#include "projects/dlg_feather_layer.h"
#include "settings/config_file.h"
#include "settings/global_data.h"
#include "ui/list_ctrl_cl.h"
#include "ui/message_box.h"
#include "workspace/workspace_mgr.h"

namespace {

constexpr const wchar_t* kLastSystem = CDlgSpacialRef::kLastSystemName;

// The configuration may hold the keys without text; such a default would
// give the project no coordinate system, so it does not count.
bool ReadConfiguredDefault(Geo_string& spatialValue, Geo_string& refPara) {
  return CGlobalData::GetInstance()->ReadSpatialRef(spatialValue, refPara) &&
         !spatialValue.empty() && !refPara.empty();
}

}  // namespace

void CDlgFeatherLayer::FillSystemList() {
  m_systemList->DeleteAllItems();
  TakeDefaultSystem();
  AppendSystemRow(kLastSystem, m_spatialValue, m_refPara);
  std::vector<Geo_string> names, spatialValues, refParas;
  m_systems.ListSpatialRefs(names, spatialValues, refParas);
  for (size_t i = 0; i < names.size(); ++i)
    AppendSystemRow(names[i], spatialValues[i], refParas[i]);
}

void CDlgFeatherLayer::TakeDefaultSystem() {
  if (ReadConfiguredDefault(m_spatialValue, m_refPara)) return;
  if (m_workspace && !m_workspace->IsProjectClosed()) {
    m_workspace->GetSpatialReference(m_spatialValue);
    m_workspace->GetTransPara(m_refPara);
  } else {
    m_spatialValue = kWgs84CoordSysTextW.data();
    m_refPara = CConfigFile::kDefaultRefPara;
  }
  CGlobalData::GetInstance()->SaveSpatialRef(m_spatialValue, m_refPara);
}

void CDlgFeatherLayer::AppendSystemRow(const Geo_string& name, const Geo_string& spatialValue,
                                       const Geo_string& refPara) {
  const int row = m_systemList->InsertItem(m_systemList->GetItemCount(), name.c_str());
  m_systemList->SetItemText(row, 1, CoordSystemDetail(spatialValue, refPara).c_str());
}

bool CDlgFeatherLayer::ReadCheckedSystem() {
  const int count = m_systemList->GetItemCount();
  int row = 0;
  while (row < count && !m_systemList->GetCheck(row)) ++row;
  if (row == count) {
    MessageBox(this, L"请选择一个坐标系统！", nullptr, MB_OK);
    return false;
  }
  // A system the user named "上一次" further down also stands for the
  // default: the name is all the project keeps of the choice.
  const Geo_string name = m_systemList->GetItemText(row, 0);
  Geo_string spatialValue, refPara;
  const bool read = name == kLastSystem ? ReadConfiguredDefault(spatialValue, refPara)
                                        : m_systems.GetSpatialRef(name, spatialValue, refPara);
  if (!read) return false;
  m_spatialValue = spatialValue;
  m_refPara = refPara;
  return true;
}

bool CDlgFeatherLayer::RunSystemEditor(int mode, Geo_string& name, Geo_string& spatialValue,
                                       Geo_string& refPara, const Geo_string& keptName) {
  for (;;) {
    CDlgSpacialRef editor(this);
    editor.SetMode(mode);
    editor.SetWorkspace(m_workspace);
    if (!editor.SetSpatialRef(name, spatialValue, refPara)) return false;
    if (editor.DoModal() != IDOK) return false;
    editor.GetSpatialRef(name, spatialValue, refPara);
    if ((!keptName.empty() && name == keptName) || !m_systems.SpatialRefExists(name)) return true;
    // Again, with everything the user entered.
    MessageBox(this, L"该坐标系统已经存在，请重新命名！", nullptr, MB_OK);
  }
}

void CDlgFeatherLayer::OnNewSystem() {
  Geo_string name = m_systems.NextSpatialRefName(), spatialValue, refPara;
  const CCoordTransform fresh;
  fresh.GetSpatialReference(spatialValue);
  fresh.GetTransPara(refPara);
  if (!RunSystemEditor(0, name, spatialValue, refPara, {})) return;
  if (!m_systems.AddSpatialRef(name, spatialValue, refPara) ||
      !m_systems.GetSpatialRef(name, spatialValue, refPara)) {
    MessageBox(this, L"新建坐标系统失败！", nullptr, MB_OK);
    return;
  }
  AppendSystemRow(name, spatialValue, refPara);
  m_systemList->ClickRadioCheck(m_systemList->GetItemCount() - 1);
}

void CDlgFeatherLayer::OnEditSystem(int row) {
  const Geo_string oldName = m_systemList->GetItemText(row, 0);
  if (row == 0 && oldName == kLastSystem) {
    MessageBox(this, L"系统缺省坐标系统不能编辑！", nullptr, MB_OK);
    return;
  }
  Geo_string name = oldName, spatialValue, refPara;
  if (!m_systems.GetSpatialRef(oldName, spatialValue, refPara)) return;
  if (!RunSystemEditor(1, name, spatialValue, refPara, oldName)) return;
  // A new name is a new system; the old one goes only once that is stored.
  const bool stored = name == oldName ? m_systems.UpdateSpatialRef(name, spatialValue, refPara)
                                      : m_systems.AddSpatialRef(name, spatialValue, refPara) &&
                                            m_systems.DeleteSpatialRef(oldName);
  if (!stored || !m_systems.GetSpatialRef(name, spatialValue, refPara)) {
    MessageBox(this, L"修改坐标系统失败！", nullptr, MB_OK);
    return;
  }
  m_systemList->SetItemText(row, 0, name.c_str());
  m_systemList->SetItemText(row, 1, CoordSystemDetail(spatialValue, refPara).c_str());
}

void CDlgFeatherLayer::OnDeleteSystem(int row) {
  const Geo_string name = m_systemList->GetItemText(row, 0);
  if (row == 0 && name == kLastSystem) {
    MessageBox(this, L"系统缺省坐标系统不能删除！", nullptr, MB_OK);
    return;
  }
  if (MessageBox(this, L"是否确认删除选择的坐标系统！", nullptr,
                 MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST) != IDYES ||
      !m_systems.DeleteSpatialRef(name)) {
    return;
  }
  const bool wasChecked = m_systemList->GetCheck(row);
  m_systemList->DeleteItem(row);
  const int count = m_systemList->GetItemCount();
  if (wasChecked && count > 0) m_systemList->ClickRadioCheck(row < count ? row : 0);
}
