#pragma once
// A dash template for the drawing tests. Unlike a real template it takes
// any value, as one loaded from a file may hold, so that the tests can
// hand the walk values the setters would refuse.

#include <initializer_list>
#include <vector>

#include "gis_persistent.h"
#include "itf_line_template.h"

namespace korvath_map::test {

class TestDashTemplate final : public Gis_Persistent<TestDashTemplate, ITF_LineSimpleTemplate> {
 public:
  static constexpr const wchar_t* kClassName = L"TestDashTemplate";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist",
                                              L"ITF_LineSimpleTemplate"};

  TestDashTemplate(std::initializer_list<int32_t> dashes, double unitMm, uint8_t mark = 1)
      : m_dashes(dashes), m_unitMm(unitMm), m_mark(mark) {}

  int Clone(ITF_Obj**) override { return 0; }
  uint32_t Save(ITF_StreamX*, Gis_PersistContext*) override { return 0; }
  uint32_t Load(ITF_StreamX*, Gis_PersistContext*) override { return 0; }

  int SetStartsWithMark(uint8_t mark) override {
    m_mark = mark;
    return 1;
  }
  int GetStartsWithMark(uint8_t* out) override {
    *out = m_mark;
    return 1;
  }
  int AddDash(int32_t units) override {
    m_dashes.push_back(units);
    return 1;
  }
  int GetDash(int32_t index, int32_t* out) override {
    if (static_cast<uint32_t>(index) >= m_dashes.size()) return 0;
    *out = m_dashes[static_cast<size_t>(index)];
    return 1;
  }
  int GetDashCount(int32_t* out) override {
    *out = static_cast<int32_t>(m_dashes.size());
    return 1;
  }
  int ClearDashes() override {
    m_dashes.clear();
    return 1;
  }
  int SetDashScale(double mm) override {
    m_unitMm = mm;
    return 1;
  }
  int GetDashScale(double* out) override {
    *out = m_unitMm;
    return 1;
  }

 private:
  std::vector<int32_t> m_dashes;
  double m_unitMm;
  uint8_t m_mark;
};

inline Gis_ObjPtr<ITF_LineSimpleTemplate> Dashes(std::initializer_list<int32_t> dashes,
                                                 double unitMm, uint8_t mark = 1) {
  return Gis_ObjPtr<ITF_LineSimpleTemplate>(new TestDashTemplate(dashes, unitMm, mark));
}

}  // namespace korvath_map::test
