// The vector layer's selection: rectangles that cover the selected area
// without overlapping, ids, and the modes that decide what may be added.

#include "kel_layer_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Top is the larger y, so the height is top minus bottom. An overlap would be counted twice, which
// is what lets the sum reveal one.
double Area(const std::vector<Gis_EnvelopeRect>& rects) {
  double area = 0;
  for (const Gis_EnvelopeRect& r : rects) area += (r.right - r.left) * (r.top - r.bottom);
  return area;
}

// The two squares lie far apart, and their ids 1 and 2 are checked here because the tests name
// them directly.
class KelSelectionTest : public KelLayerTest {
 protected:
  void SetUp() override {
    m_layer = Create("select", 4);
    ASSERT_TRUE(m_layer);
    m_kel = Kel(m_layer.get());
    ASSERT_EQ(m_kel->AddFeature(SquareAt(0, 0, 2), "", ""), 1u);
    ASSERT_EQ(m_kel->AddFeature(SquareAt(10, 10, 2), "", ""), 2u);
  }
  Gis_ObjPtr<ITF_Layer> m_layer;
  Gis_KelLayer* m_kel = nullptr;
};

TEST(KelSelectionRects, CoverWithoutOverlap) {
  KelSelection selection;
  selection.AddRect({0, 10, 10, 0});
  selection.AddRect({2, 8, 8, 2});  // inside: nothing new
  EXPECT_EQ(selection.rects.size(), 1u);
  // The part from 5 to 10 is already covered, so just the strip from 10 to 15 is new: 100 + 50 =
  // 150, where overlapping rectangles would sum to 200.
  selection.AddRect({5, 10, 15, 0});
  ASSERT_EQ(selection.rects.size(), 2u);
  EXPECT_DOUBLE_EQ(Area(selection.rects), 150);
  selection.rects = {{0, 10, 10, 0}};
  selection.SubtractRect({0, 10, 5, 0});
  ASSERT_EQ(selection.rects.size(), 1u);
  EXPECT_EQ(selection.rects[0].left, 5);
  EXPECT_EQ(selection.rects[0].right, 10);
  EXPECT_EQ(selection.rects[0].top, 10);
  EXPECT_EQ(selection.rects[0].bottom, 0);
}

// A last argument of 1 adds to the selection and is refused with 0 while the selection is of the
// other kind, ids or envelopes; the refused call leaves it unchanged.
TEST_F(KelSelectionTest, ModesDecideWhatMayBeAdded) {
  EXPECT_EQ(m_kel->SelectByIds({1, 2, 5}, 0), 2);  // 5 has no row
  const Gis_EnvelopeRect window{0, 10, 10, 0};
  EXPECT_EQ(m_layer->SelectByEnvelope(&window, 0, 1), 0);
  EXPECT_EQ(m_layer->GetSelectionCount(), 2);
  EXPECT_EQ(m_kel->DeselectByIds({1}), 1);
  std::vector<int32_t> ids;
  EXPECT_EQ(m_kel->GetSelectedIds(ids), 1);
  EXPECT_EQ(ids, std::vector<int32_t>{2});

  EXPECT_EQ(m_layer->SetSelectEnvelope(&window), 1);
  EXPECT_EQ(m_kel->SelectByIds({1}, 1), 0);
  EXPECT_EQ(m_layer->GetSelectionCount(), 0);  // envelopes select no ids
  EXPECT_EQ(m_layer->SelectByEnvelope(&window, 0, 0), 1);
  // Normalised, this is left 5, top 10, right 20, bottom 0, which overlaps the window between 5
  // and 10.
  const Gis_EnvelopeRect inverted{20, 0, 5, 10};  // normalised first
  EXPECT_EQ(m_layer->SelectByEnvelope(&inverted, 0, 1), 2);
  const Gis_EnvelopeRect left{0, 10, 2, 0};
  EXPECT_EQ(m_layer->SubtractSelectEnvelope(&left, 0), 2);
  // An edit clears the selection.
  m_kel->AddFeature(SquareAt(3, 3, 1), "", "");
  EXPECT_EQ(m_layer->SubtractSelectEnvelope(&left, 0), 0);
}

}  // namespace
