#pragma once
// The layer style dialog (IDD_LAYER_STYLE, "图层风格设置"): the colour of a
// point or line layer, or the first member of a polygon layer's composite
// fill symbol (fill style, hatch, fill and border colour, border width)
// with a preview, and the field whose values label the layer's features.
//
// The dialog edits its own copy of the layer's symbol, which only OK hands
// back; the label choice, too, is made on OK only, so Cancel leaves the
// layer as it was.

#include <QImage>

#include "geo_string.h"
#include "itf_area_text_symbols.h"
#include "itf_symbol.h"
#include "resources/resource_ids.h"
#include "settings/feature_kind.h"
#include "ui/ad_screen_dlg.h"

class CColourPicker;
class ILayerDialogsHost;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class CRichListCtrl;
class LayerStylePreview;
class LayerWidthSpin;

class CLayerStyleDlg : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_LAYER_STYLE;
  static constexpr int IDC_GROUP_COLOUR = 1178;
  static constexpr int IDC_PICKER_A = 1179;
  static constexpr int IDC_PICKER_B = 1180;
  static constexpr int IDC_FILL_STYLE = 1012;
  static constexpr int IDC_HATCH = 982;
  static constexpr int IDC_WIDTH_EDIT = 1051;
  static constexpr int IDC_WIDTH_SPIN = 1120;
  static constexpr int IDC_MEMBER_LIST = 1117;
  static constexpr int IDC_PREVIEW = 1170;
  static constexpr int IDC_LABEL_CHECK = 1203;
  static constexpr int IDC_LABEL_FIELD = 1202;
  // Fill styles of combo IDC_FILL_STYLE; hatch entry 6 is "None".
  static constexpr int kSolidFill = 0;
  static constexpr int kHatchFill = 2;
  static constexpr int kNoHatch = 6;

  CLayerStyleDlg(ILayerDialogsHost* view, QWidget* parent);
  ~CLayerStyleDlg() override;

  // Finds the layer and takes a copy of its symbol; false when the layer
  // or its agent cannot be had.
  bool SetLayer(const Geo_string& name);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The preview as the dialog paints it: empty for layers that are no
  // polygons.
  QImage RenderPreview() const;
  // The preview's place in the dialog's content area, in pixels.
  static QRect PreviewRect();

  // Handlers of the controls.
  void OnColourChanged();
  void OnFillStyleChanged();
  void OnHatchChanged();
  void OnWidthSpun();
  void OnLabelClicked();

  Geo_string m_strLayerName;
  FeatureKind m_nGeomKind = FeatureKindPolygon;  // point, line or polygon; others act as none
  korvath_map::Gis_ObjPtr<korvath_map::ITF_Symbol> m_pSymbol;
  int m_nMember = 0;
  COLORREF m_crColorA = RGB(0, 255, 0);
  COLORREF m_crColorB = RGB(255, 0, 0);
  double m_dWidth = 1.0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool IsPolygon() const { return m_nGeomKind == FeatureKindPolygon; }
  // The simple fill member edited; null when the symbol has none there.
  korvath_map::Gis_ObjPtr<korvath_map::ITF_SimpleFillSymbol> Member() const;
  void ListMembers();
  void ReadMember();
  void ApplyToMember();
  void ReadLabels();
  // What OK gives the layer as its label field: empty for none.
  Geo_string ChosenLabelField() const;
  void DrawPreview(HDC dc, const RECT& rect) const;

  ILayerDialogsHost* m_view;
  Geo_string m_layerLabel;  // the layer's label field as the dialog opened
  QGroupBox* m_colourGroup;
  CColourPicker* m_pickerA;
  CColourPicker* m_pickerB;
  QComboBox* m_fillStyle;
  QComboBox* m_hatch;
  QLineEdit* m_widthEdit;
  LayerWidthSpin* m_widthSpin;
  CRichListCtrl* m_members;
  LayerStylePreview* m_preview;
  QCheckBox* m_labelCheck;
  QComboBox* m_fieldCombo;
};
