// SelectIdsWhere through the agent: texts matched literally whatever SQL,
// wildcards, quotes or backslashes they hold, names only from the
// layer's schema, and the layer's table untouched afterwards.

#include <gtest/gtest.h>

#include <vector>

#include "core/gis_lists.h"
#include "core_test_util.h"
#include "data/gis_field_values.h"
#include "itf_vector_layer_agent.h"
#include "kel_layer_fixture.h"
#include "peer_program.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Ids in the order the layer lists them.
using Ids = std::vector<int>;

Ids IdsOf(ITF_IntArray* list) {
  Ids ids;
  for (uint32_t i = 0; list && i < list->GetCount(); ++i) {
    int id = 0;
    list->GetAt(i, &id);
    ids.push_back(id);
  }
  return ids;
}

// The text values of s, feature i + 1 holding kTexts[i]; n is 10 (i + 1).
const std::string kTexts[] = {
    "it's here",               // 1
    "a\"b c",                  // 2
    "50% off",                 // 3
    "50 percent",              // 4
    "x_y",                     // 5
    "xzy",                     // 6
    "C:\\tmp\\f",              // 7
    "C:tmp",                   // 8
    "ab\ncd",                  // 9: its only n is the escaped line break
    "'; drop table prop; --",  // 10
    "Ten",                     // 11
};
constexpr int kFeatures = int(std::size(kTexts));

class KelContains : public KelLayerTest {
 protected:
  void SetUp() override {
    m_layer = Create("poles");
    ASSERT_TRUE(m_layer);
    for (int i = 0; i < kFeatures; ++i) {
      const std::string values =
          std::to_string(10 * (i + 1)) + "\n0.5\n" + Gis_FieldValues::EscapeText(kTexts[i]) + "\n";
      ASSERT_EQ(Kel(m_layer.get())->AddFeature(PointAt(i, i), values, ""), uint32_t(i + 1));
    }
    ASSERT_EQ(m_agent->Attach(m_layer.get()), 1);
  }
  // The ids found, or {-1} when the call answered 0.
  Ids Find(const std::vector<std::pair<const wchar_t*, const wchar_t*>>& pairs) {
    std::vector<const wchar_t*> fields, texts;
    for (const auto& [field, text] : pairs) {
      fields.push_back(field);
      texts.push_back(text);
    }
    ITF_IntArray* raw = nullptr;
    const int result =
        m_agent->SelectIdsWhere(int(pairs.size()), fields.data(), texts.data(), &raw);
    Gis_ObjPtr<ITF_IntArray> list;
    list.Adopt(raw);
    EXPECT_TRUE(list) << "a listing hands out a list whatever its result";
    if (!result) {
      EXPECT_EQ(list ? list->GetCount() : 0u, 0u);
      return {-1};
    }
    return IdsOf(list.get());
  }
  std::string Sqlite(const std::string& sql) {
    const ombrix_test::ProgramRun run =
        ombrix_test::RunProgram({"sqlite3", Base("poles") + ".db", sql});
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.output;
  }

  Gis_ObjPtr<ITF_Layer> m_layer;
  Gis_ObjPtr<ITF_VectorLayerAgent> m_agent =
      Make<ITF_VectorLayerAgent>(L"Gis_VectorLayerAgent", L"ITF_VectorLayerAgent");
};

TEST_F(KelContains, TextsMatchLiterallyWhateverTheyHold) {
  const struct {
    const wchar_t* text;
    Ids ids;
  } cases[] = {
      {L"it's", {1}},
      {L"a\"b", {2}},
      {L"50%", {3}},
      {L"x_y", {5}},
      {L"C:\\tmp", {7}},
      {L"\\", {7}},
      {L"\n", {9}},
      {L"'; drop table prop; --", {10}},
      // LIKE's rule for ASCII letters; the escaped line break is no n.
      {L"n", {4, 11}},
      {L"N", {4, 11}},
      {L"%", {3}},
      {L"_", {5}},
      {L"absent", {}},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(Find({{L"s", row.text}}), row.ids) << "text " << row.text;
  }
  // The table is as it was: every row, every text.
  EXPECT_EQ(Sqlite("select count(*) from prop;"), std::to_string(kFeatures) + "\n");
  EXPECT_EQ(Sqlite("select \"s\" from prop where F_id = 10;"), kTexts[9] + "\n");
}

TEST_F(KelContains, ConditionsJoinAndNumbersMatchTheirSqlText) {
  Ids every;
  for (int id = 1; id <= kFeatures; ++id) every.push_back(id);
  EXPECT_EQ(Find({}), every);
  // n is 10, 20, ... 110; d is 0.5 everywhere.
  EXPECT_EQ(Find({{L"n", L"10"}}), (Ids{1, 10, 11}));
  EXPECT_EQ(Find({{L"d", L"0.5"}}), every);
  EXPECT_EQ(Find({{L"n", L"10"}, {L"s", L"e"}}), (Ids{1, 10, 11}));
  EXPECT_EQ(Find({{L"n", L"10"}, {L"s", L"e"}, {L"d", L"9"}}), Ids{});
}

TEST_F(KelContains, NamesComeOnlyFromTheSchema) {
  for (const wchar_t* name : {L"missing", L"F_id", L"MBR", L"S", L"s\" or 1=1 --", L""})
    EXPECT_EQ(Find({{L"s", L"a"}, {name, L"1"}}), Ids{-1}) << "field " << name;
  // Without names or texts there is nothing to read.
  ITF_IntArray* out = nullptr;
  EXPECT_EQ(m_agent->SelectIdsWhere(1, nullptr, nullptr, &out), 0);
  if (out) out->Release();
  EXPECT_EQ(m_agent->SelectIdsWhere(-1, nullptr, nullptr, &out), 0);
  if (out) out->Release();
}

TEST_F(KelContains, AQuoteInAFieldNameIsPartOfTheName) {
  Gis_ObjPtr<Gis_Fields> fields(new Gis_Fields());
  fields->AddField(L"a\"b", kFieldText, 0, 1, L"");
  m_layer = Create("quoted", 1, 1, fields.get());
  ASSERT_TRUE(m_layer);
  ASSERT_EQ(Kel(m_layer.get())->AddFeature(PointAt(0, 0), "one\n", ""), 1u);
  ASSERT_EQ(Kel(m_layer.get())->AddFeature(PointAt(1, 1), "two\n", ""), 2u);
  ASSERT_EQ(m_agent->Attach(m_layer.get()), 1);
  EXPECT_EQ(Find({{L"a\"b", L"tw"}}), Ids{2});
  EXPECT_EQ(Find({{L"a", L"tw"}}), Ids{-1});
}

}  // namespace
