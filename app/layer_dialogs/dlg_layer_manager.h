#pragma once
// The layer dialog's page of work layers (IDD_LAYER_MANAGER): the vector layers
// of the project that can become the edit layer, in map order, with their
// visibility, which one is the edit layer and their colour. The view's own
// overlay layers are never listed.

#include "layer_dialogs/layer_page.h"
#include "resources/resource_ids.h"

class CDlgLayerManager : public CLayerPage {
 public:
  static constexpr UINT IDD = IDD_LAYER_MANAGER;
  static constexpr int IDC_LIST = 1111;
  enum ListColumn { kNameColumn, kVisibleColumn, kEditColumn, kStyleColumn };

  CDlgLayerManager(ILayerDialogsHost* view, QWidget* parent);

  BOOL OnInitDialog() override;
  void FillList() override;

  void CreateLayer() override;
  void OpenLayer() override;
  void OnUpdateCreateLayer(CCmdUI* cmdUI) override;

 protected:
  int FirstPosition() override { return 0; }
  int LastPosition() override;
  bool MoveLayerTo(const Geo_string& name, int position) override;
  bool HasPageLayers() override { return LayerCount() > 0; }
  const wchar_t* RemoveFailedText() const override { return L"移除图层失败！"; }
  // "可编辑": the layer becomes the edit layer in collection work; while
  // collection is busy the user is told to save first and nothing changes.
  bool OnPageColumn(int column, const Layer& layer) override;

 private:
  void AddLayerRow(int position, const Layer& layer, int image);
};
