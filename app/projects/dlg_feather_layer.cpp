#include "dlg_feather_layer.h"

CDlgFeatherLayer::CDlgFeatherLayer(int mode, QWidget* parent)
    : CAdScreenDlg(IDD, parent), m_mode(mode) {
  setWindowTitle(QStringLiteral("创建项目"));
}

std::vector<LayerItem> CDlgFeatherLayer::GetSelectedTypes() const { return m_selected; }

void CDlgFeatherLayer::GetSpatialRef(Geo_string& spatialValue, Geo_string& refPara) const {
  spatialValue = m_spatialValue;
  refPara = m_refPara;
}

CLedgerDB& CDlgFeatherLayer::GetLedgerDB() { return m_ledgerDB; }

BOOL CDlgFeatherLayer::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  // The add-layers form leaves the coordinate system to the open project.
  if (m_mode == 0) m_selected.clear();
  return TRUE;
}
