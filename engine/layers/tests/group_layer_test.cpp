// The group layer: its children (adding, removing, moving, counting), its
// record with the children's records inside, the union of extents and sum
// of selections, and drawing its children in list order through the
// screen display, with fake layers that paint squares.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/gis_persist_context.h"
#include "core_test_util.h"
#include "fake_layer.h"
#include "layer_drawing_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// The group is created by its class name, as a client would do it, and the default name is
// replaced so that tests can tell groups apart.
Gis_ObjPtr<ITF_GroupLayer> NewGroup(const wchar_t* name = L"G") {
  auto group = Make<ITF_GroupLayer>(L"Gis_GroupLayer", L"ITF_GroupLayer");
  group->SetName(name);
  return group;
}

// The returned pointer holds the one reference to the layer; a group that takes the layer adds its
// own, which the reference count tests rely on.
Gis_ObjPtr<FakeLayer> NewFake(const wchar_t* name, COLORREF colour = 0x0000FF,
                              RECT square = {0, 0, 480, 640}) {
  return Gis_ObjPtr<FakeLayer>(new FakeLayer(name, colour, square));
}

// Gives fakes and groups one pointer type, for lists that mix them and for comparing a fake with
// the pointer a group hands out.
ITF_Layer* AsLayer(FakeLayer* layer) { return layer; }

// The names of the direct children in list order, joined by "/".
std::wstring Children(ITF_GroupLayer* group) {
  std::wstring names;
  for (int32_t i = 0; i < group->GetLayerCount(); ++i) {
    Gis_ObjPtr<ITF_Layer> child;
    ITF_Layer* raw = nullptr;
    group->GetLayer(&raw, i);
    // GetLayer has already added a reference for its caller. Adopt takes that one over instead of
    // adding another, so the child is let go at the end of each round and the counts stay as they
    // were.
    child.Adopt(raw);
    names += (i ? L"/" : L"") + std::wstring(child->GetName());
  }
  return names;
}

TEST(GroupLayer, ANewGroupIsVisibleSelectableEmptyAndNamedGroupLayer) {
  auto group = Make<ITF_GroupLayer>(L"Gis_GroupLayer", L"ITF_GroupLayer");
  ASSERT_TRUE(group);
  EXPECT_EQ(group->GetRefCount(), 1u);
  EXPECT_STREQ(group->GetClassName(), L"Gis_GroupLayer");
  // Each interface name must lead to the same address, so that pointers got by different queries
  // can be compared to tell whether they mean one object.
  for (const wchar_t* name : {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist", L"ITF_Layer",
                              L"ITF_GroupLayer", L"Gis_GroupLayer"}) {
    Gis_ObjPtr<ITF_Obj> part;
    EXPECT_TRUE(part.QueryFrom(group.get(), name)) << Narrow(name);
    EXPECT_EQ(part.get(), group.get());
  }
  // A group is a layer but not an editable one; a query for ITF_EditLayer must fail, which lets
  // callers tell the two kinds apart.
  Gis_ObjPtr<ITF_Obj> edit;
  EXPECT_FALSE(edit.QueryFrom(group.get(), L"ITF_EditLayer"));

  EXPECT_STREQ(group->GetName(), L"<GroupLayer>");
  EXPECT_EQ(group->IsVisible(), 1);
  EXPECT_EQ(group->IsSelectable(), 1);
  EXPECT_EQ(group->GetUserByte(), 255);
  EXPECT_EQ(group->GetUserValue(), 0);
  EXPECT_EQ(group->GetMapUnits(), 1);
  // The factor starts at -1 because 0 is the expected answer: the call itself returns 1, and 0 is
  // what a group holds before its first child is added.
  double factor = -1;
  EXPECT_EQ(group->GetScaleFactor(&factor), 1);
  EXPECT_EQ(factor, 0.0);
  double minScale = -1, maxScale = -1;
  group->GetScaleRange(&minScale, &maxScale);
  EXPECT_EQ(minScale, 0.0);
  EXPECT_EQ(maxScale, 0.0);
  EXPECT_EQ(group->GetLayerCount(), 0);
  EXPECT_EQ(group->GetTotalLayerCount(), 0);
  Gis_EnvelopeRect extent{};
  // With no children there is no extent to give, so the call answers 0.
  EXPECT_EQ(group->GetExtent(&extent), 0);
  ITF_Obj* copy = nullptr;
  EXPECT_EQ(group->Clone(&copy), 0);

  // The bounds are scale denominators, so the minimum scale 1:5000 carries the larger number. The
  // group must keep the pair in this order and not sort it.
  group->SetScaleRange(5000, 100);
  group->GetScaleRange(&minScale, &maxScale);
  EXPECT_EQ(minScale, 5000.0);
  EXPECT_EQ(maxScale, 100.0);
}

// The second child, an empty group, would bring units 1 and factor 0.
TEST(GroupLayer, TheFirstChildAddedFixesMapUnitsAndScaleFactor) {
  // Units 5 and factor 1 can only have come from the fake layer, as a new group has units 1 and
  // factor 0. They are taken over once and are not worked out again from the children present.
  auto group = NewGroup();
  auto first = NewFake(L"A");
  first->mapUnits = 5;
  ASSERT_EQ(group->AddLayer(first.get()), 1);
  // The new group's own pointer dies at the end of this statement, so from then on the reference
  // taken by AddLayer is what keeps the child alive.
  ASSERT_EQ(group->AddLayer(NewGroup(L"B").get()), 1);
  double factor = 0;
  // The first round checks with both children and then empties the group; the second checks that
  // units and factor outlive the children. RemoveAllLayers answers 0 on the full group and on the
  // empty one, so its result does not tell whether anything was removed.
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step ? "after removing all" : "with both");
    EXPECT_EQ(group->GetMapUnits(), 5);
    group->GetScaleFactor(&factor);
    EXPECT_EQ(factor, 1.0);
    EXPECT_EQ(group->RemoveAllLayers(), 0);
  }
  EXPECT_EQ(group->GetLayerCount(), 0);
}

TEST(GroupLayer, AChildIsHeldOnceWithOneReference) {
  auto layer = NewFake(L"A");
  {
    // The inner scope ends the group's life while the layer lives on, so the last check can see
    // whether the group gave back its reference.
    auto group = NewGroup();
    ASSERT_EQ(group->AddLayer(layer.get()), 1);
    EXPECT_EQ(layer->GetRefCount(), 2u);
    // Adding a child the group already holds directly is refused and must not take a second
    // reference: the single removal below brings the count back to 1.
    EXPECT_EQ(group->AddLayer(layer.get()), 0);
    EXPECT_EQ(group->AddLayer(nullptr), 0);
    EXPECT_EQ(group->GetLayerCount(), 1);
    // With one child, index 1 is just past the end and -1 before the start; both are refused and
    // leave the child in place.
    EXPECT_EQ(group->RemoveLayerAt(1), 0);
    EXPECT_EQ(group->RemoveLayerAt(-1), 0);
    EXPECT_EQ(group->RemoveLayerAt(0), 1);
    EXPECT_EQ(layer->GetRefCount(), 1u);
    // The layer is put back so that the group still holds it when it is destroyed; without this
    // the check after the scope would prove nothing.
    ASSERT_EQ(group->AddLayer(layer.get()), 1);
  }
  EXPECT_EQ(layer->GetRefCount(), 1u);  // the group let it go
}

TEST(GroupLayer, GetLayerHandsOutAChildWithAReference) {
  auto group = NewGroup();
  auto a = NewFake(L"A"), b = NewFake(L"B");
  group->AddLayer(a.get());
  group->AddLayer(b.get());
  ITF_Layer* out = nullptr;
  EXPECT_EQ(group->GetLayer(nullptr, 0), 0);
  EXPECT_EQ(group->GetLayer(&out, 2), 0);
  EXPECT_EQ(group->GetLayer(&out, -1), 0);
  ASSERT_EQ(group->GetLayer(&out, 1), 1);
  EXPECT_EQ(out, AsLayer(b.get()));
  // Three references: the test's own, the group's and the one handed out with the pointer. The
  // caller owes a Release for the last, otherwise the layer would outlive both other holders.
  EXPECT_EQ(b->GetRefCount(), 3u);
  out->Release();
}

// G holds A, B (holding C and D) and C again.
TEST(GroupLayer, NestedGroupsAreCountedAndSearchedDepthFirst) {
  // Being held once is a rule for one list, not for the whole tree: C may be a child of B and of
  // the outer group at the same time.
  auto g = NewGroup(L"G"), b = NewGroup(L"B");
  auto a = NewFake(L"A"), c = NewFake(L"C"), d = NewFake(L"D");
  ASSERT_EQ(b->AddLayer(c.get()), 1);
  ASSERT_EQ(b->AddLayer(d.get()), 1);
  for (ITF_Layer* child : {AsLayer(a.get()), static_cast<ITF_Layer*>(b.get()), AsLayer(c.get())})
    ASSERT_EQ(g->AddLayer(child), 1);
  EXPECT_EQ(g->GetLayerCount(), 3);
  // A group counts itself as well as its contents: A, B, C and D inside B, and the second C make
  // 5, while the direct count is 3.
  EXPECT_EQ(g->GetTotalLayerCount(), 5);

  // D is not a direct child of the outer group, so the removal has to go down into B. The second
  // attempt finds nothing and answers 0.
  EXPECT_EQ(g->RemoveLayer(d.get()), 1);
  EXPECT_EQ(Children(b.get()), L"C");
  EXPECT_EQ(g->RemoveLayer(d.get()), 0);
  EXPECT_EQ(g->RemoveLayer(nullptr), 0);
  // B comes before the second C, so B's C goes first.
  EXPECT_EQ(g->RemoveLayer(c.get()), 1);
  EXPECT_EQ(Children(b.get()), L"");
  EXPECT_EQ(Children(g.get()), L"A/B/C");
  // B is empty by now, so the same call reaches the outer C. One call takes out one occurrence,
  // and a layer held in several places needs several calls.
  EXPECT_EQ(g->RemoveLayer(c.get()), 1);
  EXPECT_EQ(Children(g.get()), L"A/B");
  // The emptied B stays in the list and still counts, which makes 2 with A.
  EXPECT_EQ(g->GetTotalLayerCount(), 2);
}

TEST(GroupLayer, MoveLayerPutsADirectChildAtTheIndex) {
  auto a = NewFake(L"A"), b = NewFake(L"B"), c = NewFake(L"C"), other = NewFake(L"X");
  // The last layer is never added to a group, so moving it must be refused although its pointer is
  // valid.
  struct Case {
    ITF_Layer* layer;
    int32_t index;
    int result;
    const wchar_t* order;
  } cases[] = {
      {c.get(), 0, 1, L"C/A/B"}, {a.get(), 2, 1, L"B/C/A"},  {b.get(), 1, 1, L"A/B/C"},
      {a.get(), 3, 0, L"A/B/C"}, {a.get(), -1, 0, L"A/B/C"}, {other.get(), 0, 0, L"A/B/C"},
      {nullptr, 0, 0, L"A/B/C"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&test - cases));
    // Each case starts from a fresh A/B/C, so an order left by one move cannot hide a mistake in
    // the next.
    auto group = NewGroup();
    for (FakeLayer* child : {a.get(), b.get(), c.get()}) group->AddLayer(child);
    EXPECT_EQ(group->MoveLayer(test.layer, test.index), test.result);
    EXPECT_EQ(Children(group.get()), test.order);
  }
}

// Drawing and counting walk the tree: a group inside itself would never
// end them.
TEST(GroupLayer, AGroupIsNeverAddedToItselfOrItsDescendants) {
  auto a = NewGroup(L"A"), b = NewGroup(L"B"), c = NewGroup(L"C"), d = NewGroup(L"D");
  EXPECT_EQ(a->AddLayer(a.get()), 0);
  ASSERT_EQ(a->AddLayer(b.get()), 1);
  EXPECT_EQ(b->AddLayer(a.get()), 0);
  ASSERT_EQ(b->AddLayer(c.get()), 1);
  // A is two levels above C, so looking at the direct parent would not be enough: the group to be
  // added is refused if this one occurs anywhere below it.
  EXPECT_EQ(c->AddLayer(a.get()), 0);
  EXPECT_EQ(c->AddLayer(b.get()), 0);
  // One group in two others is no loop.
  ASSERT_EQ(d->AddLayer(c.get()), 1);
  ASSERT_EQ(a->AddLayer(d.get()), 1);
  // D holds C by now, so this would close a loop even though D was a harmless newcomer a few lines
  // earlier. The answer depends on what the groups hold at the time of the call.
  EXPECT_EQ(c->AddLayer(d.get()), 0);
  EXPECT_EQ(a->GetTotalLayerCount(), 4);  // B, C, D and C again
  // The three refused additions must not have left anything behind in C.
  EXPECT_EQ(c->GetLayerCount(), 0);
}

// Records written out by hand, each layer named by one letter and new in
// every other field; a group's record stops at its child count.
std::string Letter(char name) { return ombrix_test::HexOf(&name, 1); }

// The flags and a name length of 1 follow the 20 zero bytes. The child count is written as one
// byte and three zero bytes, a little-endian 32-bit number, so it can go up to 255 here. The
// children's records are appended by the caller.
std::string GroupRecord(uint32_t id, char name, uint8_t children) {
  // 40 hex digits are 20 bytes: 8 for each of the two scales and 4 for the user value.
  const std::string scalesAndUserValue(40, '0');
  return Record(id, L"Gis_GroupLayer",
                scalesAndUserValue + "01ff010001000000" + Letter(name) +
                    ombrix_test::HexOf(&children, 1) + "000000");
}

std::string FakeRecord(uint32_t id, char name) {
  // Four zero bytes of user value, the flags, the name's length of 1, the letter, and the colour
  // 0x0000FF in little-endian order.
  return Record(id, L"FakeLayer", "0000000001ff010001000000" + Letter(name) + "ff000000");
}

// The reader registers a record's object before its body, so a child
// record may name the group being read, or a group around it: the record
// is then the id alone.
TEST(GroupLayer, ARecordHoldingAGroupStillBeingReadLoadsWithoutThatChild) {
  // The id 1 alone, in little-endian order, refers back to the outermost group, which has been
  // registered but is still being read.
  const std::string first = "01000000";
  struct Case {
    std::string record;
    const wchar_t* children;
    int32_t total;
  } cases[] = {
      {GroupRecord(1, 'G', 3) + first + FakeRecord(2, 'B') + first, L"B", 1},
      {GroupRecord(1, 'A', 1) + GroupRecord(2, 'B', 2) + first + FakeRecord(3, 'C'), L"B", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    Gis_ObjPtr<ITF_Obj> loaded;
    // Every byte must be consumed, also those of the children left out; otherwise the reader would
    // take the next child's record from the wrong place. Two hex digits make one byte, hence the
    // half.
    EXPECT_EQ(LoadObjectWithFreshContext(StreamOf(c.record), &loaded), c.record.size() / 2);
    Gis_ObjPtr<ITF_GroupLayer> group;
    ASSERT_TRUE(group.QueryFrom(loaded.get(), L"ITF_GroupLayer"));
    EXPECT_EQ(Children(group.get()), c.children);
    EXPECT_EQ(group->GetTotalLayerCount(), c.total);
  }
}

TEST(GroupLayer, ANewGroupsRecordIs44Bytes) {
  auto group = Make<ITF_GroupLayer>(L"Gis_GroupLayer", L"ITF_GroupLayer");
  auto stream = NewStream();
  // 8 + 8 for the scales, 4 for the user value, 4 for the flags, 4 for the name's length, 12 for
  // the name and 4 for the child count make 44.
  EXPECT_EQ(group->Save(stream.get(), nullptr), 44u);
  EXPECT_EQ(Hex(stream.get()),
            "0000000000000000"          // minimum scale
            "0000000000000000"          // maximum scale
            "00000000"                  // user value
            "01ff0100"                  // visible, user byte, selectable, reserved
            "0c000000"                  // the name's length
            "3c47726f75704c617965723e"  // "<GroupLayer>"
            "00000000");                // no children
}

TEST(GroupLayer, ASavedGroupComesBackWithItsFieldsAndChildrenInOrder) {
  auto group = NewGroup(L"水系");
  // This and the four setters below choose values a new group does not have, so a field missing
  // from the record would be noticed.
  group->SetScaleRange(5000, 100);
  group->SetUserValue(-9);
  group->SetVisible(0);
  group->SetUserByte(7);
  group->SetSelectable(0);
  auto a = NewFake(L"A", 0x123456);
  // Units 5 pass to the saved group when this layer is added as its first child. The loaded group
  // must still answer 1, so loading cannot go through the rule that applies to a first child added
  // by a call.
  a->mapUnits = 5;
  auto b = NewGroup(L"B");
  b->AddLayer(a.get());  // A twice in the tree, stored once
  group->AddLayer(a.get());
  group->AddLayer(b.get());

  Gis_ObjPtr<ITF_GroupLayer> back = Reloaded<ITF_GroupLayer>(group.get(), L"ITF_GroupLayer");
  ASSERT_TRUE(back);
  EXPECT_STREQ(back->GetName(), L"水系");
  double minScale = 0, maxScale = 0;
  back->GetScaleRange(&minScale, &maxScale);
  EXPECT_EQ(minScale, 5000.0);
  EXPECT_EQ(maxScale, 100.0);
  EXPECT_EQ(back->GetUserValue(), -9);
  EXPECT_EQ(back->IsVisible(), 0);
  EXPECT_EQ(back->GetUserByte(), 7);
  EXPECT_EQ(back->IsSelectable(), 0);
  EXPECT_EQ(Children(back.get()), L"A/B");
  // Children read from a record leave units and factor as they were.
  EXPECT_EQ(back->GetMapUnits(), 1);
  double factor = -1;
  back->GetScaleFactor(&factor);
  EXPECT_EQ(factor, 0.0);

  ITF_Layer* first = nullptr;
  ITF_Layer* second = nullptr;
  ASSERT_EQ(back->GetLayer(&first, 0), 1);
  ASSERT_EQ(back->GetLayer(&second, 1), 1);
  Gis_ObjPtr<ITF_Layer> loadedA, loadedB;
  loadedA.Adopt(first);
  loadedB.Adopt(second);
  Gis_ObjPtr<FakeLayer> fake;
  ASSERT_TRUE(fake.QueryFrom(loadedA.get(), L"FakeLayer"));
  EXPECT_EQ(fake->colour, 0x123456u);
  Gis_ObjPtr<ITF_GroupLayer> nested;
  ASSERT_TRUE(nested.QueryFrom(loadedB.get(), L"ITF_GroupLayer"));
  ITF_Layer* shared = nullptr;
  ASSERT_EQ(nested->GetLayer(&shared, 0), 1);
  // The same object, not an equal copy: the layer that was held in two places is again one layer
  // with two holders, so a change made through one is seen through the other.
  EXPECT_EQ(shared, loadedA.get());
  shared->Release();
  ExpectRecordRoundTrips({group.get()});

  // Loading a body into a group replaces the children it had.
  auto body = NewStream();
  Gis_PersistContext saving, loading;
  group->Save(body.get(), &saving);
  // Saving leaves the stream at its end, so it has to be wound back before the body can be read.
  body->Seek(0, kSeekBegin);
  auto other = NewGroup(L"O");
  other->AddLayer(NewFake(L"X").get());
  // The answer covers the whole body, children included, and X is gone: loaded children are not
  // appended to those the group had.
  EXPECT_EQ(other->Load(body.get(), &loading), body->GetSize());
  EXPECT_EQ(Children(other.get()), L"A/B");
}

// Cut in the fixed fields, in the name, in the child count.
TEST(GroupLayer, ARecordCutBeforeItsChildrenChangesNothing) {
  auto saved = NewGroup(L"S");
  auto record = NewStream();
  saved->Save(record.get(), nullptr);
  const std::string hex = Hex(record.get());
  // The scales take bytes 0 to 15, the user value 16 to 19, the flags 20 to 23, the name's length
  // 24 to 27, the name byte 28 and the child count 29 to 32. So 7 cuts the minimum scale, 23 the
  // flags, 26 the length, 28 comes just before the name and 31 falls in the count.
  for (size_t cut : {0, 7, 23, 26, 28, 31}) {
    SCOPED_TRACE(testing::Message() << "cut at " << cut);
    auto group = NewGroup(L"G");
    group->AddLayer(NewFake(L"X").get());
    auto stream = StreamOf(hex.substr(0, 2 * cut));
    EXPECT_EQ(group->Load(stream.get(), nullptr), cut);
    EXPECT_STREQ(group->GetName(), L"G");
    // The old child may be dropped only after the new child count has been read in full, or a
    // short record would leave an emptied group behind.
    EXPECT_EQ(Children(group.get()), L"X");
  }
}

TEST(GroupLayer, TheExtentIsTheUnionOfTheChildrensExtents) {
  auto group = NewGroup();
  auto none = NewFake(L"N"), a = NewFake(L"A"), b = NewFake(L"B");
  // This child has no extent. Alone it leaves the group without one, and beside others it is
  // passed over.
  group->AddLayer(none.get());
  Gis_EnvelopeRect out{1, 2, 3, 4};
  EXPECT_EQ(group->GetExtent(&out), 0);
  EXPECT_EQ(out.left, 1);  // untouched
  EXPECT_EQ(group->GetExtent(nullptr), 0);

  // The order is left, top, right, bottom, with y growing upwards, so top is the larger number.
  // The union takes the smaller left and bottom and the larger top and right: -5 from 0 and -5, 10
  // from 10 and 3, 10 from 10 and 4, -2 from 0 and -2.
  a->extent = Gis_EnvelopeRect{0, 10, 10, 0};
  b->extent = Gis_EnvelopeRect{-5, 3, 4, -2};
  group->AddLayer(a.get());
  group->AddLayer(b.get());
  ASSERT_EQ(group->GetExtent(&out), 1);
  EXPECT_EQ(out.left, -5);
  EXPECT_EQ(out.top, 10);
  EXPECT_EQ(out.right, 10);
  EXPECT_EQ(out.bottom, -2);
}

// Each fake answers 1 to a selection request; their counts are told.
TEST(GroupLayer, SelectionsAreSummedOverTheChildren) {
  auto group = NewGroup();
  auto shown = NewFake(L"S"), hidden = NewFake(L"H"), fixed = NewFake(L"F"), also = NewFake(L"T");
  hidden->SetVisible(0);
  fixed->SetSelectable(0);
  int32_t count = 1;
  for (FakeLayer* child : {shown.get(), hidden.get(), fixed.get(), also.get()}) {
    child->selected = count;
    // The children hold 1, 2, 4 and 8 selected objects, so a sum tells exactly which of them were
    // counted.
    count *= 2;
    group->AddLayer(child);
  }
  const Gis_EnvelopeRect box{0, 1, 1, 0};
  // Two children pass both tests, the first and the last, and each answers 1. The hidden one and
  // the unselectable one are not asked.
  EXPECT_EQ(group->SelectByEnvelope(&box, 0, 1), 2);  // the visible, selectable ones
  EXPECT_EQ(group->SubtractSelectEnvelope(&box, 0), 2);
  EXPECT_EQ(group->SetSelectEnvelope(&box), 0);
  // 1 + 2 + 4 + 8 = 15: counting, unlike selecting, looks at neither visibility nor selectability.
  // Clearing must reach the same children, or the sum below would not fall to 0.
  EXPECT_EQ(group->GetSelectionCount(), 15);  // every child, hidden too
  group->ClearSelection();
  EXPECT_EQ(group->GetSelectionCount(), 0);
}

TEST(GroupLayer, NullArgumentsGive0Or9) {
  auto group = NewGroup();
  auto child = NewFake(L"A");
  group->AddLayer(child.get());
  ITF_Layer* out = nullptr;
  EXPECT_EQ(group->AddLayer(nullptr), 0);
  EXPECT_EQ(group->RemoveLayer(nullptr), 0);
  EXPECT_EQ(group->GetLayer(nullptr, 0), 0);
  EXPECT_EQ(group->MoveLayer(nullptr, 0), 0);
  EXPECT_EQ(group->GetLayer(&out, 5), 0);
  auto mini = Make<ITF_Display>(L"Gis_MiniDisplay", L"ITF_Display");
  ASSERT_TRUE(mini);
  // The last two calls have a display without a cache part, which is treated like no display at
  // all. The child's counters at the end show that the target is checked before a child is asked
  // to draw.
  const std::function<int32_t()> draws[] = {
      [&] { return group->Draw(nullptr, nullptr, nullptr); },
      [&] { return group->DrawInCache(nullptr, -1, nullptr, nullptr); },
      [&] { return group->DrawToCache(nullptr, 2, nullptr, nullptr); },
      [&] { return group->DrawSelectionToCache(nullptr, 2, nullptr, nullptr); },
      [&] { return group->Draw(mini.get(), nullptr, nullptr); },
      [&] { return group->DrawInCache(mini.get(), -1, nullptr, nullptr); },
  };
  for (const auto& draw : draws) EXPECT_EQ(draw(), kDrawNoTarget) << "call " << (&draw - draws);
  EXPECT_EQ(child->drawn + child->selectionDrawn, 0);
}

class GroupDrawing : public LayerDrawingTest {
 protected:
  static constexpr COLORREF kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 200), kGreen = RGB(0, 200, 0);

  PixelSet Of(const QImage& image, COLORREF colour) { return OfColour(image, PixelOf(colour)); }

  // Google Test builds a new fixture object for each test, so each starts with an empty group.
  Gis_ObjPtr<ITF_GroupLayer> m_group = NewGroup();
};

TEST_F(GroupDrawing, ChildrenAreDrawnInListOrderTheLastOnTop) {
  auto red = NewFake(L"R", kRed, {0, 0, 200, 200});
  auto blue = NewFake(L"B", kBlue, {100, 100, 300, 300});
  auto hidden = NewFake(L"H", kGreen);
  hidden->SetVisible(0);
  for (FakeLayer* child : {red.get(), blue.get(), hidden.get()}) m_group->AddLayer(child);
  // The mark lies outside both squares and has the hidden child's colour. It serves twice: it
  // shows whether the layer cache was wiped, and no green in the base means that neither the
  // hidden child nor this cache got there.
  m_screen.Mark(m_screen.display->GetCacheId(), {400, 400, 410, 410}, kGreen);
  const QImage layerCache = LayerCache();
  const int32_t firstFree = NextCacheId();

  EXPECT_EQ(m_group->Draw(m_screen.display.get(), nullptr, nullptr), kDrawn);
  const QImage base = Base();
  EXPECT_EQ(Of(base, kBlue), Box(100, 100, 300, 300));
  // Red loses the corner from 100 to 200 in both directions, which the later blue square covers.
  EXPECT_EQ(Of(base, kRed), Minus(Box(0, 0, 200, 200), Box(100, 100, 300, 300)));
  EXPECT_TRUE(Of(base, kGreen).empty());
  // Drawn in a cache of its own, not the display's layer cache.
  EXPECT_EQ(NextCacheId(), firstFree + 2);
  EXPECT_EQ(LayerCache(), layerCache);
  EXPECT_EQ(m_screen.caches->GetCacheCount(), 3);
}

TEST_F(GroupDrawing, ACancelledChildEndsThePass) {
  auto red = NewFake(L"R", kRed, {0, 0, 100, 100});
  auto stopping = NewFake(L"S");
  stopping->answer = kDrawCancelled;
  auto blue = NewFake(L"B", kBlue, {200, 200, 300, 300});
  for (FakeLayer* child : {red.get(), stopping.get(), blue.get()}) m_group->AddLayer(child);
  EXPECT_EQ(m_group->Draw(m_screen.display.get(), nullptr, nullptr), kDrawCancelled);
  // What was painted before the cancellation is still committed to the base, although the caller
  // is told that the pass was cancelled. The blue child behind the cancelling one is not asked at
  // all.
  EXPECT_EQ(Of(Base(), kRed), Box(0, 0, 100, 100));
  EXPECT_TRUE(Of(Base(), kBlue).empty());
  EXPECT_EQ(blue->drawn, 0);
}

// The group answers what its last visible child answered.
TEST_F(GroupDrawing, TheResultIsThatOfTheLastChildDrawn) {
  // A marker of this test: such a child gets no fixed answer, so the fake paints and answers
  // kDrawn by itself.
  constexpr int32_t kPaints = -1;
  struct Child {
    int32_t answer;
    bool visible;
  };
  struct Case {
    std::vector<Child> children;
    int32_t result;
  } cases[] = {
      {{{kDrawOutOfScale, true}, {kPaints, true}}, kDrawn},
      {{{kPaints, true}, {kDrawOutOfScale, true}}, kDrawOutOfScale},
      {{{kPaints, true}, {kDrawOutOfScale, false}}, kDrawn},
      {{{kDrawUnable, false}}, kDrawn},
      {{}, kDrawn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    auto group = NewGroup();
    for (const Child& wanted : c.children) {
      auto child = NewFake(L"C");
      if (wanted.answer != kPaints) child->answer = wanted.answer;
      child->SetVisible(wanted.visible);
      group->AddLayer(child.get());
    }
    EXPECT_EQ(group->DrawToCache(m_screen.caches.get(), 2, nullptr, nullptr), c.result);
  }
}

TEST_F(GroupDrawing, AHiddenGroupDrawsNothingButTheSelectionOfItsVisibleChildren) {
  auto shown = NewFake(L"S", kRed), hidden = NewFake(L"H", kBlue);
  hidden->SetVisible(0);
  m_group->AddLayer(shown.get());
  m_group->AddLayer(hidden.get());
  m_group->SetVisible(0);
  ITF_Display* display = m_screen.display.get();
  EXPECT_EQ(m_group->Draw(display, nullptr, nullptr), kDrawHidden);
  EXPECT_EQ(m_group->DrawInCache(display, -1, nullptr, nullptr), kDrawHidden);
  EXPECT_EQ(m_group->DrawInCache(display, 2, nullptr, nullptr), kDrawHidden);
  EXPECT_EQ(m_group->DrawToCache(m_screen.caches.get(), 2, nullptr, nullptr), kDrawHidden);
  EXPECT_EQ(shown->drawn, 0);
  EXPECT_TRUE(Of(Base(), kRed).empty());

  // The group's own visibility is not asked for the selection, but that of its children is. A
  // hidden layer asked directly does draw its selection, so it is the group that must pass over
  // the hidden child.
  EXPECT_EQ(m_group->DrawSelectionToCache(m_screen.caches.get(), 2, nullptr, nullptr), kDrawn);
  EXPECT_EQ(shown->selectionDrawn, 1);
  EXPECT_EQ(hidden->selectionDrawn, 0);
}

TEST_F(GroupDrawing, DrawInCacheUsesATemporaryCacheOnlyBelowZero) {
  auto red = NewFake(L"R", kRed, {0, 0, 50, 50});
  m_group->AddLayer(red.get());
  const int32_t own = m_screen.caches->CreateCache(0xFFFFFF, 255, 0, SRCCOPY);
  EXPECT_EQ(m_group->DrawInCache(m_screen.display.get(), own, nullptr, nullptr), kDrawn);
  EXPECT_EQ(Of(m_screen.CachePicture(own), kRed), Box(0, 0, 50, 50));
  // The base is still without red here, so the red found there after the second call must come
  // from the commit of the temporary cache.
  EXPECT_TRUE(Of(Base(), kRed).empty());

  const int32_t firstFree = NextCacheId();
  EXPECT_EQ(m_group->DrawInCache(m_screen.display.get(), -1, nullptr, nullptr), kDrawn);
  EXPECT_EQ(Of(Base(), kRed), Box(0, 0, 50, 50));
  EXPECT_EQ(NextCacheId(), firstFree + 2);
  // The display's three caches and the one made by this test; the temporary one is gone.
  EXPECT_EQ(m_screen.caches->GetCacheCount(), 4);
}

TEST_F(GroupDrawing, AGroupOutsideItsScaleRangeDrawsNoChild) {
  auto child = NewFake(L"C");
  m_group->AddLayer(child.get());
  m_group->SetScaleRange(5000, 100);
  // With bounds 5000 and 100 the group draws at 1:1000, while 1:10000 lies beyond the minimum
  // scale and 1:50 beyond the maximum. The child has no bounds of its own, so a refusal can only
  // be the group's.
  struct Case {
    double scale;
    int32_t result;
  } cases[] = {{10000, kDrawOutOfScale}, {1000, kDrawn}, {50, kDrawOutOfScale}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    ASSERT_EQ(m_screen.Trans()->SetScale(&c.scale), 1);
    EXPECT_EQ(m_group->DrawToCache(m_screen.caches.get(), 2, nullptr, nullptr), c.result);
    EXPECT_EQ(m_group->DrawSelectionToCache(m_screen.caches.get(), 2, nullptr, nullptr), c.result);
  }
  // Of the three scales only 1:1000 let the group reach its child, once for the picture and once
  // for the selection.
  EXPECT_EQ(child->drawn, 1);
  EXPECT_EQ(child->selectionDrawn, 1);
}

}  // namespace
