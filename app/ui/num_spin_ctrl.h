#pragma once
// A spin button that steps a floating-point number shown in its buddy edit
// box. The spin button's own whole-number range is the number of steps
// between the minimum and the maximum (at most 32767), and its position
// follows the buddy's value; the value itself lives in the buddy's text.
//
// Values are shown with the format string when one is set, else with the
// number of decimals ("%g" for -1), trailing zeros trimmed when asked.
// The printf formats print "." as the program runs with LC_NUMERIC "C".

#include <string>

#include "ui/spin_button_ctrl.h"

class CNumSpinCtrl : public CSpinButtonCtrl {
 public:
  explicit CNumSpinCtrl(QWidget* parent = nullptr);

  // A step of 0 is stored and changes nothing else.
  void SetRangeAndDelta(double minimum, double maximum, double delta);
  void GetRangeAndDelta(double& minimum, double& maximum, double& delta) const;
  // -1: the general format.
  void SetDecimalPlaces(int places) { m_decimals = places; }
  // A printf format for one double; empty: by the decimals.
  void SetFormatString(const std::wstring& format) { m_format = format; }
  void SetTrimTrailingZeros(BOOL trim) { m_trimZeros = trim; }

  // Writes the value into the buddy and moves the spin button to it.
  void SetPos(double value);
  // The buddy's text read through the ANSI code page; 0.0 without a buddy
  // or for a text that is no number.
  double GetPos() const;

 protected:
  BOOL OnDeltaPos(int delta) override;

 private:
  std::wstring FormatValue(double value) const;
  void SetIntPos(double value);
  void SetBuddyValue(double value);

  double m_minimum = 0.0;
  double m_maximum = 100.0;
  double m_delta = 1.0;
  int m_intRange = 100;  // steps between minimum and maximum
  int m_decimals = -1;
  std::wstring m_format;
  BOOL m_trimZeros = TRUE;
  wchar_t m_decimalSeparator = L'.';
};
