// Attribute fields and schemas: names, defaults, copies and persistence.

#include <gtest/gtest.h>

#include "core/object_record.h"
#include "core_test_util.h"
#include "itf_fields.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Builds schemas through AddField and checks them through copies, because GetField and
// GetDefaultValue hand out objects separate from the schema. The two helpers after this one wrap
// such results so that their references are released. The tests cover which names are accepted,
// how default text is read by type, that changing a copy leaves the schema alone, and what saving
// and loading keep or drop.
Gis_ObjPtr<ITF_Fields> Schema() { return Make<ITF_Fields>(L"Gis_Fields", L"ITF_Fields"); }

// Returns an empty pointer when the index is past the end; otherwise the holder takes over the
// reference that GetField handed out.
Gis_ObjPtr<ITF_Field> FieldAt(ITF_Fields* schema, uint32_t index) {
  ITF_Field* raw = nullptr;
  Gis_ObjPtr<ITF_Field> field;
  if (schema->GetField(index, &raw)) field.Adopt(raw);
  return field;
}

Gis_ObjPtr<ITF_FieldValue> DefaultOf(ITF_Field* field) {
  ITF_FieldValue* raw = nullptr;
  Gis_ObjPtr<ITF_FieldValue> value;
  if (field->GetDefaultValue(&raw)) value.Adopt(raw);
  return value;
}

}  // namespace

TEST(Fields, NamesAreTrimmedUniqueAndCaseSensitive) {
  auto schema = Schema();
  EXPECT_EQ(schema->AddField(L"  AB  ", kFieldInt32, 0, 0, L""), 1);
  EXPECT_STREQ(FieldAt(schema.get(), 0)->GetName(), L"AB");
  // Trimming comes before the comparison, so the stored name is AB and this one is a duplicate,
  // though its type differs. The refused field leaves the count at 1.
  EXPECT_EQ(schema->AddField(L"AB", kFieldText, 0, 0, L""), 0);
  EXPECT_EQ(schema->GetFieldCount(), 1u);
  EXPECT_EQ(schema->AddField(L"ab", kFieldText, 0, 0, L""), 1);
  EXPECT_EQ(schema->AddField(L"", kFieldText, 0, 0, L""), 0);
  EXPECT_EQ(schema->AddField(L"   ", kFieldText, 0, 0, L""), 0);
  EXPECT_EQ(schema->AddTypedField(L"zero", kFieldNone, 0, 0), 0);
  EXPECT_EQ(schema->AppendField(nullptr), 0);
  EXPECT_EQ(schema->GetFieldCount(), 2u);
  EXPECT_EQ(schema->Reserved15(), 0);
}

// Default text is read for 32-bit integers, doubles and texts. The 16-bit and float fields are
// still added, but their default stays zero whatever the text says. Wide text is kept as GBK
// bytes: U+4E2D becomes D6 D0.
TEST(Fields, DefaultTextIsReadByType) {
  struct Case {
    int32_t type;
    const wchar_t* text;
    const char* shown;
  } cases[] = {{kFieldInt32, L"12abc", "12"},
               {kFieldInt16, L"5", "0"},
               {kFieldDouble, L"2.25x", "2.250000"},
               {kFieldFloat, L"3.5", "0.000000"},
               {kFieldText, L"\u4e2d\u6587", "\xd6\xd0\xce\xc4"},
               {kFieldBinary, L"zz", ""}};
  for (const auto& c : cases) {
    auto schema = Schema();
    ASSERT_EQ(schema->AddField(L"f", c.type, 3, 1, c.text), 1);
    auto field = FieldAt(schema.get(), 0);
    EXPECT_EQ(field->GetType(), c.type);
    EXPECT_EQ(field->GetUserInt(), 3);
    EXPECT_EQ(field->GetUserFlag(), 1);
    std::string shown;
    EXPECT_EQ(DefaultOf(field.get())->ToString(shown), c.shown) << c.type;
  }
}

TEST(Fields, CopiesAreIndependent) {
  auto schema = Schema();
  schema->AddField(L"n", kFieldInt32, 0, 0, L"4");
  auto copy = FieldAt(schema.get(), 0);
  auto other = Make<ITF_FieldValue>(L"Gis_FieldValue", L"ITF_FieldValue");
  other->SetType(kFieldText);
  // A field takes its type from its default value, so this call turns the integer field into a
  // text one, in the copy only.
  EXPECT_EQ(copy->SetDefaultValue(other.get()), 1);
  EXPECT_EQ(copy->GetType(), kFieldText);
  EXPECT_EQ(copy->SetDefaultValue(nullptr), 0);
  auto again = FieldAt(schema.get(), 0);
  EXPECT_EQ(again->GetType(), kFieldInt32);
  int n = 0;
  DefaultOf(again.get())->GetInteger(&n);
  EXPECT_EQ(n, 4);
  ITF_Field* out = reinterpret_cast<ITF_Field*>(0x1);
  EXPECT_EQ(schema->GetField(1, &out), 0);
  // Unlike GetValue of a value list, a failed GetField clears the caller's pointer.
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(schema->RemoveField(1), 0);
  EXPECT_EQ(schema->RemoveField(0), 1);
  EXPECT_EQ(schema->GetFieldCount(), 0u);
}

TEST(Fields, SchemaSurvivesSaveAndLoad) {
  auto schema = Schema();
  schema->AddField(L"\u540d\u79f0", kFieldText, 7, 2, L"\u6c34\u8868");
  // -1 shows that the sign survives, and 255 that a byte-sized flag does not come back negative.
  schema->AddField(L"level", kFieldInt16, -1, 255, L"");
  schema->AddField(L"depth", kFieldDouble, 0, 0, L"-12.5");
  auto back = test::Reloaded<ITF_Fields>(schema.get(), L"ITF_Fields");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->GetFieldCount(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    auto a = FieldAt(schema.get(), i), b = FieldAt(back.get(), i);
    EXPECT_STREQ(a->GetName(), b->GetName());
    EXPECT_EQ(a->GetType(), b->GetType());
    EXPECT_EQ(a->GetUserInt(), b->GetUserInt());
    EXPECT_EQ(a->GetUserFlag(), b->GetUserFlag());
    // ToString writes into its argument, so the two sides need a string each; with a shared one
    // they would always look equal.
    std::string x, y;
    EXPECT_EQ(DefaultOf(a.get())->ToString(x), DefaultOf(b.get())->ToString(y));
  }
}

TEST(Fields, LoadDropsDuplicatesAndEmptyNames) {
  // Three fields on file: "a" (type 2), "a" again, and one without a name.
  auto field = [](const std::string& nameHex, uint32_t nameLength) {
    char length[9];
    // Writes the length as four little-endian bytes, of which only the first is filled, so names
    // must stay under 256 characters. Eight digits and the terminator fill the nine chars.
    std::snprintf(length, sizeof length, "%02x000000", nameLength);
    return "00000000" + NameHex(L"Gis_Field") + length + nameHex +
           "00000000"
           "00" +
           "00000000" + NameHex(L"Gis_FieldValue") +
           "02000000"
           "0000000000000000";
  };
  auto s = StreamOf("03000000" + field("61", 1) + field("61", 1) + field("", 0));
  auto schema = Schema();
  schema->Load(s.get(), nullptr);
  EXPECT_EQ(schema->GetFieldCount(), 1u);
  // The two dropped fields are still read to their end. Otherwise whatever follows the schema in a
  // stream would be read from the wrong place.
  EXPECT_EQ(s->IsEOF(), 1);
}
