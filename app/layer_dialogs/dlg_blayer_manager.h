#pragma once
// The layer dialog's page of base-map layers (IDD_BLAYER_MANAGER): raster
// and web tile layers and vector layers loaded as base maps, which stand
// after the work layers in the map. On the web base map it also chooses the
// tiles the web layer shows.

#include "layer_dialogs/layer_page.h"
#include "resources/resource_ids.h"

class QRadioButton;

class CDlgBLayerManager : public CLayerPage {
 public:
  static constexpr UINT IDD = IDD_BLAYER_MANAGER;
  static constexpr int IDC_LIST = 1322;
  static constexpr int IDC_BUTTON_SET = 1323;
  static constexpr int IDC_RADIO_MAP = 1062;
  static constexpr int IDC_RADIO_SATELLITE = 1066;
  enum ListColumn { kNameColumn, kVisibleColumn, kStyleColumn };

  CDlgBLayerManager(ILayerDialogsHost* view, QWidget* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  void FillList() override;

  void CreateLayer() override {}
  void OpenLayer() override;
  void OnUpdateCreateLayer(CCmdUI* cmdUI) override { cmdUI->Enable(FALSE); }

 protected:
  int FirstPosition() override;
  int LastPosition() override { return LayerCount() - 1; }
  bool MoveLayerTo(const Geo_string& name, int position) override;
  bool HasPageLayers() override { return m_workspace && m_workspace->CountBaseLayers() > 0; }
  const wchar_t* RemoveFailedText() const override { return L"移除底图失败！"; }
  void resizeEvent(QResizeEvent* event) override;

 private:
  void AddLayerRow(int position, const Layer& layer, int image);
  // The tiles of the map's first web layer: road map or imagery as the
  // radio buttons say. Nothing without a web layer.
  void SetWebMapType();

  QRadioButton* m_mapRadio;
  QRadioButton* m_satelliteRadio;
};
