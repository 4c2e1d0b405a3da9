#pragma once
// What the attribute tests share: a real project P1, made and opened by the
// workspace manager over the real engine library, whose layer "道路" holds
// one stored point feature, and "长表" has thirteen fields; the fields and their domains are
// written to the project file as the new-project page writes them.

#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "dialog_driving.h"
#include "workspace_fixture.h"

namespace attributes_test {

using namespace workspace_test;
using Feature = Gis_ObjPtr<ITF_VectorFeature>;

inline FieldDef DomainField(const wchar_t* name, const wchar_t* type, const wchar_t* domain) {
  return {name, type, L"", domain};
}

// The fields of "道路", in field order.
inline const std::vector<FieldDef> kRoadFields = {
    DomainField(L"类别", L"字符型", L"a,b,"),   // 0
    DomainField(L"用途", L"字符型", L"a,,b"),   // 1
    DomainField(L"备注", L"字符型", L""),       // 2
    DomainField(L"等级", L"整型", L"1,2"),      // 3
    DomainField(L"宽度", L"浮点型", L""),       // 4
    DomainField(L"路面", L"字符型", L"a,b,c"),  // 5
    DomainField(L"照片", L"照片型", L""),       // 6
};

// The fields of "长表": 字段1 to 字段13, all text.
inline std::vector<FieldDef> ThirteenFields() {
  std::vector<FieldDef> fields;
  for (int i = 1; i <= 13; ++i) {
    fields.push_back(Field((L"字段" + std::to_wstring(i)).c_str(), L"字符型"));
  }
  return fields;
}

// Writes of at most `bytes` bytes per file while it lives; a longer write
// fails (EFBIG) instead of ending the process. Every user of the machine is
// held to it, the super-user included.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_old{};
  void (*m_oldHandler)(int) = nullptr;
};

class AttributeTest : public WorkspaceTest {
 public:
  void SetUp() override {
    WorkspaceTest::SetUp();
    MakeBaseMapLayer(L"底图", {{500000, 3000000, 0}});
    ASSERT_TRUE(Create(L"P1", {Item(L"道路", 1, kRoadFields), Item(L"长表", 1, ThirteenFields())},
                       {BaseItem(L"底图")}));
    ASSERT_TRUE(errors.empty());
    road = NewFeature(L"道路", {L"a", L"", L"", L"1", L"", L"a", L""});
    ASSERT_TRUE(road);
  }
  void TearDown() override {
    road = nullptr;
    WorkspaceTest::TearDown();
  }

  // A stored point feature of the layer at (x, y) with the given values,
  // in field order.
  Feature NewFeature(const wchar_t* layer, const std::vector<Geo_string>& values,
                     double x = 501234.5, double y = 3001234.25) {
    CWorkspaceMgr::ItfPtr<ITF_VectorLayerAgent> agent;
    if (!manager->AttachLayerByName(layer, agent)) return nullptr;
    ITF_VectorFeature* raw = nullptr;
    if (agent->CreateFeature(&raw) != 1) return nullptr;
    Feature feature;
    feature.Adopt(raw);
    auto point = NewObject<ITF_Point>(L"Gis_Point", L"ITF_Point");
    const Gis_PointXYZ at{x, y, 0};
    point->SetCoords(&at);
    feature->SetGeometry(point.get());
    for (std::size_t i = 0; i < values.size(); ++i) {
      feature->SetValueText(uint32_t(i), values[i].toMultiByte().c_str());
    }
    return feature->Store() == 1 ? feature : nullptr;
  }

  // The feature's value of field `index` as the engine shows it.
  static Geo_string ValueOf(const Feature& feature, int index) {
    ITF_FieldValue* raw = nullptr;
    if (!feature->GetValue(uint32_t(index), &raw)) return L"<none>";
    Gis_ObjPtr<ITF_FieldValue> value;
    value.Adopt(raw);
    std::string text;
    return Geo_string(value->ToString(text));
  }

  // The FieldDomain text of a field of "道路" in the project file.
  std::string DomainInFile(const std::string& field) const {
    return XPath("string(//name[@LayerName='道路']/item_col[@FieldName='" + field +
                 "']/FieldDomain)");
  }

  Feature road;
};

}  // namespace attributes_test
