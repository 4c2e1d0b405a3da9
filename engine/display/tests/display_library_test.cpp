// The display objects as the main program gets them: made by class name
// through the built library's entry point and asked for their interfaces,
// drawing on a surface made by the program's own drawing layer.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QImage>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include <gdi/gdi.h>
#include <gdi/select_guard.h>

#include "carto_exports.h"
#include "hex_text.h"
#include "itf_area_text_symbols.h"
#include "itf_display.h"
#include "itf_displaytrans.h"
#include "itf_line_symbols.h"
#include "itf_multi_symbols.h"
#include "itf_point_symbols.h"
#include "peer_program.h"

using namespace korvath_map;

namespace {

// Loads the built engine library at run time and drives it as a client would, through exported
// entry points and interfaces asked for by name. The fixture opens the library before a test and
// closes it afterwards; its helpers turn a class name into an interface pointer, look up further
// entry points and save an object to hex for comparison. The tests use these to check defaults,
// passed values, reference counts, results for null outputs, and pixels on surfaces made by the
// program's drawing layer. Objects have to be released before the fixture closes the library,
// because the code behind their virtual calls lives there.
const std::string kLibrary = std::string(OMBRIX_BIN_DIR) + "/libcarto_ce.so";

class DisplayLibrary : public ::testing::Test {
 protected:
  // RTLD_NOW binds the library's undefined functions at load, so a missing one fails here with the
  // dlerror text instead of in the middle of a test. RTLD_LOCAL keeps its names out of the global
  // scope, which is why entry points are fetched through the handle with dlsym.
  void SetUp() override {
    ASSERT_GE(GdiLiveObjectCount(), 0);  // the program's own drawing layer, loaded first
    m_library = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_library, nullptr) << dlerror();
    m_createObj = reinterpret_cast<decltype(&create_obj)>(dlsym(m_library, "create_obj"));
    m_createGeometry =
        reinterpret_cast<decltype(&create_geometry)>(dlsym(m_library, "create_geometry"));
    ASSERT_NE(m_createObj, nullptr);
    ASSERT_NE(m_createGeometry, nullptr);
  }
  // Runs even when an assertion in SetUp ended it early, so the handle may still be null here.
  void TearDown() override {
    if (m_library) dlclose(m_library);
  }

  // A new object of the class asked for `name`; the caller releases it.
  template <class T>
  T* Make(const wchar_t* className, const wchar_t* name) {
    // create_obj hands over one reference and a successful QueryInterface adds one, so the count
    // goes 1, 2, 1 and the caller holds the last. If the interface is refused, raw is still null
    // and this Release drops the only reference.
    ITF_Obj* obj = nullptr;
    if (m_createObj(className, &obj) != 1) return nullptr;
    void* raw = nullptr;
    obj->QueryInterface(name, &raw);
    obj->Release();
    // A cast from void* adjusts nothing, so `name` must denote exactly the interface T; a mismatch
    // compiles and then calls through the wrong slots.
    return static_cast<T*>(raw);
  }

  // F is the function type itself, as in decltype(create_x) without the ampersand. A name the
  // library does not export gives null, so callers check the result before using it.
  template <class F>
  F* Resolve(const char* name) {
    return reinterpret_cast<F*>(dlsym(m_library, name));
  }

  // The body `object` saves, as hex.
  std::string Body(ITF_Persist* object) {
    auto* stream = Make<ITF_StreamX>(L"Gis_MemoryStream", L"ITF_StreamX");
    object->Save(stream, nullptr);
    // The hex is built into its own string before the stream is released, since the buffer belongs
    // to the stream.
    const std::string hex = ombrix_test::HexOf(stream->GetBuffer(), stream->GetSize());
    stream->Release();
    return hex;
  }

  void* m_library = nullptr;
  decltype(&create_obj) m_createObj = nullptr;
  decltype(&create_geometry) m_createGeometry = nullptr;
};

TEST_F(DisplayLibrary, MakesTheTransformationByName) {
  auto* trans = Make<ITF_DisplayTrans>(L"Gis_DisplayTrans", L"ITF_DisplayTrans");
  ASSERT_NE(trans, nullptr);
  // The scale comes back as the return value, so the out pointer may be null; the tolerance of 1
  // absorbs rounding.
  EXPECT_NEAR(trans->GetScale(nullptr), 420739635, 1);
  Gis_EnvelopeRect e{};
  trans->GetVisibleExtent(&e);
  // The default extent is 800 by 600 map units centred on the origin. Top is greater than bottom
  // because map y grows upward.
  EXPECT_EQ(e.left, -400);
  EXPECT_EQ(e.right, 400);
  EXPECT_EQ(e.top, 300);
  EXPECT_EQ(e.bottom, -300);
  // Zero shows that Make left a single reference.
  EXPECT_EQ(trans->Release(), 0u);
}

// The engine finds the one drawing layer of the program folder, not one
// on the system's library path.
TEST_F(DisplayLibrary, LinksTheDrawingLayerOfTheProgramFolder) {
  // ldd asks the dynamic loader how it would resolve the library's dependencies, so the answer
  // reflects the library's own search path.
  const auto run = ombrix_test::RunProgram({"ldd", kLibrary});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::istringstream lines(run.output);
  std::string line, resolved;
  while (std::getline(lines, line)) {
    const auto arrow = line.find("libgdi.so => ");
    if (arrow == std::string::npos) continue;
    // The searched text is 13 characters long, so the rest of the line starts at the path.
    // Extraction stops at the first blank, which leaves out the load address that follows in
    // parentheses.
    std::istringstream rest(line.substr(arrow + 13));
    rest >> resolved;
  }
  ASSERT_FALSE(resolved.empty()) << run.output;
  // Compares the files themselves and not the spelling of the paths, so a symbolic link or a
  // relative part in either path does no harm.
  EXPECT_TRUE(std::filesystem::equivalent(resolved, std::string(OMBRIX_BIN_DIR) + "/libgdi.so"))
      << resolved;
}

// A symbol and a transformation of the library draw on a surface made by
// the program's drawing layer: handles mean the same on both sides.
TEST_F(DisplayLibrary, PointSymbolDrawsOnTheProgramsSurface) {
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  HDC dc = CreateSurfaceDC(&image, 96, 96);
  ASSERT_NE(dc, nullptr);
  auto* trans = Make<ITF_DisplayTrans>(L"Gis_DisplayTrans", L"ITF_DisplayTrans");
  auto* symbol = Make<ITF_SimplePointSymbol>(L"Gis_SimplePointSymbol", L"ITF_SimplePointSymbol");
  ASSERT_NE(trans, nullptr);
  ASSERT_NE(symbol, nullptr);
  RECT frame{0, 0, 40, 40};
  // The frame is set before Prepare so that the symbol works with a transformation that already
  // maps map (0, 0) to pixel (20, 20), the middle of a 40 by 40 frame.
  trans->SetDeviceFrame(&frame);
  const double size = 4;
  symbol->SetSize(&size);
  ASSERT_EQ(symbol->Prepare(dc, trans, R2_COPYPEN), 1);

  ITF_Geometry* point = nullptr;
  ASSERT_EQ(m_createGeometry(1, &point), 1);  // at (0, 0): the middle of the frame
  // Counted after Prepare, so the comparison below covers Draw alone: each drawing object it
  // creates must be gone when it returns.
  const int live = GdiLiveObjectCount();
  EXPECT_EQ(symbol->Draw(point), 1);
  EXPECT_EQ(GdiLiveObjectCount(), live);
  // COLORREF keeps red in the low byte and QImage keeps it in the high one: FA, 32, 00 read as
  // blue, green, red becomes 00, 32, FA. The mask removes the alpha byte that pixel() sets.
  EXPECT_EQ(image.pixel(20, 20) & 0xFFFFFF, 0x0032FAu);  // COLORREF 0xFA3200 as RGB
  // A corner pixel stays white, so the symbol painted its mark and not the whole frame.
  EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);

  // Each zero proves that nothing else still holds the object; the transformation goes after the
  // symbol that was prepared with it, and the DC last.
  EXPECT_EQ(point->Release(), 0u);
  EXPECT_EQ(symbol->Release(), 0u);
  EXPECT_EQ(trans->Release(), 0u);
  DeleteDC(dc);
}

// The line symbol entry points: the class asked for, id -1, the values
// passed and the defaults otherwise, one reference for the caller.
TEST_F(DisplayLibrary, LineSymbolEntryPoints) {
  auto createSimpleLine = reinterpret_cast<decltype(&create_simpleLineSymbol)>(
      dlsym(m_library, "create_simpleLineSymbol"));
  auto createPointLine = reinterpret_cast<decltype(&create_pointLineSymbol)>(
      dlsym(m_library, "create_pointLineSymbol"));
  ASSERT_NE(createSimpleLine, nullptr);
  ASSERT_NE(createPointLine, nullptr);
  EXPECT_EQ(createSimpleLine(0.5, 0x0000FF, nullptr), 0);
  EXPECT_EQ(createPointLine(nullptr), 0);

  ITF_Symbol* symbol = nullptr;
  ASSERT_EQ(createSimpleLine(0.5, 0x0000FF, &symbol), 1);
  EXPECT_STREQ(symbol->GetClassName(), L"Gis_SimpleLineSymbol");
  EXPECT_EQ(symbol->GetRefCount(), 1u);
  EXPECT_EQ(symbol->GetId(), -1);
  EXPECT_EQ(symbol->GetKind(), kSymbolLine);
  EXPECT_STREQ(symbol->GetName(), L"undefined");
  COLORREF colour = 0;
  EXPECT_EQ(symbol->GetColor(&colour), 1);
  EXPECT_EQ(colour, 0x0000FFu);
  void* raw = nullptr;
  ASSERT_EQ(symbol->QueryInterface(L"ITF_SimpleLineSymbol", &raw), 1);
  auto* line = static_cast<ITF_SimpleLineSymbol*>(raw);
  // The offset starts at 1, as the flag does further down, so a getter that writes nothing cannot
  // pass for a default of 0.
  double width = 0, offset = 1;
  line->GetWidth(&width);
  line->GetOffset(&offset);
  EXPECT_EQ(width, 0.5);
  EXPECT_EQ(offset, 0.0);
  // A simple line made this way has no dash template, which the getter reports with result 0.
  ITF_LineSimpleTemplate* dashes = nullptr;
  EXPECT_EQ(line->GetTemplate(&dashes), 0);
  int32_t rop = 0;
  symbol->GetROP2(&rop);
  EXPECT_EQ(rop, R2_COPYPEN);
  uint8_t flag = 1;
  symbol->GetFlag(&flag);
  EXPECT_EQ(flag, 0);
  // Gives back the reference from QueryInterface; the symbol's own Release can reach 0 only after
  // that.
  line->Release();
  EXPECT_EQ(symbol->Release(), 0u);

  ASSERT_EQ(createPointLine(&symbol), 1);
  EXPECT_STREQ(symbol->GetClassName(), L"Gis_PointLineSymbol");
  EXPECT_EQ(symbol->GetRefCount(), 1u);
  EXPECT_EQ(symbol->GetId(), -1);
  EXPECT_STREQ(symbol->GetName(), L"\x70b9\x7ebf");
  EXPECT_EQ(symbol->GetColor(&colour), 1);
  EXPECT_EQ(colour, 0xFA3200u);  // the point symbol's
  ASSERT_EQ(symbol->QueryInterface(L"ITF_PointLineSymbol", &raw), 1);
  auto* points = static_cast<ITF_PointLineSymbol*>(raw);
  ITF_PointSymbol* point = nullptr;
  ASSERT_EQ(points->GetPointSymbol(&point), 1);
  EXPECT_STREQ(point->GetClassName(), L"Gis_SimplePointSymbol");
  EXPECT_EQ(point->GetId(), -1);
  point->Release();
  ASSERT_EQ(points->GetTemplate(&dashes), 1);
  int32_t count = 0, first = 0, second = 0;
  uint8_t mark = 0;
  double unit = 0;
  // The default pattern is two entries of length 1, beginning with a mark, at a scale of 1.0.
  dashes->GetDashCount(&count);
  dashes->GetDash(0, &first);
  dashes->GetDash(1, &second);
  dashes->GetStartsWithMark(&mark);
  dashes->GetDashScale(&unit);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(mark, 1);
  EXPECT_EQ(unit, 1.0);
  dashes->Release();
  points->Release();
  EXPECT_EQ(symbol->Release(), 0u);
}

// The symbol entry points make their class with id -1, the values passed
// and the class's defaults otherwise, with one reference for the caller.
TEST_F(DisplayLibrary, SymbolEntryPointsMakeTheirClassesWithTheValuesPassed) {
  const auto createFill = reinterpret_cast<decltype(&create_simpleFillSymbol)>(
      dlsym(m_library, "create_simpleFillSymbol"));
  const auto createText = reinterpret_cast<decltype(&create_simpleTextSymbol)>(
      dlsym(m_library, "create_simpleTextSymbol"));
  ASSERT_NE(createFill, nullptr);
  ASSERT_NE(createText, nullptr);
  EXPECT_EQ(createFill(0x00FF00, 0.5, 0x0000FF, nullptr), 0);
  EXPECT_EQ(createText(3.0, 5.0, L"x", 0x123456, nullptr), 0);

  ITF_Symbol* symbol = nullptr;
  // The three values differ, so swapping the fill colour and the outline colour inside the entry
  // point would show up below.
  ASSERT_EQ(createFill(0x00FF00, 0.5, 0x0000FF, &symbol), 1);
  EXPECT_STREQ(symbol->GetClassName(), L"Gis_SimpleFillSymbol");
  EXPECT_EQ(symbol->GetId(), -1);
  EXPECT_STREQ(symbol->GetName(), L"undefined");
  COLORREF colour = 0;
  symbol->GetColor(&colour);
  EXPECT_EQ(colour, 0x00FF00u);
  ITF_SimpleFillSymbol* fill = nullptr;
  ASSERT_EQ(symbol->QueryInterface(L"ITF_SimpleFillSymbol", reinterpret_cast<void**>(&fill)), 1);
  double width = 0;
  // Both start at -1 because the expected default is 0.
  int32_t style = -1, hatch = -1;
  fill->GetOutlineWidth(&width);
  fill->GetOutlineColor(&colour);
  fill->GetFillStyle(&style);
  fill->GetHatchStyle(&hatch);
  EXPECT_EQ(width, 0.5);
  EXPECT_EQ(colour, 0x0000FFu);
  EXPECT_EQ(style, 0);
  EXPECT_EQ(hatch, 0);
  fill->Release();
  EXPECT_EQ(symbol->Release(), 0u);

  // The second pass hands over a null text, which has to read back as an empty string. The cast
  // gives both list elements the same type, without which the loop's list would not compile.
  for (const wchar_t* text : {L"\x6807\x6ce8", static_cast<const wchar_t*>(nullptr)}) {
    symbol = nullptr;
    ASSERT_EQ(createText(3.0, 5.0, text, 0x123456, &symbol), 1);
    EXPECT_STREQ(symbol->GetClassName(), L"Gis_SimpleTextSymbol");
    EXPECT_EQ(symbol->GetId(), -1);
    EXPECT_STREQ(symbol->GetName(), L"undefine");
    symbol->GetColor(&colour);
    EXPECT_EQ(colour, 0x123456u);
    ITF_SimpleTextSymbol* label = nullptr;
    ASSERT_EQ(symbol->QueryInterface(L"ITF_SimpleTextSymbol", reinterpret_cast<void**>(&label)), 1);
    double charWidth = 0, charHeight = 0, spare = 1;
    label->GetCharWidth(&charWidth);
    label->GetCharHeight(&charHeight);
    label->GetSpareValue(&spare);
    EXPECT_EQ(charWidth, 3.0);
    EXPECT_EQ(charHeight, 5.0);
    EXPECT_EQ(spare, 0.0);
    EXPECT_STREQ(label->GetText(), text ? text : L"");
    LOGFONTW font{};
    label->GetFont(&font);
    EXPECT_STREQ(font.lfFaceName, L"Courier New");
    label->Release();
    EXPECT_EQ(symbol->Release(), 0u);
  }
}

// The main program's map display: made by name, attached to the program's
// window surface, presenting its picture there.
TEST_F(DisplayLibrary, ScreenDisplayPresentsOnTheProgramsSurface) {
  QImage image(240, 320, QImage::Format_RGB32);
  // Black differs from the expected background, so the pixel at (0, 0) changes only if Refresh
  // really reaches the window surface.
  image.fill(Qt::black);
  HDC window = CreateSurfaceDC(&image, 96, 96);
  auto* display = Make<ITF_Display>(L"Gis_ScreenDisplay", L"ITF_Display");
  ASSERT_NE(display, nullptr);
  void* caches = nullptr;
  ASSERT_EQ(display->QueryInterface(L"ITF_DisplayCache", &caches), 1);
  ASSERT_EQ(display->SetDC(window), 1);
  RECT frame{0, 0, 240, 320};
  ASSERT_EQ(display->SetDeviceFrame(&frame), 1);
  ASSERT_EQ(display->Refresh(), 1);
  {
    // The lock is held while the image is read directly, and the inner braces end it before the
    // display and the DC are released.
    SurfaceLock lock(window);
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xE6EEFCu);      // COLORREF 0xFCEEE6 as RGB
    EXPECT_EQ(image.pixel(180, 300) & 0xFFFFFF, 0x000000u);  // the scale bar's corner
  }
  // The cache interface shares the display's reference count: releasing it leaves 1, the display's
  // own reference.
  EXPECT_EQ(static_cast<ITF_DisplayCache*>(caches)->Release(), 1u);
  EXPECT_EQ(display->Release(), 0u);
  DeleteDC(window);
}

// What a symbol entry point made: the class, id -1, one reference, and
// the same body as a symbol of the class made by name and given the same
// values (so the defaults otherwise).
struct MadeSymbol {
  const char* what;
  // The entry point's return value, kept so that the loop can check it under the case's trace
  // label.
  int result;
  ITF_Symbol* symbol;
  const wchar_t* className;
  // Repeats the entry point's arguments through setters on the symbol made by name; empty for
  // composites, which take no values.
  std::function<void(ITF_Symbol*)> sameValues;
};

TEST_F(DisplayLibrary, SymbolEntryPointsSetThePassedValues) {
  auto simple = Resolve<decltype(create_simplePointSymbol)>("create_simplePointSymbol");
  auto envelope = Resolve<decltype(create_envelopePointSymbol)>("create_envelopePointSymbol");
  auto poly = Resolve<decltype(create_polyPointSymbol)>("create_polyPointSymbol");
  auto point = Resolve<decltype(create_multiPointSymbol)>("create_multiPointSymbol");
  auto line = Resolve<decltype(create_multiLineSymbol)>("create_multiLineSymbol");
  auto fill = Resolve<decltype(create_multiFillSymbol)>("create_multiFillSymbol");
  ASSERT_TRUE(simple && envelope && poly && point && line && fill);

  ITF_Symbol* made[6] = {};
  // Braced initialisers are evaluated left to right, so each call fills its made[i] before the
  // next field copies it. Moving the symbol field ahead of the call would store null.
  const MadeSymbol cases[] = {
      {"circle", simple(2.5, 0x0000FF, &made[0]), made[0], L"Gis_SimplePointSymbol",
       [](ITF_Symbol* s) {
         const double size = 2.5;
         static_cast<ITF_SimplePointSymbol*>(s)->SetSize(&size);
         s->SetColor(0x0000FF);
       }},
      {"rectangle", envelope(3, 5, 0x00FF00, &made[1]), made[1], L"Gis_EnvelopePointSymbol",
       [](ITF_Symbol* s) {
         const double width = 3, height = 5;
         static_cast<ITF_EnvelopePointSymbol*>(s)->SetWidth(&width);
         static_cast<ITF_EnvelopePointSymbol*>(s)->SetHeight(&height);
         s->SetColor(0x00FF00);
       }},
      {"polygon shape", poly(1, 0.8, 0xFF0000, &made[2]), made[2], L"Gis_PolyPointSymbol",
       [](ITF_Symbol* s) {
         const double outline = 0.8;
         static_cast<ITF_PolyPointSymbol*>(s)->SetFilled(1);
         static_cast<ITF_PolyPointSymbol*>(s)->SetOutlineWidth(&outline);
         s->SetColor(0xFF0000);
       }},
      {"point composite", point(&made[3]), made[3], L"Gis_MultiPointSymbol", [](ITF_Symbol*) {}},
      {"line composite", line(&made[4]), made[4], L"Gis_MultiLineSymbol", [](ITF_Symbol*) {}},
      {"fill composite", fill(&made[5]), made[5], L"Gis_MultiFillSymbol", [](ITF_Symbol*) {}},
  };
  for (const MadeSymbol& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.result, 1);
    ASSERT_NE(c.symbol, nullptr);
    EXPECT_STREQ(c.symbol->GetClassName(), c.className);
    EXPECT_EQ(c.symbol->GetId(), -1);
    EXPECT_EQ(c.symbol->GetRefCount(), 1u);
    auto* byName = Make<ITF_Symbol>(c.className, L"ITF_Symbol");
    ASSERT_NE(byName, nullptr);
    c.sameValues(byName);
    // Comparing saved bodies covers whatever the class persists, including defaults that no getter
    // here reads.
    EXPECT_EQ(Body(c.symbol), Body(byName));
    byName->Release();
    EXPECT_EQ(c.symbol->Release(), 0u);
  }
  // The passed values, read back.
  ITF_Symbol* symbol = nullptr;
  // Equal bodies only show that two symbols agree, so one case is also checked against the literal
  // numbers.
  ASSERT_EQ(simple(0.5, 0x0000FF, &symbol), 1);
  double size = 0;
  static_cast<ITF_SimplePointSymbol*>(symbol)->GetSize(&size);
  COLORREF colour = 0;
  symbol->GetColor(&colour);
  EXPECT_EQ(size, 0.5);
  EXPECT_EQ(colour, 0x0000FFu);
  symbol->Release();
  ASSERT_EQ(point(&symbol), 1);
  EXPECT_EQ(static_cast<ITF_MultiPointSymbol*>(symbol)->GetSymbolCount(), 0u);
  symbol->Release();

  // With no place to put the symbol, each entry point returns 0.
  EXPECT_EQ(simple(1, 0, nullptr), 0);
  EXPECT_EQ(envelope(1, 1, 0, nullptr), 0);
  EXPECT_EQ(poly(1, 1, 0, nullptr), 0);
  EXPECT_EQ(point(nullptr), 0);
  EXPECT_EQ(line(nullptr), 0);
  EXPECT_EQ(fill(nullptr), 0);
}

}  // namespace
