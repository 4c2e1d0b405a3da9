#pragma once
// The project list "打开项目" (IDD_PRO_LIST): the projects found below a
// projects folder (project_names.h), one a row; "打开" returns the selected
// one:
//   CDlgProList dlg(this);
//   dlg.SetFolder(projects);
//   if (dlg.DoModal() == IDOK) name = dlg.GetProjectName();
// A settings file named PostgisConfig belongs to the database layer source
// and is no project.

#include <vector>

#include "geo_string.h"
#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"

class CListCtrlCl;

class CDlgProList : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_PRO_LIST;
  static constexpr int IDC_LIST_PROJECTS = 1347;

  explicit CDlgProList(QWidget* parent);

  void SetFolder(const Geo_string& folder) { m_folder = folder; }
  // After IDOK.
  const Geo_string& GetProjectName() const { return m_projectName; }

  // The list styled and filled.
  BOOL OnInitDialog() override;
  // Nothing happens without a selected row.
  void OnOK() override;

 private:
  CListCtrlCl* m_list;
  std::vector<Geo_string> m_names;  // found, in the order found
  Geo_string m_folder;
  Geo_string m_projectName;
};
