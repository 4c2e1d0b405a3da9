// The vector layer made and opened through its exports in a temporary
// folder: ids, values and geometries through a release and a reopening,
// extents, texts, symbols, the feature object and a read-only layer.

#include "kel_layer_fixture.h"

#include "core/gis_class_registry.h"
#include "data/gis_field_values.h"
#include "itf_multi_symbols.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// A kind of 1 given to Create must come back from IsGoogleKind, while the second layer, made with
// the default kind 0 and units 7, shows that both settings belong to one layer and are not shared.
TEST_F(KelLayerTest, NewLayerAnswers) {
  Gis_ObjPtr<ITF_Layer> layer = Create("roads", 1, 1, nullptr, 1);
  ASSERT_TRUE(layer);
  Gis_KelLayer* kel = Kel(layer.get());
  EXPECT_STREQ(layer->GetName(), L"roads");
  EXPECT_EQ(kel->IsGoogleKind(), 1);
  EXPECT_EQ(layer->GetMapUnits(), 1);
  // The rectangle starts as ones so that the zeros checked below prove GetExtent writes it even
  // when it answers 0 for a layer without features.
  Gis_EnvelopeRect extent{1, 1, 1, 1};
  EXPECT_EQ(layer->GetExtent(&extent), 0);
  EXPECT_EQ(extent.left, 0);
  EXPECT_EQ(extent.top, 0);
  EXPECT_EQ(kel->GetLayerInfoText(), L"info");
  EXPECT_EQ(kel->GetLayerTag(), -1);
  Gis_ObjPtr<ITF_Fields> fields;
  ASSERT_EQ(kel->GetFields(&fields), 1);
  // Create was given null for the fields, so these are the three columns that ThreeFields
  // supplies.
  ASSERT_EQ(fields->GetFieldCount(), 3u);
  for (const wchar_t* name :
       {L"ITF_EditLayer", L"Gis_VectorLayer", L"Gis_KelLayer", L"ITF_Persist"}) {
    Gis_ObjPtr<ITF_Obj> asked;
    EXPECT_TRUE(asked.QueryFrom(layer.get(), name)) << name;
  }
  Gis_ObjPtr<ITF_Layer> plain = Create("plain", 1, 7);
  EXPECT_EQ(Kel(plain.get())->IsGoogleKind(), 0);
  EXPECT_EQ(plain->GetMapUnits(), 7);
}

// Texts with a quote, a line break, a backslash and Chinese, and every
// geometry, come back equal after the layer was released and reopened.
TEST_F(KelLayerTest, FeaturesSurviveReopening) {
  // Each text can break a different step: a quote could end an SQL literal, and a line break is
  // also what separates the columns in a values text.
  const std::string texts[] = {"it's", "two\nlines", "back\\slash",
                               "\xB5\xC0\xC2\xB7 \xD6\xD0\xCE\xC4"};  // GBK
  {
    // The layer and its features are released at the end of this block, so Load below has to read
    // the file and not an object still in memory.
    Gis_ObjPtr<ITF_Layer> layer = Create("mixed", 4);
    ASSERT_TRUE(layer);
    Gis_KelLayer* kel = Kel(layer.get());
    for (int i = 0; i < 4; ++i) {
      Gis_ObjPtr<ITF_VectorFeature> feature;
      ASSERT_EQ(kel->CreateFeature(&feature), 1);
      feature->SetGeometry(SquareAt(10.0 * i, 5, 2.5).get());
      // The integers run -2, -1, 0, 1 for ids 1 to 4, which is why the reading loop expects id -
      // 3: feature 1 gives -2.
      feature->SetValueText(0, std::to_string(i - 2).c_str());
      feature->SetValueText(1, "1.25");
      feature->SetValueText(2, texts[i].c_str());
      ASSERT_EQ(feature->Store(), 1);
      EXPECT_EQ(feature->GetId(), uint32_t(i + 1));
    }
  }
  Gis_ObjPtr<ITF_Layer> layer = Load("mixed");
  ASSERT_TRUE(layer);
  Gis_KelLayer* kel = Kel(layer.get());
  EXPECT_EQ(kel->GetFeatureCount(), 4u);
  EXPECT_EQ(kel->GetMaxId(), 4u);
  for (uint32_t id = 1; id <= 4; ++id) {
    Gis_ObjPtr<ITF_FieldValues> values;
    ASSERT_EQ(kel->GetFeatureValues(id, &values), 1);
    int n = 0;
    double d = 0;
    values->GetInteger(0, &n);
    values->GetDouble(1, &d);
    EXPECT_EQ(n, int(id) - 3);
    EXPECT_EQ(d, 1.25);
    EXPECT_STREQ(values->GetString(2), texts[id - 1].c_str());
    Gis_ObjPtr<ITF_Geometry> geometry;
    ASSERT_EQ(kel->GetFeatureGeometry(id, &geometry), 1);
    ASSERT_TRUE(geometry);
    Gis_EnvelopeRect box{};
    geometry->GetEnvelope(&box);
    // These edges can be compared exactly, since multiples of 10 and the side 2.5 have exact
    // double values.
    EXPECT_EQ(box.left, 10.0 * (id - 1));
    EXPECT_EQ(box.right, 10.0 * (id - 1) + 2.5);
    Gis_EnvelopeRect stored{};
    // The extent is asked for by id and compared with the one worked out from the geometry, so the
    // two answers must agree after reopening.
    ASSERT_EQ(kel->GetFeatureExtent(id, &stored), 1);
    EXPECT_EQ(stored.top, box.top);
    EXPECT_EQ(stored.bottom, box.bottom);
  }
  Gis_EnvelopeRect extent{};
  EXPECT_EQ(layer->GetExtent(&extent), 1);
  // The last square starts at 10 * 3 = 30 and is 2.5 wide, hence 32.5.
  EXPECT_EQ(extent.right, 32.5);
}

// A new id is one past the highest ever given, whatever has been deleted: id 1 is gone, yet the
// next is 2, and after an explicit 10 the next is 11.
TEST_F(KelLayerTest, IdsAreNeverReused) {
  Gis_ObjPtr<ITF_Layer> layer = Create();
  Gis_KelLayer* kel = Kel(layer.get());
  EXPECT_EQ(kel->AddFeature(PointAt(1, 1), "", ""), 1u);
  EXPECT_EQ(kel->DeleteFeature(1), 1);
  EXPECT_EQ(kel->AddFeature(PointAt(1, 1), "", ""), 2u);
  EXPECT_EQ(kel->DeleteFeature(7), 0);  // never stored
  EXPECT_EQ(kel->AddFeatureWithId(10, PointAt(2, 2), "", ""), 10u);
  // An explicit id below the highest is accepted if it is free, and it leaves GetMaxId at 10.
  EXPECT_EQ(kel->AddFeatureWithId(3, PointAt(3, 3), "", ""), 3u);
  EXPECT_EQ(kel->GetMaxId(), 10u);
  EXPECT_EQ(kel->AddFeature(PointAt(4, 4), "", ""), 11u);
  std::vector<int32_t> ids;
  EXPECT_EQ(kel->GetAllIds(ids), 1);
  // The ids come in the order the rows were added, so 10 stands before 3; a caller that needs them
  // sorted must sort them.
  EXPECT_EQ(ids, (std::vector<int32_t>{2, 10, 3, 11}));
  // An empty values text leaves each column empty, which reads back as
  // the type's zero.
  EXPECT_EQ(ValuesOf(kel, 2), "0\n0.000000\n\n");
}

// One point gets about a metre each way in the layer's units; a second
// point takes the padding away, deleting it brings it back.
TEST_F(KelLayerTest, SinglePointExtent) {
  // The expected rectangle is written left, top, right, bottom, with top the larger y: in metres
  // the point (100, 50) gives 99, 51, 101, 49.
  struct Case {
    int32_t units;
    Gis_EnvelopeRect expected;
  };
  const Case cases[] = {
      {1, {99, 51, 101, 49}},    // metres
      {3, {0, 150, 200, -50}},   // centimetres: 100 units each way
      {40, {100, 50, 100, 50}},  // unknown units: the bare point
  };
  int n = 0;
  for (const Case& c : cases) {
    // The cases share one temporary folder, so each takes its own file name, points0 to points2.
    Gis_ObjPtr<ITF_Layer> layer = Create("points" + std::to_string(n++), 1, c.units);
    Gis_KelLayer* kel = Kel(layer.get());
    ASSERT_EQ(kel->AddFeature(PointAt(100, 50), "", ""), 1u);
    Gis_EnvelopeRect e{};
    layer->GetExtent(&e);
    EXPECT_DOUBLE_EQ(e.left, c.expected.left) << c.units;
    EXPECT_DOUBLE_EQ(e.top, c.expected.top) << c.units;
    EXPECT_DOUBLE_EQ(e.right, c.expected.right) << c.units;
    EXPECT_DOUBLE_EQ(e.bottom, c.expected.bottom) << c.units;
    if (c.units != 1) continue;
    kel->AddFeature(PointAt(110, 60), "", "");
    layer->GetExtent(&e);
    EXPECT_EQ(e.left, 100);
    EXPECT_EQ(e.top, 60);
    // The point left is (110, 60), so the padded extent must shrink to it: left is 110 - 1 = 109
    // and bottom is 60 - 1 = 59.
    kel->DeleteFeature(1);
    layer->GetExtent(&e);
    EXPECT_EQ(e.left, 109);
    EXPECT_EQ(e.bottom, 59);
  }
}

// The last argument of UpdateFeature decides whether the geometry is written; with false the one
// passed in is ignored and just the values change.
TEST_F(KelLayerTest, UpdatesWithAndWithoutGeometry) {
  Gis_ObjPtr<ITF_Layer> layer = Create("lines", 4);
  Gis_KelLayer* kel = Kel(layer.get());
  ASSERT_EQ(kel->AddFeature(SquareAt(0, 0, 1), "1\n2.5\nold\n", ""), 1u);
  EXPECT_EQ(kel->UpdateFeature(1, SquareAt(50, 50, 1), "2\n3.5\nnew\n", "", false), 1);
  Gis_EnvelopeRect box{};
  kel->GetFeatureExtent(1, &box);
  EXPECT_EQ(box.left, 0);
  // Doubles read back with six decimals, so the 3.5 written above becomes 3.500000.
  EXPECT_EQ(ValuesOf(kel, 1), "2\n3.500000\nnew\n");
  EXPECT_EQ(kel->UpdateFeature(1, SquareAt(50, 50, 1), "3\n0\nit's\n", "", true), 1);
  kel->GetFeatureExtent(1, &box);
  EXPECT_EQ(box.left, 50);
  // The stored extent and the geometry itself must both have moved to 50; an update that changed
  // one alone would leave them at odds.
  Gis_ObjPtr<ITF_Geometry> geometry;
  kel->GetFeatureGeometry(1, &geometry);
  geometry->GetEnvelope(&box);
  EXPECT_EQ(box.left, 50);
  EXPECT_EQ(kel->GetFeatureCount(), 1u);
  // An update never inserts: id 9 has no row, so it answers 0 with and without the geometry.
  EXPECT_EQ(kel->UpdateFeature(9, SquareAt(1, 1, 1), "", "", true), 0);
  EXPECT_EQ(kel->UpdateFeature(9, SquareAt(1, 1, 1), "", "", false), 0);
}

// Follows one feature object through its life: the first Store that succeeds adds a row, a later
// one updates that same row and answers 0 if nothing changed, and Delete unbinds the object from
// the layer.
TEST_F(KelLayerTest, FeatureObject) {
  Gis_ObjPtr<ITF_Layer> layer = Create();
  Gis_KelLayer* kel = Kel(layer.get());
  Gis_ObjPtr<ITF_VectorFeature> feature;
  ASSERT_EQ(kel->CreateFeature(&feature), 1);
  EXPECT_EQ(feature->GetValueCount(), 3u);
  // Three columns take the indexes 0 to 2, so 3 is the first one refused.
  EXPECT_EQ(feature->SetValueText(3, "x"), 0);
  EXPECT_EQ(feature->Store(), 0);  // no geometry yet
  feature->SetGeometry(PointAt(3, 4).get());
  ASSERT_EQ(feature->Store(), 1);
  EXPECT_EQ(feature->Store(), 0);  // nothing changed since
  feature->SetValueText(2, "changed");
  EXPECT_EQ(feature->Store(), 1);
  // The first two columns were never set and hold the defaults from ThreeFields, 7 and 0.5.
  // AddFeature with an empty values text gives zeros instead.
  EXPECT_EQ(ValuesOf(kel, 1), "7\n0.500000\nchanged\n");

  Gis_ObjPtr<ITF_VectorFeature> read;
  ASSERT_EQ(kel->GetFeature(1, &read), 1);
  ITF_Layer* owner = nullptr;
  ASSERT_EQ(read->GetLayer(&owner), 1);
  EXPECT_EQ(owner, layer.get());
  // GetLayer hands out a counted reference into a raw pointer, so it has to be released by hand.
  owner->Release();
  EXPECT_EQ(read->Delete(), 1);
  EXPECT_EQ(read->GetId(), 0u);
  EXPECT_EQ(read->SetGeometry(PointAt(0, 0).get()), 0);  // unbound now
  EXPECT_EQ(kel->GetFeature(1, &read), 0);
  EXPECT_EQ(kel->GetFeatureCount(), 0u);
}

TEST_F(KelLayerTest, ReadOnlyLayerRefusesEdits) {
  {
    // The row is written through an editable layer that is closed at the end of this block, before
    // the file is opened with edits refused.
    Gis_ObjPtr<ITF_Layer> layer = Create();
    Kel(layer.get())->AddFeature(PointAt(1, 2), "5\n1\nkept\n", "");
  }
  Gis_ObjPtr<ITF_Layer> layer = Load("roads", 1);
  ASSERT_TRUE(layer);
  Gis_KelLayer* kel = Kel(layer.get());
  EXPECT_EQ(kel->IsEditRefused(), 1);
  Gis_ObjPtr<ITF_VectorFeature> feature;
  EXPECT_EQ(kel->CreateFeature(&feature), 0);
  EXPECT_EQ(kel->AddFeature(PointAt(1, 1), "", ""), 0u);
  EXPECT_EQ(kel->UpdateFeature(1, PointAt(1, 1), "", "", true), 0);
  EXPECT_EQ(kel->DeleteFeature(1), 0);
  EXPECT_EQ(kel->SetLayerNoteText(L"no"), 0);
  EXPECT_EQ(kel->SetLayerTag(3), 0);
  EXPECT_EQ(ValuesOf(kel, 1), "5\n1.000000\nkept\n");
}

// The texts' string records must stay within their slots of the metadata:
// 508 and 2488 bytes in the ANSI code page.
TEST_F(KelLayerTest, TextsKeptWithinTheirSlots) {
  const std::string twoBytes = "\xD6\xD0";  // one GBK character
  auto repeated = [&](size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += twoBytes;
    return Geo_string(text);
  };
  // Each character takes two bytes, so 1245 of them make 2490 and miss the slot of 2488, while
  // 1244 fill it exactly. A text too long does not stop the layer from being made; it is left
  // empty, not cut.
  Gis_ObjPtr<ITF_Layer> over = Create("over", 1, 1, nullptr, 0, repeated(1245));
  ASSERT_TRUE(over);
  EXPECT_EQ(Kel(over.get())->GetLayerInfoText(), L"");
  Gis_ObjPtr<ITF_Layer> layer = Create("fits", 1, 1, nullptr, 0, repeated(1244));
  Gis_KelLayer* kel = Kel(layer.get());
  EXPECT_EQ(kel->GetLayerInfoText(), repeated(1244));
  // 255 characters make 510 bytes, over the 508 allowed, so the call is refused and the old note
  // stays; 254 make exactly 508.
  EXPECT_EQ(kel->SetLayerNoteText(repeated(255)), 0);
  EXPECT_EQ(kel->GetLayerNoteText(), L"note");
  EXPECT_EQ(kel->SetLayerNoteText(repeated(254)), 1);
  EXPECT_EQ(kel->SetLayerTag(12), 1);
  // The layer must be let go before the file is loaded again, and kel must not be used after this.
  layer = nullptr;
  layer = Load("fits");
  ASSERT_TRUE(layer);
  EXPECT_EQ(Kel(layer.get())->GetLayerNoteText(), repeated(254));
  EXPECT_EQ(Kel(layer.get())->GetLayerInfoText(), repeated(1244));
  EXPECT_EQ(Kel(layer.get())->GetLayerTag(), 12);
}

TEST_F(KelLayerTest, SymbolsAndMetadataBytes) {
  Gis_ObjPtr<ITF_Layer> layer = Create();
  Gis_KelLayer* kel = Kel(layer.get());
  Gis_ObjPtr<ITF_Symbol> symbol;
  ASSERT_EQ(kel->GetLayerSymbol(&symbol), 1);
  Gis_ObjPtr<ITF_MultiPointSymbol> points;
  ASSERT_TRUE(points.QueryFrom(symbol.get(), L"ITF_MultiPointSymbol"));
  EXPECT_EQ(points->GetSymbolCount(), 1u);
  COLORREF colour = 0;
  symbol->GetColor(&colour);
  // A COLORREF holds blue, green and red from the high byte down, so this is blue 200, green 30,
  // red 30.
  EXPECT_EQ(colour, COLORREF(0xC81E1E));

  auto line = CreateObjectAs<ITF_Symbol>(L"Gis_SimpleLineSymbol", L"ITF_Symbol");
  // A line symbol is refused as the symbol of this point layer, yet SetValueSymbol below accepts
  // the same one for a single value.
  EXPECT_EQ(kel->SetLayerSymbol(line), 0);
  // The size goes in as the room in the buffer and comes back as the number of bytes written, so
  // it is set anew before each call that should succeed.
  uint32_t before = 100000;
  std::vector<uint8_t> bytes(before);
  ASSERT_EQ(kel->SaveMetadataBytes(bytes.data(), &before), 1);
  EXPECT_EQ(kel->SetValueSymbol("b", line), 1);
  EXPECT_EQ(kel->SetValueSymbol("a", symbol), 1);
  uint32_t after = 100000;
  ASSERT_EQ(kel->SaveMetadataBytes(bytes.data(), &after), 1);
  EXPECT_GT(after, before);  // each write appends a block
  // One byte too few must fail and leave the size as it was given.
  uint32_t shorter = after - 1;
  EXPECT_EQ(kel->SaveMetadataBytes(bytes.data(), &shorter), 0);
  EXPECT_EQ(shorter, after - 1);
  layer = nullptr;
  layer = Load();
  kel = Kel(layer.get());
  ASSERT_EQ(kel->GetValueSymbolCount(), 2u);
  std::string key;
  Gis_ObjPtr<ITF_Symbol> first;
  // The symbol for "b" was set before the one for "a", so finding "a" at index 0 shows that they
  // are ordered by key and not by time.
  ASSERT_EQ(kel->GetValueSymbolAt(0, &key, &first), 1);
  EXPECT_EQ(key, "a");
  EXPECT_EQ(first->GetKind(), kSymbolPoint);
}

}  // namespace
