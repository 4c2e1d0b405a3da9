// The built library as the main program sees it: loaded with dlopen from
// the program folder, entry points resolved by name, and nothing of ours
// visible beyond them.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cwchar>
#include <sstream>
#include <string>

#include <gdi/gdi.h>

#include "carto_exports.h"
#include "itf_paths.h"
#include "itf_points.h"
#include "itf_streamx.h"
#include "peer_program.h"

using namespace korvath_map;

namespace {

// Both the dlopen in the fixture and the nm run in OnlyTheExportsAreVisible use this path, so they
// look at the same file. OMBRIX_BIN_DIR must expand to a string literal.
const std::string kLibrary = std::string(OMBRIX_BIN_DIR) + "/libcarto_ce.so";

// The exported functions of this part of the engine.
const char* const kExports[] = {"create_obj",
                                "instantiate",
                                "set_EngineWorkspace",
                                "create_geometry",
                                "geometry2stream",
                                "stream2geometry",
                                "geometry2wkb",
                                "wkb2geometry",
                                "create_fileMappingStream",
                                "create_simpleLineSymbol",
                                "create_pointLineSymbol",
                                "create_simpleFillSymbol",
                                "create_simpleTextSymbol",
                                "create_simplePointSymbol",
                                "create_envelopePointSymbol",
                                "create_polyPointSymbol",
                                "create_multiPointSymbol",
                                "create_multiLineSymbol",
                                "create_multiFillSymbol",
                                "load_rasterlayer",
                                "load_remotelayer",
                                "create_kellayer",
                                "load_kellayer",
                                "set_WriteStepHook"};
// Taken from the array itself, so a name added to kExports also raises the total that
// OnlyTheExportsAreVisible expects.
constexpr int kExportCount = sizeof kExports / sizeof kExports[0];

// Opens the library anew for every test and resolves the two entry points that several tests
// share. The other entry points are looked up in the tests that use them, through the same
// m_handle.
class Library : public ::testing::Test {
 protected:
  void SetUp() override {
    // The drawing layer is this program's own, loaded before the engine.
    ASSERT_GE(GdiLiveObjectCount(), 0);
    // RTLD_NOW makes an unresolved symbol fail here, with dlerror to name it, and not at some
    // later call. RTLD_LOCAL keeps the library's names out of the global scope, so the tests reach
    // them through m_handle alone.
    m_handle = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_handle, nullptr) << dlerror();
    // decltype takes only the type from the declaration in carto_exports.h. A changed signature is
    // followed without a cast to edit, and the test program needs no link to the function.
    m_createObj = reinterpret_cast<decltype(&create_obj)>(dlsym(m_handle, "create_obj"));
    m_instantiate = reinterpret_cast<decltype(&instantiate)>(dlsym(m_handle, "instantiate"));
    ASSERT_NE(m_createObj, nullptr);
    ASSERT_NE(m_instantiate, nullptr);
  }
  // GoogleTest runs this even when an ASSERT in SetUp failed, so the handle may still be null.
  // Objects made by the library must be gone by now, because their code may be unmapped with it;
  // the smart pointers local to a test body have ended before this call.
  void TearDown() override {
    if (m_handle) dlclose(m_handle);
  }

  void* m_handle = nullptr;
  decltype(&create_obj) m_createObj = nullptr;
  decltype(&instantiate) m_instantiate = nullptr;
};

TEST_F(Library, EveryExportResolvesByName) {
  // EXPECT lets the loop go on after a failure, so one run reports every missing name.
  for (const char* name : kExports) EXPECT_NE(dlsym(m_handle, name), nullptr) << name;
}

TEST_F(Library, CreatesEveryRegisteredClass) {
  const wchar_t* const classes[] = {
      L"Gis_MemoryStream",
      L"Gis_AnsiString",
      L"Gis_IntArray",
      L"Gis_DoubleArray",
      L"Gis_StringArray",
      L"Gis_ObjArray",
      L"Gis_PersistArray",
      L"Gis_IntMapInt",
      L"Gis_IntMapDouble",
      L"Gis_IntMapString",
      L"Gis_IntMapObj",
      L"Gis_IntMapPersist",
      L"Gis_StringMapInt",
      L"Gis_StringMapDouble",
      L"Gis_StringMapObj",
      L"Gis_StringMapPersist",
      L"Gis_Point",
      L"Gis_MultiPoint",
      L"Gis_Path",
      L"Gis_Ring",
      L"Gis_Polyline",
      L"Gis_Polygon",
      L"Gis_Envelope",
      L"Gis_Circle",
      L"Gis_Ellipse",
      L"Gis_LineSimpleTemplate",
      L"Gis_SimplePointSymbol",
      L"Gis_EnvelopePointSymbol",
      L"Gis_PolyPointSymbol",
      L"Gis_SimpleLineSymbol",
      L"Gis_PointLineSymbol",
      L"Gis_SimpleFillSymbol",
      L"Gis_SimpleTextSymbol",
      L"Gis_ScreenDisplay",
      L"Gis_MultiPointSymbol",
      L"Gis_MultiLineSymbol",
      L"Gis_MultiFillSymbol",
      L"Gis_SymbolLib",
      L"Gis_RasterLayer",
      L"Gis_VectorLayerAgent",
  };
  for (const wchar_t* name : classes) {
    ITF_Obj* obj = nullptr;
    // ASSERT, because obj would stay null after a refusal and the next lines use it. The name is
    // narrowed one character at a time for the message, which is enough for these ASCII names.
    ASSERT_EQ(m_createObj(name, &obj), 1) << std::string(name, name + std::wcslen(name));
    // The caller receives exactly one reference. Release answers the count that is left, so 0
    // shows that nothing inside the library still holds the new object.
    EXPECT_EQ(obj->GetRefCount(), 1u);
    EXPECT_STREQ(obj->GetClassName(), name);
    EXPECT_EQ(obj->Release(), 0u);
  }
}

TEST_F(Library, ObjectRecordRoundTripThroughTheExports) {
  ITF_Obj* raw = nullptr;
  ASSERT_EQ(m_createObj(L"Gis_MemoryStream", &raw), 1);
  Gis_ObjPtr<ITF_StreamX> stream;
  // The smart pointer takes a reference of its own, so the one from m_createObj is given back at
  // once and the stream lives on through the pointer.
  stream.QueryFrom(raw, L"ITF_StreamX");
  raw->Release();
  // id 0, "Gis_AnsiString" (14 units), body "abc"
  std::string record("\0\0\0\0\x0e\0\0\0", 8);
  // A zero byte after each ASCII character gives little-endian UTF-16, so 14 units take 28 bytes.
  for (char c : std::string("Gis_AnsiString")) record += std::string{c, '\0'};
  // The length 7 is given because the literal holds zero bytes and would otherwise end after the
  // first byte. The whole record is 8 + 28 + 7 = 43 bytes, the number instantiate must report.
  record += std::string("\x03\0\0\0abc", 7);
  stream->WriteRaw(record.data(), static_cast<uint32_t>(record.size()));
  // Writing leaves the position at the end, and the reader starts from the current position.
  stream->Seek(0, kSeekBegin);

  ITF_Obj* loaded = nullptr;
  EXPECT_EQ(m_instantiate(stream.get(), &loaded), record.size());
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(loaded->GetClassName(), L"Gis_AnsiString");
  EXPECT_EQ(loaded->Release(), 0u);
}

// The geometry entry points as the main program uses them: a geometry by
// type code, encoded into a memory stream made by name.
TEST_F(Library, GeometryEntryPoints) {
  auto createGeometry =
      reinterpret_cast<decltype(&create_geometry)>(dlsym(m_handle, "create_geometry"));
  auto toStream = reinterpret_cast<decltype(&geometry2stream)>(dlsym(m_handle, "geometry2stream"));
  auto fromStream =
      reinterpret_cast<decltype(&stream2geometry)>(dlsym(m_handle, "stream2geometry"));
  auto toWkb = reinterpret_cast<decltype(&geometry2wkb)>(dlsym(m_handle, "geometry2wkb"));
  auto fromWkb = reinterpret_cast<decltype(&wkb2geometry)>(dlsym(m_handle, "wkb2geometry"));
  ASSERT_TRUE(createGeometry && toStream && fromStream && toWkb && fromWkb);

  // A marker address that is never dereferenced. Unlike null, it shows up both a stored object and
  // a stored null, so the checks below prove that a refused call writes nothing.
  ITF_Geometry* untouched = reinterpret_cast<ITF_Geometry*>(8);
  EXPECT_EQ(createGeometry(0, &untouched), 0);
  EXPECT_EQ(createGeometry(10, &untouched), 0);
  EXPECT_EQ(untouched, reinterpret_cast<ITF_Geometry*>(8));
  ITF_Geometry* ring = nullptr;
  ASSERT_EQ(createGeometry(4, &ring), 1);
  EXPECT_STREQ(ring->GetClassName(), L"Gis_Ring");
  EXPECT_EQ(ring->GetRefCount(), 1u);
  ring->Release();

  ITF_Geometry* geometry = nullptr;
  ASSERT_EQ(createGeometry(1, &geometry), 1);
  Gis_ObjPtr<ITF_Point> point;
  point.QueryFrom(geometry, L"ITF_Point");
  geometry->Release();
  const Gis_PointXYZ where{3.5, -2.0, 7.25};
  point->SetCoords(&where);

  ITF_Obj* raw = nullptr;
  ASSERT_EQ(m_createObj(L"Gis_MemoryStream", &raw), 1);
  Gis_ObjPtr<ITF_StreamX> stream;
  stream.QueryFrom(raw, L"ITF_StreamX");
  raw->Release();
  // 28 bytes are a 4-byte type word and three 8-byte coordinates: 4 + 3 * 8.
  EXPECT_EQ(toStream(point.get(), stream.get()), 28u);
  EXPECT_EQ(stream->GetSize(), 28u);
  stream->Seek(0, kSeekBegin);
  ITF_Geometry* back = nullptr;
  EXPECT_EQ(fromStream(stream.get(), &back), 28u);
  ASSERT_NE(back, nullptr);
  Gis_ObjPtr<ITF_Point> backPoint;
  backPoint.QueryFrom(back, L"ITF_Point");
  back->Release();
  Gis_PointXYZ read{};
  backPoint->GetCoords(&read);
  EXPECT_EQ(read.x, 3.5);
  EXPECT_EQ(read.z, 7.25);

  // Emptying the stream also takes the position back to 0, so the WKB bytes replace the earlier
  // encoding.
  stream->SetSize(0);
  // Well-known binary for a flat point is 1 byte for the byte order, 4 for the type and two 8-byte
  // coordinates, 21 in all, so z is not carried. The first byte is 1 for little-endian.
  EXPECT_EQ(toWkb(point.get(), stream.get()), 21u);
  EXPECT_EQ(static_cast<unsigned char*>(stream->GetBuffer())[0], 1);
  back = nullptr;
  // No Seek comes between writing and reading here, unlike the geometry2stream pair above; the WKB
  // pair has to work without one.
  EXPECT_EQ(fromWkb(stream.get(), &back), 21u);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetGeometryType(), 1);
  back->Release();

  // A null in either place, geometry, stream or out address, must answer 0 bytes.
  EXPECT_EQ(toStream(nullptr, stream.get()), 0u);
  EXPECT_EQ(toWkb(point.get(), nullptr), 0u);
  EXPECT_EQ(fromStream(stream.get(), nullptr), 0u);
  EXPECT_EQ(fromWkb(nullptr, &back), 0u);
  // Undecodable data leaves the out address alone.
  const unsigned char four[4] = {1, 1, 0, 0};
  stream->SetSize(0);
  stream->WriteRaw(four, 4);
  stream->Seek(0, kSeekBegin);
  untouched = reinterpret_cast<ITF_Geometry*>(8);
  // As WKB the four bytes are a byte order mark and a cut type, so nothing counts as read. The
  // next call still gets all four from the same stream, as the little-endian type word 0x00000101,
  // which is 257.
  EXPECT_EQ(fromWkb(stream.get(), &untouched), 0u);
  EXPECT_EQ(fromStream(stream.get(), &untouched), 4u);  // an unknown type word
  EXPECT_EQ(untouched, reinterpret_cast<ITF_Geometry*>(8));
}

// The layer entry point as the main program calls it; pairs that open are
// the layer tests' concern.
TEST_F(Library, RasterLayerEntryPointRefusesWithoutWriting) {
  auto load = reinterpret_cast<decltype(&load_rasterlayer)>(dlsym(m_handle, "load_rasterlayer"));
  ASSERT_NE(load, nullptr);
  ITF_Layer* untouched = reinterpret_cast<ITF_Layer*>(8);
  // Neither file exists. The two endings check that the answer is 0 and the out address is left
  // alone whatever the extension.
  EXPECT_EQ(load(L"/nowhere/city.rsd", &untouched), 0);
  EXPECT_EQ(load(L"/nowhere/city.txt", &untouched), 0);
  EXPECT_EQ(untouched, reinterpret_cast<ITF_Layer*>(8));
  EXPECT_EQ(load(L"/nowhere/city.rsd", nullptr), 0);
}

// Our own names: the engine's namespace and the prefixes of the engine and
// the utility library linked into it.
bool IsOurs(const std::string& symbol) {
  // The marks are searched anywhere in the demangled text, so a standard template instantiated
  // with one of our types counts as ours too.
  for (const char* mark : {"korvath_map", "Gis_", "ITF_", "Geo_", "_ClassFactory"})
    if (symbol.find(mark) != std::string::npos) return true;
  // A name without a scope or a parameter list is a plain C name such as create_obj, and is held
  // to the allowed list. Something like std::vector<int>::reserve(unsigned long) falls through as
  // not ours.
  return symbol.find("::") == std::string::npos && symbol.find('(') == std::string::npos;
}

bool IsAllowed(const std::string& symbol) {
  for (const char* name : kExports)
    if (symbol == name) return true;
  // Linker bounds and the coverage sections of instrumented builds.
  for (const char* name : {"_init", "_fini", "_edata", "_end", "__bss_start"})
    if (symbol == name) return true;
  // rfind with position 0 can match only at the start, so this is a prefix test.
  if (symbol.rfind("__start_", 0) == 0 || symbol.rfind("__stop_", 0) == 0) return true;
  // Type information of exception types that cross libraries.
  for (const char* kind : {"typeinfo for ", "typeinfo name for ", "vtable for "}) {
    // Of these symbols only the ones whose type name holds Exception or Error pass. For example,
    // "vtable for Gis_Point" leaves Gis_Point, which has neither, so it is reported as a leak of
    // our names.
    if (symbol.rfind(kind, 0) == 0) {
      std::string type = symbol.substr(std::string(kind).size());
      return type.find("Exception") != std::string::npos || type.find("Error") != std::string::npos;
    }
  }
  return false;
}

// nm lists the dynamic symbols (-D) that the library defines itself, demangled by -C so that
// IsOurs and IsAllowed can match C++ names as text.
TEST(LibrarySymbols, OnlyTheExportsAreVisible) {
  const ombrix_test::ProgramRun nm =
      ombrix_test::RunProgram({"nm", "-D", "--defined-only", "-C", kLibrary});
  ASSERT_EQ(nm.status, 0) << nm.errors;
  std::istringstream lines(nm.output);
  int exports = 0;
  for (std::string text; std::getline(lines, text);) {
    // "address type name"
    size_t second = text.find(' ', text.find(' ') + 1);
    // The name is all that follows the second space, since demangled names contain spaces
    // themselves. In "00001a40 T create_obj" that space is at index 10 and the name starts at 11.
    ASSERT_NE(second, std::string::npos) << text;
    std::string symbol = text.substr(second + 1);
    if (!IsOurs(symbol)) continue;
    EXPECT_TRUE(IsAllowed(symbol)) << symbol;
    // The comparison adds 1 for a match. The total at the end catches an export that has gone
    // missing, which the check on the line above cannot see.
    for (const char* name : kExports) exports += symbol == name;
  }
  EXPECT_EQ(exports, kExportCount);
}

}  // namespace
