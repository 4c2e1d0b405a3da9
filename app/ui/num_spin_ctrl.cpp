#include "ui/num_spin_ctrl.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <vector>

#include "geo_string.h"

namespace {

// The spin button's positions are 16-bit numbers on the handheld.
constexpr double kMaxIntRange = 32767.0;
// Steps that end this close to an end (relative, and at least this much
// absolute) are kept as computed rather than clamped or wrapped.
constexpr double kTolerance = 1e-9;
// A formatted value longer than this is not shown.
constexpr size_t kMaxText = 4096;

std::wstring Printf(const wchar_t* format, double value) {
  std::vector<wchar_t> buffer(64);
  while (true) {
    const int length = std::swprintf(buffer.data(), buffer.size(), format, value);
    if (length >= 0) return std::wstring(buffer.data(), size_t(length));
    if (buffer.size() >= kMaxText) return {};
    buffer.resize(buffer.size() * 4);
  }
}

// Trailing '0's and then a trailing separator, when there is a separator.
std::wstring TrimFraction(std::wstring text, wchar_t separator) {
  if (text.find(separator) == std::wstring::npos) return text;
  while (!text.empty() && text.back() == L'0') text.pop_back();
  if (!text.empty() && text.back() == separator) text.pop_back();
  return text;
}

double Tolerance(double value, double end) {
  return std::max(std::fabs(std::max(value, end)) * kTolerance, kTolerance);
}

}  // namespace

CNumSpinCtrl::CNumSpinCtrl(QWidget* parent) : CSpinButtonCtrl(parent) {
  SetRangeAndDelta(m_minimum, m_maximum, m_delta);
}

void CNumSpinCtrl::SetRangeAndDelta(double minimum, double maximum, double delta) {
  m_minimum = minimum;
  m_maximum = maximum;
  m_delta = delta;
  if (m_delta == 0.0) return;
  m_intRange = int(std::min(std::fabs((m_maximum - m_minimum) / m_delta), kMaxIntRange));
  SetRange32(0, m_intRange);
  SetIntPos(GetPos());
}

void CNumSpinCtrl::GetRangeAndDelta(double& minimum, double& maximum, double& delta) const {
  minimum = m_minimum;
  maximum = m_maximum;
  delta = m_delta;
}

void CNumSpinCtrl::SetPos(double value) {
  SetBuddyValue(value);
  SetIntPos(value);
}

double CNumSpinCtrl::GetPos() const {
  const QLineEdit* buddy = GetBuddy();
  if (!buddy) return 0.0;
  const std::string ansi = Geo_UTF8ToAnsi(Geo_ToUTF8(buddy->text().toStdWString()).c_str());
  const double value = std::atof(ansi.c_str());
  // "nan" and "inf" read as numbers by the C library are no numbers here.
  return std::isfinite(value) ? value : 0.0;
}

std::wstring CNumSpinCtrl::FormatValue(double value) const {
  std::wstring text;
  if (!m_format.empty()) {
    text = Printf(m_format.c_str(), value);
  } else if (m_decimals == -1) {
    text = Printf(L"%g", value);
  } else {
    const bool exponent = Printf(L"%g", value).find(L'e') != std::wstring::npos;
    wchar_t format[32];
    std::swprintf(format, std::size(format), exponent ? L"%%.%de" : L"%%.%df", m_decimals);
    text = Printf(format, value);
  }
  if (!m_trimZeros) return text;
  const size_t e = text.find(L'e');
  if (e == std::wstring::npos) return TrimFraction(text, m_decimalSeparator);
  return TrimFraction(text.substr(0, e), m_decimalSeparator) + text.substr(e);
}

void CNumSpinCtrl::SetIntPos(double value) {
  if (m_minimum == m_maximum) return;
  if (value < m_minimum) {
    SetPos32(0);
  } else if (value > m_maximum) {
    SetPos32(m_intRange);
  } else {
    SetPos32(int((value - m_minimum) / (m_maximum - m_minimum) * m_intRange + 0.5));
  }
}

void CNumSpinCtrl::SetBuddyValue(double value) {
  if (QLineEdit* buddy = GetBuddy()) buddy->setText(QString::fromStdWString(FormatValue(value)));
}

BOOL CNumSpinCtrl::OnDeltaPos(int delta) {
  double value = GetPos() + delta * m_delta;
  if (delta >= 0) {
    if (value - m_maximum > Tolerance(value, m_maximum)) value = IsWrap() ? m_minimum : m_maximum;
  } else {
    if (m_minimum - value > Tolerance(value, m_minimum)) value = IsWrap() ? m_maximum : m_minimum;
  }
  SetBuddyValue(value);
  return FALSE;
}
