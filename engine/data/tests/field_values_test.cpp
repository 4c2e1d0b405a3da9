// Attribute values and value lists: typed setters and getters, the stored
// value body and the text form the vector layer uses.

#include <gtest/gtest.h>

#include <cstring>

#include "core_test_util.h"
#include "data/gis_field_values.h"
#include "itf_fields.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Exercises single attribute values first, then lists of them built from a schema. A value's type
// decides which setters and getters answer 1, how a number is narrowed and what text is shown, so
// the tests set the type before anything else. Stored bodies are checked as hex or by loading them
// back. The line-based text form is checked by sending lists through ToText and FromText, and by
// comparing DisplayTextOfLine with the value that FromText would have made.
Gis_ObjPtr<ITF_FieldValue> Value(int32_t type) {
  auto v = Make<ITF_FieldValue>(L"Gis_FieldValue", L"ITF_FieldValue");
  v->SetType(type);
  return v;
}

// Returns the bytes that Save writes, as hex, taken from a new stream so that nothing else is in
// them.
std::string Saved(ITF_Persist* object) {
  auto s = NewStream();
  object->Save(s.get(), nullptr);
  return Hex(s.get());
}

}  // namespace

TEST(FieldValue, FreshValueRefusesEverySetterAndSavesTwelveBytes) {
  auto v = Make<ITF_FieldValue>(L"Gis_FieldValue", L"ITF_FieldValue");
  double d = 1;
  EXPECT_EQ(v->GetType(), kFieldNone);
  EXPECT_EQ(v->SetInteger(1), 0);
  EXPECT_EQ(v->SetDouble(&d), 0);
  EXPECT_EQ(v->SetString("x"), 0);
  // The junk shows that ToString replaces the caller's string even when there is nothing to show.
  std::string text = "junk";
  EXPECT_EQ(v->ToString(text), "");
  // Four bytes of type and eight of value slot, all zero; no length follows, as it does for a
  // text.
  EXPECT_EQ(Saved(v.get()), "000000000000000000000000");
}

// A 16-bit field keeps only the low 16 bits, read back with their sign: 70000 - 65536 = 4464 and
// 40000 - 65536 = -25536. The setter still answers 1, so callers get no notice of the loss.
TEST(FieldValue, IntegersKeepTheirWidth) {
  struct Case {
    int32_t type;
    int in;
    int out;
  } cases[] = {{kFieldInt16, 70000, 4464},
               {kFieldInt16, -1, -1},
               {kFieldInt16, 40000, -25536},
               {kFieldInt32, 70000, 70000},
               {kFieldInt32, -5, -5}};
  for (const auto& c : cases) {
    auto v = Value(c.type);
    ASSERT_EQ(v->SetInteger(c.in), 1);
    int got = 0;
    ASSERT_EQ(v->GetInteger(&got), 1);
    EXPECT_EQ(got, c.out) << c.type << " " << c.in;
    double d = 0;
    // An integer value is not converted on request; GetDouble refuses it.
    EXPECT_EQ(v->GetDouble(&d), 0);
  }
}

TEST(FieldValue, SinglePrecisionIsStoredAsFloatAndRounds) {
  for (double in : {0.1, 1.0 / 3.0, 123456.789, -2.5e-7}) {
    auto v = Value(kFieldFloat);
    ASSERT_EQ(v->SetDouble(&in), 1);
    double got = 0;
    ASSERT_EQ(v->GetDouble(&got), 1);
    // The expected value goes through float as well, because 0.1 widened back from float is no
    // longer equal to the double 0.1.
    EXPECT_EQ(got, static_cast<double>(static_cast<float>(in)));
    // On file: the type, then the float's four bytes at the slot's start.
    auto s = NewStream();
    EXPECT_EQ(v->Save(s.get(), nullptr), 12u);
    float stored;
    // The value slot starts at byte 4, after the type; a float fills just the first half of its
    // eight bytes.
    std::memcpy(&stored, static_cast<unsigned char*>(s->GetBuffer()) + 4, 4);
    EXPECT_EQ(stored, static_cast<float>(in));
    // The receiving value has no type of its own, so the type must come from the record for
    // GetDouble to answer.
    auto back = Value(kFieldNone);
    s->Seek(0, kSeekBegin);
    EXPECT_EQ(back->Load(s.get(), nullptr), 12u);
    double reread = 0;
    back->GetDouble(&reread);
    EXPECT_EQ(reread, got);
  }
  auto exact = Value(kFieldDouble);
  double third = 1.0 / 3.0, got = 0;
  exact->SetDouble(&third);
  exact->GetDouble(&got);
  EXPECT_EQ(got, third);
}

TEST(FieldValue, TextBodyAndDisplayTexts) {
  auto v = Value(kFieldText);
  EXPECT_EQ(v->GetString(), nullptr);
  ASSERT_EQ(v->SetString("abc"), 1);
  EXPECT_STREQ(v->GetString(), "abc");
  // Type 5, an unused value slot of eight zero bytes, then length 4 and the characters: the length
  // counts the terminator.
  EXPECT_EQ(Saved(v.get()),
            "05000000"
            "0000000000000000"
            "04000000"
            "61626300");
  EXPECT_EQ(v->SetInteger(3), 0);

  struct Case {
    int32_t type;
    double number;
    const char* text;
  } cases[] = {{kFieldDouble, 2.5, "2.500000"},
               {kFieldFloat, -1.25, "-1.250000"},
               {kFieldInt32, -42, "-42"},
               {kFieldInt16, 7, "7"},
               {kFieldBinary, 0, ""}};
  for (const auto& c : cases) {
    auto n = Value(c.type);
    // Both setters are called whatever the type, and the one that does not fit must change
    // nothing. For the double 2.5, SetInteger(2) comes second; had it been taken, the text would
    // not be 2.500000.
    n->SetDouble(&c.number);
    n->SetInteger(static_cast<int>(c.number));
    std::string out;
    EXPECT_EQ(n->ToString(out), c.text);
    ITF_AnsiString* object = nullptr;
    n->GetTextObject(&object);
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->Get(), c.text);
    // GetTextObject hands over a reference that the caller has to release, even when the text is
    // empty.
    object->Release();
  }
}

TEST(FieldValue, ChangingTypeDropsTheTextAndCloneIsDeep) {
  auto v = Value(kFieldText);
  v->SetString("keep");
  ITF_Obj* raw = nullptr;
  ASSERT_EQ(v->Clone(&raw), 1);
  Gis_ObjPtr<ITF_Obj> held;
  held.Adopt(raw);
  Gis_ObjPtr<ITF_FieldValue> copy;
  copy.QueryFrom(held.get(), L"ITF_FieldValue");
  // Going to another type and back must not bring the old text out again. The clone was made
  // before and owns its text, so it still shows it.
  v->SetType(kFieldInt32);
  v->SetType(kFieldText);
  EXPECT_EQ(v->GetString(), nullptr);
  EXPECT_STREQ(copy->GetString(), "keep");
}

TEST(FieldValue, DamagedBlockLengthKeepsNoBlock) {
  // Type 5 whose length claims far more than the record holds.
  auto s = StreamOf("05000000 0000000000000000 ffffff7f 4142");
  auto v = Value(kFieldNone);
  // 4 + 8 + 4 = 16 bytes are consumed: the length 0x7fffffff is read, but the two bytes after it
  // are not taken. The type stays set while the text is null, so a reader must allow for a text
  // value without text.
  EXPECT_EQ(v->Load(s.get(), nullptr), 16u);
  EXPECT_EQ(v->GetType(), kFieldText);
  EXPECT_EQ(v->GetString(), nullptr);
  // A text without its terminator still reads as a terminated text.
  auto t = StreamOf("05000000 0000000000000000 02000000 4142");
  // The same object is loaded again. Length 2 is covered by the data, so 16 + 2 = 18 bytes go, and
  // the terminator is added in memory.
  EXPECT_EQ(v->Load(t.get(), nullptr), 18u);
  EXPECT_STREQ(v->GetString(), "AB");
}

namespace {

// Builds a list from a schema: index 0 is a 32-bit integer, 1 a double and 2 a text. The tests
// below rely on that order.
Gis_ObjPtr<ITF_FieldValues> ThreeValues() {
  auto schema = Make<ITF_Fields>(L"Gis_Fields", L"ITF_Fields");
  schema->AddTypedField(L"n", kFieldInt32, 0, 0);
  schema->AddTypedField(L"d", kFieldDouble, 0, 0);
  schema->AddTypedField(L"t", kFieldText, 0, 0);
  Gis_ObjPtr<ITF_FieldValues> list(new Gis_FieldValues(schema.get()));
  return list;
}

}  // namespace

TEST(FieldValues, TextFormRoundTripsExactly) {
  auto list = ThreeValues();
  // The text form keeps six decimals, so the exact comparison below needs a number such as 1.5
  // that they hold in full; 1.0 / 3.0 would come back changed.
  double d = 1.5;
  list->SetInteger(0, 7);
  list->SetDouble(1, &d);
  // The fourth text holds a backslash and an n as two characters. Unless the backslash itself is
  // escaped, it would come back as a newline.
  const std::vector<std::string> texts = {"it's\na \\ b\r", "", "plain 'quoted'",
                                          "\\n is not a newline", "\xd6\xd0\xce\xc4"};
  for (const auto& text : texts) {
    list->SetString(2, text.c_str());
    std::string form;
    Gis_FieldValues::ToText(list.get(), form);
    auto back = ThreeValues();
    Gis_FieldValues::FromText(back.get(), form);
    int n = 0;
    double got = 0;
    back->GetInteger(0, &n);
    back->GetDouble(1, &got);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(got, 1.5);
    EXPECT_STREQ(back->GetString(2), text.c_str()) << form;
  }
  list->SetString(2, "it's\nhere");
  std::string form;
  Gis_FieldValues::ToText(list.get(), form);
  // One line for each value, each ended by a newline. The newline inside the text is written as
  // backslash and n, which keeps the line count equal to the value count; the quote stays as it
  // is.
  EXPECT_EQ(form, "7\n1.500000\nit's\\nhere\n");
}

TEST(FieldValues, EscapesAndTheirReverse) {
  struct Case {
    const char* plain;
    const char* escaped;
  } cases[] = {{"a\nb", "a\\nb"}, {"a\rb", "a\\rb"}, {"a\\b", "a\\\\b"}, {"o'k", "o'k"}, {"", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(Gis_FieldValues::EscapeText(c.plain), c.escaped);
    std::string back;
    EXPECT_TRUE(Gis_FieldValues::UnescapeText(c.escaped, back));
    EXPECT_EQ(back, c.plain);
  }
  std::string partial;
  // An unknown escape stops the work and answers false, but what was decoded before it stays in
  // the output.
  EXPECT_FALSE(Gis_FieldValues::UnescapeText("ab\\xcd", partial));
  EXPECT_EQ(partial, "ab");
}

// A line's display text, read without making a value, is what a value set
// from that line by FromText shows, whatever its type.
TEST(FieldValues, DisplayTextOfALineIsThatOfTheValueSetFromIt) {
  // Each line meets each type. 70000 does not fit 16 bits, 99999999999 does not fit 32, 1e300 does
  // not fit a float, -0.0000004 has no digit within six decimals, and one line ends in an unknown
  // escape.
  const std::string lines[] = {"12",    "-7",     "99999999999", "  42abc",  "",
                               "3.5",   "1e300",  "-0.0000004",  "70000",    "nan",
                               "a\\nb", "bad\\x", "\\\\",        "\xd6\xd0", "x\ty"};
  for (const int32_t type :
       {kFieldInt16, kFieldInt32, kFieldFloat, kFieldDouble, kFieldText, kFieldBinary}) {
    auto schema = Make<ITF_Fields>(L"Gis_Fields", L"ITF_Fields");
    schema->AddTypedField(L"v", type, 0, 0);
    for (const std::string& line : lines) {
      Gis_ObjPtr<ITF_FieldValues> list(new Gis_FieldValues(schema.get()));
      Gis_FieldValues::FromText(list.get(), line + "\n");
      ITF_FieldValue* value = nullptr;
      ASSERT_EQ(list->GetValue(0, &value), 1);
      std::string shown;
      value->ToString(shown);
      value->Release();
      // The expected text comes from the other path, not from a literal, so a change to how
      // FromText reads a line must be made in DisplayTextOfLine too.
      EXPECT_EQ(Gis_FieldValues::DisplayTextOfLine(type, line), shown) << type << " " << line;
    }
  }
}

// FromText sets every value of the list, including those whose line is absent: the earlier 9 and
// "x" do not survive. A number is read up to the first character that does not belong to it, so
// 12abc gives 12, and an absent text becomes empty, not null.
TEST(FieldValues, MissingLinesGiveZeroAndEmpty) {
  auto list = ThreeValues();
  list->SetInteger(0, 9);
  list->SetString(2, "x");
  Gis_FieldValues::FromText(list.get(), "12abc\n");
  int n = 0;
  double d = -1;
  list->GetInteger(0, &n);
  list->GetDouble(1, &d);
  EXPECT_EQ(n, 12);
  EXPECT_EQ(d, 0.0);
  EXPECT_STREQ(list->GetString(2), "");
}

TEST(FieldValues, IndexesAndCopies) {
  auto list = ThreeValues();
  EXPECT_EQ(list->GetCount(), 3u);
  ITF_FieldValue* sentinel = reinterpret_cast<ITF_FieldValue*>(0x1);
  ITF_FieldValue* out = sentinel;
  EXPECT_EQ(list->GetValue(3, &out), 0);
  // An index past the end leaves the caller's pointer as it was, so the result must be checked
  // before the pointer is used.
  EXPECT_EQ(out, sentinel);
  int32_t type = -1;
  EXPECT_EQ(list->GetType(3, &type), 0);
  EXPECT_EQ(list->SetInteger(3, 1), 0);
  EXPECT_EQ(list->GetString(3), nullptr);
  ASSERT_EQ(list->GetValue(0, &out), 1);
  // GetValue hands out a copy: 99 goes into the copy and the list still holds 0. Changing the list
  // takes its own setters.
  out->SetInteger(99);
  out->Release();
  int n = -1;
  list->GetInteger(0, &n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(list->GetType(2, &type), 1);
  EXPECT_EQ(type, kFieldText);
}

TEST(FieldValues, SaveAndLoadKeepEveryValue) {
  auto list = ThreeValues();
  double d = -0.25;
  list->SetInteger(0, -3);
  list->SetDouble(1, &d);
  list->SetString(2, "name");
  auto back = test::Reloaded<ITF_FieldValues>(list.get(), L"ITF_FieldValues");
  ASSERT_TRUE(back);
  std::string a, b;
  Gis_FieldValues::ToText(list.get(), a);
  Gis_FieldValues::ToText(back.get(), b);
  EXPECT_EQ(a, b);
  // A list whose second record names an unknown class stops there.
  auto bad = StreamOf(
      "02000000"
      "00000000 01000000 5800");
  Gis_ObjPtr<ITF_FieldValues> cut(new Gis_FieldValues());
  cut->Load(bad.get(), nullptr);
  // The stream claims two values, but the record that follows names the class X, which makes no
  // object. The size of the list comes from values actually read, not from the claim.
  EXPECT_EQ(cut->GetCount(), 0u);
}
