#pragma once
// "自定义颜色选择" (IDD_RGB_COLOR): red, green and blue each by a slider and a
// number, with a preview of the colour at alpha 200. Run modally; on IDOK
// GetColor answers RGB(red, green, blue).
//
// A number outside 0 to 255, or no number, is refused with a message and
// the sliders keep their values; OK refuses it too and stays open.

#include <array>

#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"

class QLineEdit;
class QSlider;
class CRgbaColorCtrl;

class CRgbColorDlg : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_RGB_COLOR;
  static constexpr int IDC_SLIDER_RED = 1182;
  static constexpr int IDC_SLIDER_GREEN = 1183;
  static constexpr int IDC_SLIDER_BLUE = 1185;
  static constexpr int IDC_EDIT_RED = 1052;
  static constexpr int IDC_EDIT_GREEN = 1061;
  static constexpr int IDC_EDIT_BLUE = 1065;
  static constexpr int IDC_PREVIEW = 1181;

  explicit CRgbColorDlg(QWidget* parent);

  COLORREF GetColor() const { return m_result; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void OnSliderMoved();
  void OnNumberEdited(int channel);
  // Reads the three numbers into the values; false, after the message,
  // when one is no whole number from 0 to 255.
  bool ReadNumbers();
  void ShowPreview();

  std::array<int, 3> m_values = {0, 200, 100};  // red, green, blue
  std::array<QSlider*, 3> m_sliders;
  std::array<QLineEdit*, 3> m_edits;
  CRgbaColorCtrl* m_preview;
  COLORREF m_result = 0;
};
