#pragma once
// The dash template object (itf_line_template.h). Its record is described
// in gis_line_template.cpp.

#include <vector>

#include "core/gis_persistent.h"
#include "itf_line_template.h"

namespace korvath_map {

class Gis_LineSimpleTemplate final
    : public Gis_Persistent<Gis_LineSimpleTemplate, ITF_LineSimpleTemplate> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_LineSimpleTemplate";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_LineSimpleTemplate", L"Gis_LineSimpleTemplate"};
  // What the setters accept.
  static constexpr int32_t kMinDash = 1;
  static constexpr int32_t kMaxDash = 100;
  static constexpr double kMinDashScale = 0.01;

  Gis_LineSimpleTemplate() = default;

  int Clone(ITF_Obj** out) override;
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  int SetStartsWithMark(uint8_t mark) override;
  int GetStartsWithMark(uint8_t* out) override;
  int AddDash(int32_t units) override;
  int GetDash(int32_t index, int32_t* out) override;
  int GetDashCount(int32_t* out) override;
  int ClearDashes() override;
  int SetDashScale(double mm) override;
  int GetDashScale(double* out) override;

  static bool AcceptsDash(int32_t units) { return units >= kMinDash && units <= kMaxDash; }
  static bool AcceptsDashScale(double mm);

 private:
  std::vector<int32_t> m_dashes;  // template units, drawn and skipped in turn
  uint8_t m_startsWithMark = 1;   // 1: the first interval is drawn
  double m_dashScale = 1.0;       // mm per unit
};

// Whether `pattern` is one the setters would accept: every interval 1 to
// 100 units and a finite scale of 0.01 mm or more. A loaded record keeps
// whatever it held, so the drawing code asks this before walking one. An
// empty list passes (the setters make one); a null template does not.
bool DashTemplateDrawable(ITF_LineSimpleTemplate* pattern);

}  // namespace korvath_map
