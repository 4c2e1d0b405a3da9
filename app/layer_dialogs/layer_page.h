#pragma once
// What the two pages of the layer dialog share: the layer list with its
// images, the current layer (a position in the map's layer list, which a
// tap on a name chooses), the moves within the page's range of positions,
// removal, the visibility and style columns and the button states.
//
// Every change goes straight to the map and, through the workspace
// manager, to the project's settings file; the list is filled again after
// each one.

#include <memory>

#include "layer_dialogs/layer_manage.h"
#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"
#include "ui/image_list.h"
#include "workspace/workspace_mgr.h"

class ILayerDialogsHost;
class CRichListCtrl;

class CLayerPage : public CAdScreenDlg, public CLayerManage {
 public:
  // Images of the list, by index.
  static constexpr int kImageHidden = 1;
  static constexpr int kImageNotEdit = 2;
  static constexpr int kImageVisible = 5;
  static constexpr int kImageEdit = 6;
  // A feature kind's image is its row's (feature_kind.h), the current
  // layer's this far on.
  static constexpr int kImageCurrentShift = 3;
  static constexpr int kImageOther = 15;
  static constexpr int kImageCount = 17;
  // Image lists of the normal and the high-resolution screen.
  // The columns both pages begin with.
  static constexpr int kListNameColumn = 0;
  static constexpr int kListVisibleColumn = 1;

  CLayerPage(UINT templateId, int listId, ILayerDialogsHost* view, QWidget* parent);
  ~CLayerPage() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  CRichListCtrl* GetList() const { return m_list; }
  const CImageList& GetImages() const { return m_images; }
  int GetCurLayer() const { return m_nCurLayer; }
  // A tap on the list's cell, by column: a name makes its layer current,
  // "可视" turns it over, the style column opens the style dialog for a
  // vector layer. Nothing off the rows.
  void OnListClick(int row, int column);
  virtual void FillList() = 0;

  void MoveToBottom() override;
  void MoveToTop() override;
  void MoveDown() override;
  void MoveUp() override;
  void RemoveLayer() override;
  void OnUpdateOpenLayer(CCmdUI* cmdUI) override;
  void OnUpdateRemoveLayer(CCmdUI* cmdUI) override;
  void OnUpdateMoveToBottom(CCmdUI* cmdUI) override;
  void OnUpdateMoveToTop(CCmdUI* cmdUI) override;
  void OnUpdateMoveDown(CCmdUI* cmdUI) override;
  void OnUpdateMoveUp(CCmdUI* cmdUI) override;

 protected:
  using Layer = CWorkspaceMgr::Layer;
  struct Column {
    const wchar_t* heading;
    int ninths;  // of the list's width
    bool image;
  };

  // The page's range of map positions and how a layer moves within it.
  virtual int FirstPosition() = 0;
  virtual int LastPosition() = 0;
  virtual bool MoveLayerTo(const Geo_string& name, int position) = 0;
  // The layers the page's buttons act on exist.
  virtual bool HasPageLayers() = 0;
  virtual const wchar_t* RemoveFailedText() const = 0;

  void SetupList(std::vector<Column> columns);
  // Empties the list; rows are then added in map order. A row remembers
  // its layer's map position, as layers the page leaves out may stand
  // between those it lists.
  void ClearRows();
  int AddRow(int position, const Layer& layer, int image);
  // -1 for a row the list does not have.
  int PositionOfRow(int row) const;
  // The point, line or polygon image of a vector layer (any other kind
  // shows as an other layer), highlighted for the current layer.
  int VectorImage(const Layer& layer, int position);
  int OtherImage(int position) const;
  // "是" or "否" with their box; the layer's state is written back to the
  // project's settings as it is.
  void SetVisibleCell(int row, int column, const Layer& layer);
  void SetSwatch(int row, int column, const Layer& layer);
  // A tap in a column of the page's own; false when it changed nothing
  // (the list stays as it is).
  virtual bool OnPageColumn(int column, const Layer& layer);
  bool IsProjectOpen() const;
  bool IsCollectBusy() const;
  bool IsVertexEditing() const;
  int LayerCount() const;
  void resizeEvent(QResizeEvent* event) override;
  // A page shown again lists the map as it is now, so that the layer it
  // highlights is the one its commands act on.
  void showEvent(QShowEvent* event) override;

  ILayerDialogsHost* m_view;
  CWorkspaceMgr* m_workspace = nullptr;  // the view's, taken at initialisation
  CRichListCtrl* m_list;
  int m_controlsHeight = 0;  // pixels below the list kept for the page's other controls
  CImageList m_images;
  int m_nCurLayer = 0;

 private:
  void MoveCurrentTo(int position);
  // The style dialog for a vector layer; the list is filled again and, on
  // OK, the cell shows the outline and fill colours chosen. Nothing for
  // another layer or one the dialog cannot take.
  void EditStyle(int row, int column, const Layer& layer);
  void FitColumns();

  std::vector<int> m_ninths;        // column widths
  std::vector<int> m_rowPositions;  // map position of each row
};
