#pragma once
// "提示：" (IDD_GATHER_DATA): the map view's question before the program
// exits while collection sketches still hold points. It lists each such
// layer with its point count; "是" (IDOK) goes back to save them, "否"
// (IDCANCEL) lets the program exit. The caller hands the sketches over
// before it runs:
//   DlgGatherData dlg(this);
//   dlg.SetSketches(names, counts);
//   if (dlg.DoModal() == IDCANCEL) ...exit...

#include <vector>

#include "geo_string.h"
#include "resources/resource_ids.h"
#include "ui/non_fs_dialog.h"

class CListCtrlCl;

class DlgGatherData : public CNonFSDialog {
 public:
  static constexpr UINT IDD = IDD_GATHER_DATA;
  static constexpr int IDC_LIST = 1278;
  static constexpr int IDC_STATIC_TEXT = 1170;

  explicit DlgGatherData(QWidget* parent = nullptr);

  // Parallel lists: a layer name and its point count at each position.
  void SetSketches(std::vector<Geo_string> layerNames, std::vector<int> pointCounts);

  // Lists nothing when the two lists differ in length.
  BOOL OnInitDialog() override;

  CListCtrlCl* GetList() const { return m_list; }

 private:
  void SetUpList();

  std::vector<Geo_string> m_layerNames;
  std::vector<int> m_pointCounts;
  CListCtrlCl* m_list;
};
