#pragma once
// The layer dialog (IDD_LAYER, "图层"): the page of work layers and the
// page of base-map layers in a tab sheet, under one tool bar whose seven
// commands act on the page shown. Every change is made at once, so the
// dialog has nothing to save and no cancel.

#include <QAction>

#include "frame/true_color_tool_bar.h"
#include "layer_dialogs/layer_manage.h"
#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"

class CDlgBLayerManager;
class CDlgLayerManager;
class ILayerDialogsHost;
class CTabSheet;

class CDlgLayer : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_LAYER;
  static constexpr int IDC_TAB = 1321;
  // Tool bars of the normal and the high-resolution screen.
  // Buttons of the large bar that no command serves: always disabled.
  static constexpr UINT kUnservedButtons[] = {ID_LAYER_UNSERVED_FIRST, ID_LAYER_UNSERVED_SECOND};

  CDlgLayer(ILayerDialogsHost* view, QWidget* parent);
  ~CDlgLayer() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  // Each button enabled as the shown page answers its command-state
  // request; every turn of the modal loop does this while the bar shows.
  void UpdateToolBar();

  CTabSheet* GetSheet() const { return m_sheet; }
  CDlgLayerManager* GetWorkPage() const { return m_workPage; }
  CDlgBLayerManager* GetBasePage() const { return m_basePage; }
  // Null when the bar has no button of that command.
  QAction* GetButton(UINT id) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The page of the selected tab; null before the pages are set.
  CLayerManage* CurrentPage() const;
  void CreateToolBar();
  void PlaceBars();

  CTabSheet* m_sheet;
  CTrueColorToolBar* m_toolBar = nullptr;
  CDlgLayerManager* m_workPage;
  CDlgBLayerManager* m_basePage;
  CLayerManage* m_pages[2] = {};
};

// Registers the layer dialog over the map view for the launcher.
void RegisterLayerDialog();
