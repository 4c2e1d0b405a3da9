// The map with group layers in its tree: the nested count, the edit
// history reaching edit layers inside groups, removal of a nested layer,
// and what stays top-level only (flushing, finding by name). Groups are
// made by their class name, as the program makes them.

#include <gtest/gtest.h>

#include "map_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// A group holding `children` in that order (a group takes its first
// child's map units).
Gis_ObjPtr<ITF_GroupLayer> Group(const wchar_t* name, std::initializer_list<ITF_Layer*> children) {
  Gis_ObjPtr<ITF_GroupLayer> group = Make<ITF_GroupLayer>(L"Gis_GroupLayer", L"ITF_GroupLayer");
  EXPECT_TRUE(group);
  if (!group) return group;
  group->SetName(name);
  for (ITF_Layer* child : children) EXPECT_EQ(group->AddLayer(child), 1);
  return group;
}

TEST(MapGroups, TheAllLayerCountTakesInNestedLayers) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  Gis_ObjPtr<FakeLayer> a = NewLayer(L"a"), b = NewLayer(L"b"), c = NewLayer(L"c"),
                        d = NewLayer(L"d");
  Gis_ObjPtr<ITF_GroupLayer> inner = Group(L"inner", {c.get(), d.get()});
  Gis_ObjPtr<ITF_GroupLayer> outer = Group(L"outer", {a.get(), b.get(), inner.get()});
  ASSERT_EQ(map->AddLayer(outer.get()), 1);
  EXPECT_EQ(map->GetLayerCount(), 1u);
  EXPECT_EQ(map->GetAllLayerCount(), 6u);  // 1 + 5
  map->AddLayer(NewLayer(L"e").get());
  EXPECT_EQ(map->GetAllLayerCount(), 7u);
}

// Edit layers inside groups take every step; the group itself, added to a
// map with a history, is sent none, nor are its children.
TEST(MapGroups, TheHistoryReachesEditLayersInsideGroupsButAGroupJoinsWithoutCalls) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  Gis_ObjPtr<FakeLayer> top = NewLayer(L"top");
  map->AddLayer(top.get());
  map->AddOperation("a");
  map->AddOperation("b");
  Gis_ObjPtr<FakeLayer> nested = NewLayer(L"nested"), deeper = NewLayer(L"deeper");
  Gis_ObjPtr<ITF_GroupLayer> inner = Group(L"inner", {deeper.get()});
  Gis_ObjPtr<ITF_GroupLayer> outer = Group(L"outer", {nested.get(), inner.get()});
  ASSERT_EQ(map->AddLayer(outer.get()), 1);
  EXPECT_EQ(nested->calls, EditCalls{});
  EXPECT_EQ(deeper->calls, EditCalls{});

  map->AddOperation("c");
  map->Undo();
  map->Redo();
  map->SaveData();
  for (FakeLayer* layer : {nested.get(), deeper.get()})
    EXPECT_EQ(layer->calls, (EditCalls{.begin = 2, .undo = 1, .redo = 1, .save = 1}));
  EXPECT_EQ(map->IsModified(), 0);
  deeper->modified = 1;
  EXPECT_EQ(map->IsModified(), 1);
}

TEST(MapGroups, RemoveLayerFindsANestedLayerAndLeavesTheHistory) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  Gis_ObjPtr<FakeLayer> a = NewLayer(L"a"), b = NewLayer(L"b"), c = NewLayer(L"c");
  Gis_ObjPtr<ITF_GroupLayer> inner = Group(L"inner", {b.get(), c.get()});
  Gis_ObjPtr<ITF_GroupLayer> outer = Group(L"outer", {a.get(), inner.get()});
  map->AddLayer(outer.get());
  map->AddOperation("a");
  EXPECT_EQ(map->RemoveLayerPtr(c.get()), 1);
  EXPECT_EQ(inner->GetLayerCount(), 1);
  EXPECT_EQ(map->GetLayerCount(), 1u);
  EXPECT_EQ(map->GetAllLayerCount(), 4u);
  EXPECT_EQ(map->RemoveLayerPtr(c.get()), 0);
  EXPECT_EQ(map->CanUndo(), 1);
  EXPECT_EQ(c->GetRefCount(), 1u);
}

TEST(MapGroups, FlushingAndFindingByNameStayAtTheTopLevel) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  Gis_ObjPtr<FakeLayer> top = NewLayer(L"top"), child = NewLayer(L"child");
  Gis_ObjPtr<ITF_GroupLayer> group = Group(L"group", {child.get()});
  map->AddLayer(top.get());
  map->AddLayer(group.get());
  EXPECT_EQ(map->FlushEditLayers(), 1);
  EXPECT_EQ(top->calls.flush, 1);
  EXPECT_EQ(child->calls.flush, 0);
  Gis_ObjPtr<ITF_Layer> found;
  EXPECT_EQ(map->GetLayerByName(&found, L"child"), 0);
  EXPECT_EQ(map->GetLayerByName(&found, L"group"), 1);
  EXPECT_EQ(static_cast<void*>(found.get()), static_cast<void*>(group.get()));
}

}  // namespace
