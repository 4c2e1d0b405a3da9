// The map's edit history: names and a position, and the steps it sends
// every edit layer together.

#include <gtest/gtest.h>

#include "map_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

using Entries = std::vector<std::string>;
// The entry at position 0 of a fresh or discarded history. It stands for the state before the
// first operation, so Undo stops there and answers 0.
const std::string kStart = "\xBF\xAA\xB8\xE3";  // "开搞" in GBK

class MapHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    // B is added last and so stands at index 0, ahead of A; the IsModified counts below rest on
    // that order.
    for (FakeLayer* layer : {m_a.get(), m_b.get()}) m_map->AddLayer(layer);
  }

  Gis_ObjPtr<Gis_GeoMap> m_map{new Gis_GeoMap()};
  Gis_ObjPtr<FakeLayer> m_a = NewLayer(L"A"), m_b = NewLayer(L"B");
};

// With "a" and "b" the position is 2; Undo moves it to 1, and "c" then replaces "b" there, so the
// position is 2 again with nothing left to redo.
TEST_F(MapHistory, AnOperationAfterUndoCutsTheRedoPart) {
  EXPECT_EQ(m_map->AddOperation("a"), 1);
  EXPECT_EQ(m_map->AddOperation("b"), 1);
  EXPECT_EQ(m_map->History().Names(), (Entries{kStart, "a", "b"}));
  EXPECT_EQ(m_map->History().Position(), 2);
  EXPECT_EQ(m_map->Undo(), 1);
  EXPECT_EQ(m_map->History().Position(), 1);
  EXPECT_EQ(m_map->CanUndo(), 1);
  EXPECT_EQ(m_map->CanRedo(), 1);
  EXPECT_EQ(m_map->AddOperation("c"), 1);
  EXPECT_EQ(m_map->History().Names(), (Entries{kStart, "a", "c"}));
  EXPECT_EQ(m_map->History().Position(), 2);
  EXPECT_EQ(m_map->CanRedo(), 0);
  // One begin for each of the three operations and one undo; cutting "b" sends the layers no call
  // of its own.
  for (FakeLayer* layer : {m_a.get(), m_b.get()})
    EXPECT_EQ(layer->calls, (EditCalls{.begin = 3, .undo = 1}));
}

TEST_F(MapHistory, UndoAndRedoStepEveryEditLayerAndStopAtTheEnds) {
  EXPECT_EQ(m_map->Undo(), 0);  // a fresh map calls no layer
  EXPECT_EQ(m_map->Redo(), 0);
  EXPECT_EQ(m_a->calls, EditCalls{});
  // A null name is kept as an empty string and still counts as a full step that can be undone.
  m_map->AddOperation(nullptr);  // the empty name
  EXPECT_EQ(m_map->History().Names(), (Entries{kStart, ""}));
  EXPECT_EQ(m_map->Undo(), 1);
  EXPECT_EQ(m_map->Undo(), 0);
  EXPECT_EQ(m_map->Redo(), 1);
  EXPECT_EQ(m_map->Redo(), 0);
  for (FakeLayer* layer : {m_a.get(), m_b.get()})
    EXPECT_EQ(layer->calls, (EditCalls{.begin = 1, .undo = 1, .redo = 1}));
}

// The three begins are "a", "b" and the save's own operation; after that, the history shrinks to
// the single entry "savedata", which takes the start entry's place at position 0.
TEST_F(MapHistory, SaveDataIsOneMoreOperationThenSavesAndStartsAgain) {
  m_map->AddOperation("a");
  m_map->AddOperation("b");
  m_map->Undo();
  EXPECT_EQ(m_map->SaveData(), 1);
  EXPECT_EQ(m_map->History().Names(), (Entries{"savedata"}));
  EXPECT_EQ(m_map->History().Position(), 0);
  EXPECT_EQ(m_map->CanUndo(), 0);
  EXPECT_EQ(m_map->CanRedo(), 0);
  for (FakeLayer* layer : {m_a.get(), m_b.get()})
    EXPECT_EQ(layer->calls, (EditCalls{.begin = 3, .undo = 1, .save = 1}));
}

// Unlike SaveData, discarding sends no extra begin, and the history goes back to the usual start
// entry.
TEST_F(MapHistory, DiscardEditsStartsAgainWithoutSavedEdits) {
  m_map->AddOperation("a");
  EXPECT_EQ(m_map->DiscardEdits(), 1);
  EXPECT_EQ(m_map->History().Names(), (Entries{kStart}));
  EXPECT_EQ(m_map->CanUndo(), 0);
  for (FakeLayer* layer : {m_a.get(), m_b.get()})
    EXPECT_EQ(layer->calls, (EditCalls{.begin = 1, .discard = 1}));
}

// The map's layers are asked in index order until one holds unsaved edits.
TEST_F(MapHistory, IsModifiedWhenSomeEditLayerSaysSo) {
  EXPECT_EQ(m_map->IsModified(), 0);
  m_a->modified = 1;
  EXPECT_EQ(m_map->IsModified(), 1);
  m_b->modified = 1;  // B, at index 0, answers first
  EXPECT_EQ(m_map->IsModified(), 1);
  // B is asked in all three calls, but A only in the first two, because the third ends at B's yes.
  EXPECT_EQ(m_b->calls.modified, 3);
  EXPECT_EQ(m_a->calls.modified, 2);
}

// A joining edit layer takes the map's steps and stands at its position,
// even when its units then refuse it.
TEST_F(MapHistory, AJoiningLayerCatchesUpWithTheMap) {
  m_map->AddOperation("a");
  m_map->AddOperation("b");
  struct Case {
    int undos;  // of the map before the layer joins
    int32_t units;
    EditCalls joined;
  } cases[] = {
      {0, kUnitsDegree, {.begin = 2}},
      {1, kUnitsDegree, {.begin = 2, .undo = 1}},
      {2, kUnitsDegree, {.begin = 2, .undo = 2}},
      {1, kUnitsMetre, {.begin = 2, .undo = 1}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < c.undos; ++i) m_map->Undo();
    Gis_ObjPtr<FakeLayer> late = NewLayer(L"late");
    late->mapUnits = c.units;
    EXPECT_EQ(m_map->AddLayer(late.get()), c.units == kUnitsDegree ? 1 : 0);
    EXPECT_EQ(late->calls, c.joined) << c.undos << " undos";
    m_map->RemoveLayerPtr(late.get());
    // Redo back to position 2, so that the next row's undos count from the end and not from where
    // this row stopped.
    while (m_map->Redo()) {
    }
  }
}

TEST(MapHistoryEmpty, AFreshMapWithoutEditLayersIsNotModified) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  EXPECT_EQ(map->IsModified(), 0);
  EXPECT_EQ(map->CanUndo(), 0);
  EXPECT_EQ(map->CanRedo(), 0);
  EXPECT_EQ(map->Undo(), 0);
}

}  // namespace
