// The off-screen display: its states, the symbol of each kind drawing the
// geometries of that kind, the copies it keeps and hands out, erasing, and
// its record.

#include <gtest/gtest.h>

#include "core_test_util.h"
#include "drawing_fixture.h"
#include "geometry/gis_envelope.h"
#include "geometry/gis_point.h"
#include "itf_area_text_symbols.h"
#include "itf_display.h"
#include "itf_line_symbols.h"
#include "itf_point_symbols.h"
#include "pixels.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// COLORREF keeps blue in the high byte and red in the low one, so this is red E6, green EE, blue
// FC.
constexpr COLORREF kBack = 0xFCEEE6;
constexpr COLORREF kPointColour = RGB(250, 0, 0), kLineColour = RGB(0, 160, 0),
                   kFillColour = RGB(0, 0, 240);

class MiniDisplayTest : public ::testing::Test {
 protected:
  // The context and the frame are set here while the display is idle, because both setters are
  // refused once StartDrawing has run.
  void SetUp() override {
    ASSERT_TRUE(m_display);
    m_display->SetDC(m_canvas.dc);
    RECT frame{0, 0, 100, 100};
    m_display->SetDeviceFrame(&frame);
    // One map unit per pixel, map (0, 0) at device (0, 100).
    Gis_EnvelopeRect view{0, 100, 100, 0};
    // Map y grows upwards and device y downwards, so device y is 100 minus map y: map (10, 90)
    // lands on pixel (10, 10). The pixel positions in the tests below rest on this.
    Trans()->SetVisibleExtent(&view);
  }

  // The transform handed out is the display's own, not a copy as with symbols: the extent and
  // centre set through it take effect on the display.
  Gis_ObjPtr<ITF_DisplayTrans> Trans() {
    Gis_ObjPtr<ITF_DisplayTrans> trans;
    m_display->GetDisplayTrans(&trans);
    return trans;
  }

  // Plain symbols of one colour each, so a pixel tells which one drew.
  void UsePlainSymbols() {
    auto point = Make<ITF_Symbol>(L"Gis_SimplePointSymbol", L"ITF_Symbol");
    point->SetColor(kPointColour);
    auto line = Make<ITF_Symbol>(L"Gis_SimpleLineSymbol", L"ITF_Symbol");
    line->SetColor(kLineColour);
    auto fill = Make<ITF_Symbol>(L"Gis_SimpleFillSymbol", L"ITF_Symbol");
    fill->SetColor(kFillColour);
    // SetSymbol takes no kind number; the display finds the slot from the symbol itself, so the
    // three calls fill three different slots.
    for (const auto& symbol : {point, line, fill}) ASSERT_EQ(m_display->SetSymbol(symbol), 1);
  }

  // Members are destroyed in reverse order, so declaring the canvas first keeps its device context
  // alive until the display is gone.
  Canvas m_canvas{100, 100};
  Gis_ObjPtr<ITF_Display> m_display = Make<ITF_Display>(L"Gis_MiniDisplay", L"ITF_Display");
};

TEST_F(MiniDisplayTest, NewDisplayIsIdleWithItsDefaults) {
  auto fresh = Make<ITF_Display>(L"Gis_MiniDisplay", L"ITF_Display");
  EXPECT_EQ(fresh->GetBackColor(), kBack);
  EXPECT_EQ(fresh->IsDrawing(), 0);
  // The output starts as a non-null dummy, so the null below proves that GetDC wrote it.
  HDC dc = reinterpret_cast<HDC>(1);
  fresh->GetDC(&dc);
  EXPECT_EQ(dc, nullptr);
  EXPECT_EQ(fresh->GetCacheId(), -1);
  EXPECT_EQ(fresh->GetOverlayCacheId(), -1);
  EXPECT_EQ(fresh->GetTopOverlayCacheId(), -1);
  EXPECT_EQ(fresh->Refresh(), 1);
  const wchar_t* classes[] = {L"Gis_MultiPointSymbol", L"Gis_MultiLineSymbol",
                              L"Gis_MultiFillSymbol", L"Gis_SimpleTextSymbol"};
  // Kinds count from 1 (point, line, fill, text), hence the kind - 1 index into classes. 0 and 5
  // lie just outside and are refused.
  for (int32_t kind = 1; kind <= 4; ++kind) {
    Gis_ObjPtr<ITF_Symbol> symbol;
    ASSERT_EQ(fresh->GetSymbol(kind, &symbol), 1) << kind;
    EXPECT_STREQ(symbol->GetClassName(), classes[kind - 1]);
    EXPECT_EQ(symbol->GetId(), -1);
  }
  Gis_ObjPtr<ITF_Symbol> none;
  EXPECT_EQ(fresh->GetSymbol(0, &none), 0);
  EXPECT_EQ(fresh->GetSymbol(5, &none), 0);
}

TEST_F(MiniDisplayTest, DrawingStateBracketsTheDraws) {
  Gis_ObjPtr<ITF_Geometry> point(new Gis_Point(Gis_PointXYZ{50, 50, 0}));
  EXPECT_EQ(m_display->DrawGeometry(point), 0);  // idle
  EXPECT_EQ(m_display->FinishDrawing(), 0);
  ASSERT_EQ(m_display->StartDrawing(), 1);
  // Drawing does not nest: the second start is refused, and a single FinishDrawing later brings
  // the display back to idle.
  EXPECT_EQ(m_display->StartDrawing(), 0);
  EXPECT_EQ(m_display->SetDC(m_canvas.dc), 0);
  RECT frame{0, 0, 50, 50};
  EXPECT_EQ(m_display->SetDeviceFrame(&frame), 0);
  EXPECT_EQ(m_display->SetBackColor(0), 0);
  EXPECT_EQ(m_display->DrawGeometry(point), 1);
  EXPECT_EQ(m_display->FinishDrawing(), 1);
  EXPECT_EQ(m_display->IsDrawing(), 0);
  // The refused SetBackColor(0) must not leak through once drawing ends, so the colour is still
  // the default.
  EXPECT_EQ(m_display->GetBackColor(), kBack);
}

// Each kind of geometry is drawn by the symbol of its kind; the record in
// memory and the streamed record pick theirs by the type word.
TEST_F(MiniDisplayTest, TheGeometrysKindPicksTheSymbol) {
  UsePlainSymbols();
  ASSERT_EQ(m_display->StartDrawing(), 1);
  Gis_ObjPtr<ITF_Geometry> point(new Gis_Point(Gis_PointXYZ{10, 90, 0}));
  Gis_ObjPtr<ITF_Geometry> line(PathOf({{30, 90}, {60, 90}}).get());
  Gis_ObjPtr<ITF_Envelope> area(new Gis_Envelope);
  const double left = 20, bottom = 20, right = 40, top = 40;
  area->SetMinX(&left);
  area->SetMinY(&bottom);
  area->SetMaxX(&right);
  area->SetMaxY(&top);
  EXPECT_EQ(m_display->DrawGeometry(point), 1);
  EXPECT_EQ(m_display->DrawGeometry(line), 1);
  EXPECT_EQ(m_display->DrawGeometry(area.get()), 1);
  // Each pixel lies inside its shape after the y flip: the point (10, 90) at (10, 10), the line's
  // middle (45, 90) at (45, 10), and the area's centre (30, 30) at (30, 70).
  EXPECT_EQ(m_canvas.At(10, 10), PixelOf(kPointColour));
  EXPECT_EQ(m_canvas.At(45, 10), PixelOf(kLineColour));
  EXPECT_EQ(m_canvas.At(30, 70), PixelOf(kFillColour));

  // Type 7 (envelope) from memory: the fill symbol; type 10: nothing.
  RecordBytes envelope;
  // After the type word the doubles run left 60, top 40, right 80, bottom 20. The centre (70, 30)
  // in map units is pixel (70, 70).
  envelope.U32(7).F64(60).F64(40).F64(80).F64(20);
  EXPECT_EQ(m_display->DrawGeometryBytes(envelope.Bytes().data()), 1);
  EXPECT_EQ(m_canvas.At(70, 70), PixelOf(kFillColour));
  RecordBytes unknown;
  unknown.U32(10).F64(0).F64(0).F64(0).F64(0);
  EXPECT_EQ(m_display->DrawGeometryBytes(unknown.Bytes().data()), 0);

  // The symbol reads the whole streamed record; the stream ends behind it.
  auto records = RecordsOf({line});
  // The stream holds a single record, so the bytes reported as read equal its whole size.
  EXPECT_EQ(m_display->DrawGeometryStream(records), records->GetSize());
  EXPECT_EQ(records->GetPosition(), records->GetSize());
  // Two bytes cannot hold the four-byte type word, so nothing is read and the position stays at 0.
  auto cut = StreamOf("0300");
  EXPECT_EQ(m_display->DrawGeometryStream(cut), 0u);
  EXPECT_EQ(cut->GetPosition(), 0u);
  m_display->FinishDrawing();
}

TEST_F(MiniDisplayTest, KeepsCopiesAndHandsOutCopies) {
  Gis_ObjPtr<ITF_Symbol> first, second;
  ASSERT_EQ(m_display->GetSymbol(2, &first), 1);
  ASSERT_EQ(m_display->GetSymbol(2, &second), 1);
  EXPECT_NE(first.get(), second.get());
  // Recolouring one handed-out symbol must not reach the other, which would happen if both shared
  // state with the display's own.
  first->SetColor(1);
  COLORREF colour = 0;
  second->GetColor(&colour);
  EXPECT_NE(colour, 1u);

  auto fill = Make<ITF_Symbol>(L"Gis_SimpleFillSymbol", L"ITF_Symbol");
  fill->SetColor(kFillColour);
  ASSERT_EQ(m_display->SetSymbol(fill), 1);
  fill->SetColor(0);  // the display kept its own copy
  Gis_ObjPtr<ITF_Symbol> kept, point;
  ASSERT_EQ(m_display->GetSymbol(3, &kept), 1);
  EXPECT_STREQ(kept->GetClassName(), L"Gis_SimpleFillSymbol");
  kept->GetColor(&colour);
  EXPECT_EQ(colour, kFillColour);
  ASSERT_EQ(m_display->GetSymbol(1, &point), 1);
  EXPECT_STREQ(point->GetClassName(), L"Gis_MultiPointSymbol");  // only the fill changed
  EXPECT_EQ(m_display->SetSymbol(Gis_ObjPtr<ITF_Symbol>()), 0);
  EXPECT_EQ(m_display->SetSymbolPtr(nullptr), 0);
}

// A symbol set while drawing is bound at once to the display's context.
TEST_F(MiniDisplayTest, SymbolSetWhileDrawingDrawsAtOnce) {
  ASSERT_EQ(m_display->StartDrawing(), 1);
  auto point = Make<ITF_Symbol>(L"Gis_SimplePointSymbol", L"ITF_Symbol");
  point->SetColor(kPointColour);
  ASSERT_EQ(m_display->SetSymbol(point), 1);
  Gis_ObjPtr<ITF_Geometry> at(new Gis_Point(Gis_PointXYZ{50, 50, 0}));
  EXPECT_EQ(m_display->DrawGeometry(at), 1);
  EXPECT_EQ(m_canvas.At(50, 50), PixelOf(kPointColour));
  m_display->FinishDrawing();
}

TEST_F(MiniDisplayTest, BackColourAndErasing) {
  ASSERT_EQ(m_display->SetBackColor(kFillColour), 1);
  // SetBackColor repaints as well as storing the colour: no pixel of another colour is left,
  // though the display is idle and no erase was called.
  EXPECT_EQ(Painted(m_canvas.image, PixelOf(kFillColour)), PixelSet());
  Gis_EnvelopeRect part{10, 90, 30, 70};  // device (10, 10) to (30, 30)
  m_display->SetBackColor(kFillColour);
  HBRUSH red = CreateSolidBrush(kPointColour);
  RECT all{0, 0, 100, 100};
  // Red covers the whole canvas first, so the pixels that turn back to the background colour are
  // exactly those the erase touched.
  FillRect(m_canvas.dc, &all, red);
  DeleteObject(red);
  EXPECT_NE(m_display->EraseEnvelope(&part), 0);
  EXPECT_EQ(OfColour(m_canvas.image, PixelOf(kFillColour)), Box(10, 10, 30, 30));
  EXPECT_NE(m_display->EraseEnvelope(nullptr), 0);  // idle too: the whole frame
  EXPECT_EQ(Painted(m_canvas.image, PixelOf(kFillColour)), PixelSet());
}

TEST_F(MiniDisplayTest, TextsAtTheLabelAnchor) {
  ASSERT_EQ(m_display->StartDrawing(), 1);
  const double x = 20, y = 80;
  RECT box{};
  EXPECT_EQ(m_display->DrawTextAt(&x, &y, L"AB", &box), 1);
  // Map (20, 80) is device (20, 20), which becomes the top left corner of the returned box. The
  // right edge depends on the font, so it is only compared with the left.
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.top, 20);
  EXPECT_GT(box.right, box.left);
  EXPECT_EQ(m_display->DrawTextAt(&x, &y, nullptr, &box), 0);
  EXPECT_EQ(m_display->DrawTextPtr(nullptr, L"AB", &box), 0);
  m_display->FinishDrawing();
  EXPECT_EQ(m_display->DrawTextAt(&x, &y, L"AB", &box), 0);
}

TEST_F(MiniDisplayTest, RecordRoundTripAndRefusals) {
  UsePlainSymbols();
  // Both values have exact binary forms, so the centre read back from the record can be compared
  // with plain equality.
  const double centre[2] = {12.5, -3.25};
  Trans()->SetCenter(centre);
  auto saved = NewStream();
  ASSERT_GT(m_display->SaveObject(saved.get()), 0u);
  saved->Seek(0, kSeekBegin);
  Gis_ObjPtr<ITF_Obj> loaded;
  // LoadObjectWithFreshContext creates the object from the stream and must consume the record to
  // its last byte.
  ASSERT_EQ(LoadObjectWithFreshContext(saved, &loaded), saved->GetSize());
  Gis_ObjPtr<ITF_Display> copy;
  ASSERT_TRUE(copy.QueryFrom(loaded.get(), L"ITF_Display"));
  // The device context and the drawing state belong to the running display, not to its record, so
  // a loaded copy starts idle with no context.
  HDC dc = reinterpret_cast<HDC>(1);
  copy->GetDC(&dc);
  EXPECT_EQ(dc, nullptr);
  EXPECT_EQ(copy->IsDrawing(), 0);
  Gis_ObjPtr<ITF_DisplayTrans> trans;
  copy->GetDisplayTrans(&trans);
  double read[2] = {};
  trans->GetCenter(read);
  EXPECT_EQ(read[0], 12.5);
  EXPECT_EQ(read[1], -3.25);
  Gis_ObjPtr<ITF_Symbol> fill;
  ASSERT_EQ(copy->GetSymbol(3, &fill), 1);
  COLORREF colour = 0;
  fill->GetColor(&colour);
  EXPECT_EQ(colour, kFillColour);
  auto again = NewStream();
  copy->SaveObject(again.get());
  // Saving the copy must give the same bytes, which also covers fields that are not read back one
  // by one here.
  EXPECT_EQ(Hex(again.get()), Hex(saved.get()));

  // While drawing, and for a record cut short: refused, stream put back.
  saved->Seek(0, kSeekBegin);
  m_display->StartDrawing();
  auto body = NewStream();
  // Save writes the body that Load reads into an existing display, whereas SaveObject above wrote
  // a record from which a new object could be created.
  m_display->Save(body.get(), nullptr);
  body->Seek(0, kSeekBegin);
  EXPECT_EQ(m_display->Load(body.get(), nullptr), 0u);
  EXPECT_EQ(body->GetPosition(), 0u);
  m_display->FinishDrawing();
  body->SetSize(body->GetSize() - 1);
  // The idle copy takes this load, so the refusal comes from the missing last byte and not from a
  // drawing state. The refused load before it left the stream at 0, so no seek is needed.
  EXPECT_EQ(copy->Load(body.get(), nullptr), 0u);
  EXPECT_EQ(body->GetPosition(), 0u);
}

}  // namespace
