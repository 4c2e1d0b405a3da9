// The engine binding over the built engine and over a fake engine whose
// objects count their references, both loaded from the program folder; and
// the probe program, which loads whatever its program folder holds before
// main, as the main program does.

#include "engine_binding/engine_binding.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "geo_path.h"
#include "itf_column_info.h"
#include "itf_fields.h"
#include "itf_points.h"
#include "peer_program.h"
#include "platform_dll.h"
#include "temp_folder.h"

using namespace korvath_map;
namespace fs = std::filesystem;

namespace {

// The database layer source: the binding leaves its two slots empty,
// whatever the engine holds.
constexpr int kSourceLayerSlots[] = {20, 21};

bool IsSourceLayerSlot(int index) {
  return std::find(std::begin(kSourceLayerSlots), std::end(kSourceLayerSlots), index) !=
         std::end(kSourceLayerSlots);
}

// What the loaded engine library says each slot holds: the name of the
// export whose entry is the slot's address, by the loader's own symbol
// lookup; empty for an empty slot. An address that is no export's entry in
// `library` fails the test.
std::vector<std::string> ExportsInSlots(const std::string& library) {
  std::vector<std::string> names(EngineBinding::kSlotCount);
  for (int index = 1; index < EngineBinding::kSlotCount; ++index) {
    void* const entry = EngineBinding::Slot(index);
    if (!entry) continue;
    Dl_info info{};
    if (dladdr(entry, &info) == 0 || !info.dli_sname) {
      ADD_FAILURE() << "slot " << index << " holds no exported address";
      continue;
    }
    EXPECT_TRUE(fs::equivalent(info.dli_fname, library)) << info.dli_sname;
    // The start of the export, not a place inside it.
    EXPECT_EQ(info.dli_saddr, entry) << info.dli_sname;
    names[index] = info.dli_sname;
  }
  return names;
}

// Every slot but the database layer source's holds an entry, and no entry
// is in two slots.
void ExpectEachSlotItsOwnEntry(const std::vector<std::string>& names) {
  std::set<std::string> seen;
  for (int index = 1; index < EngineBinding::kSlotCount; ++index) {
    EXPECT_EQ(names[index].empty(), IsSourceLayerSlot(index)) << "slot " << index;
    if (!names[index].empty()) {
      EXPECT_TRUE(seen.insert(names[index]).second) << names[index] << " in two slots";
    }
  }
}

// Makes `folder` the program folder while the object lives; the widget
// tests' own temporary program folder comes back afterwards.
class ProgramFolderSwitch {
 public:
  explicit ProgramFolderSwitch(const std::string& folder)
      : m_saved(Geo_PathToNative(Geo_GetProgramFolder())) {
    setenv("OMBRIX_PROGRAM_DIR", folder.c_str(), 1);
  }
  ~ProgramFolderSwitch() { setenv("OMBRIX_PROGRAM_DIR", m_saved.c_str(), 1); }
  ProgramFolderSwitch(const ProgramFolderSwitch&) = delete;
  ProgramFolderSwitch& operator=(const ProgramFolderSwitch&) = delete;

 private:
  std::string m_saved;
};

// Puts `library` as the engine into a program folder of its own and loads
// it; frees it again when the test ends. A fresh folder each time: the
// system loader hands out a library still mapped from the same path
// instead of opening the file again.
class LoadedEngine : public ::testing::Test {
 protected:
  explicit LoadedEngine(std::string library) : m_library(std::move(library)) {}
  void SetUp() override {
    fs::copy_file(m_library, Engine());
    EngineBinding::Load();
    ASSERT_NE(EngineBinding::Slot(0), nullptr);
  }
  void TearDown() override { EngineBinding::Unload(); }
  std::string Engine() const { return m_folder.join("libcarto_ce.so"); }

 private:
  std::string m_library;
  ombrix_test::TempFolder m_folder;
  ProgramFolderSwitch m_switch{m_folder.path()};
};

class RealEngine : public LoadedEngine {
 protected:
  RealEngine() : LoadedEngine(std::string(OMBRIX_BIN_DIR) + "/libcarto_ce.so") {}

  static Gis_ObjPtr<ITF_Obj> Create(const wchar_t* className) {
    Gis_ObjPtr<ITF_Obj> object;
    EXPECT_EQ(CreateEngineObject(className, object), 1) << className;
    return object;
  }
  static bool Answers(ITF_Obj* object, const wchar_t* name) {
    return Gis_ObjPtr<ITF_Obj>().QueryFrom(object, name) == 1;
  }
  // A point layer with one text field at `base`; the column description and
  // the fields keep their references.
  static int CreateVectorLayer(const std::string& base, Gis_ObjPtr<ITF_Layer>& layer) {
    Gis_ObjPtr<ITF_Obj> columnInfo = Create(L"Gis_ColumnInfo");
    Gis_ObjPtr<ITF_ColumnInfo> info;
    info.QueryFrom(columnInfo.get(), L"ITF_ColumnInfo");
    if (info) info->SetGeometryKind(1);
    Gis_ObjPtr<ITF_Obj> fields = Create(L"Gis_Fields");
    Gis_ObjPtr<ITF_Fields> schema;
    schema.QueryFrom(fields.get(), L"ITF_Fields");
    EXPECT_TRUE(schema && schema->AddField(L"name", kFieldText, 0, 0, L"") == 1);
    const uint32_t infoRefs = columnInfo->GetRefCount(), fieldsRefs = fields->GetRefCount();
    const int result = EngineCreateKelLayer(Geo_PathFromNative(base).c_str(), layer, columnInfo,
                                            fields, L"info", L"note", 0);
    EXPECT_EQ(columnInfo->GetRefCount(), infoRefs);
    EXPECT_EQ(fields->GetRefCount(), fieldsRefs);
    return result;
  }

  ombrix_test::TempFolder m_data;
};

TEST_F(RealEngine, ResolvesTheNamesTheLibraryDefines) {
  const ombrix_test::ProgramRun nm =
      ombrix_test::RunProgram({"nm", "-D", "--defined-only", Engine()});
  ASSERT_EQ(nm.status, 0) << nm.errors;
  std::set<std::string> defined;
  std::istringstream lines(nm.output);
  for (std::string line; std::getline(lines, line);)
    defined.insert(line.substr(line.rfind(' ') + 1));

  const std::vector<std::string> names = ExportsInSlots(Engine());
  ExpectEachSlotItsOwnEntry(names);
  for (int index = 1; index < EngineBinding::kSlotCount; ++index) {
    if (names[index].empty()) continue;
    EXPECT_TRUE(defined.count(names[index])) << names[index];
    // Resolved by that name from the library the binding holds.
    EXPECT_EQ(EngineBinding::Slot(index),
              GetProcAddress(EngineBinding::Slot(0), names[index].c_str()))
        << names[index];
  }
}

TEST_F(RealEngine, CreatesObjectsByClassName) {
  Gis_ObjPtr<ITF_Obj> map = Create(L"Gis_GeoMap");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->GetRefCount(), 1u);
  EXPECT_TRUE(Answers(map.get(), L"ITF_Map"));
  EXPECT_TRUE(Answers(map.get(), L"ITF_ActiveView"));

  ITF_Obj* const before = map.get();
  EXPECT_EQ(CreateEngineObject(L"Gis_NoSuchClass", map), 0);
  EXPECT_EQ(map.get(), before);
  EXPECT_EQ(map->GetRefCount(), 1u);

  // The holder's old object loses the holder's reference.
  Gis_ObjPtr<ITF_Obj> other = map;
  ASSERT_EQ(other->GetRefCount(), 2u);
  EXPECT_EQ(CreateEngineObject(L"Gis_GeoMap", map), 1);
  EXPECT_NE(map.get(), before);
  EXPECT_EQ(other->GetRefCount(), 1u);
  EXPECT_EQ(map->GetRefCount(), 1u);
}

TEST_F(RealEngine, WritesGeometryAsWkb) {
  Gis_ObjPtr<ITF_Point> point;
  point.QueryFrom(Create(L"Gis_Point").get(), L"ITF_Point");
  ASSERT_TRUE(point);
  const double x = 116.5, y = 39.75;
  point->SetX(&x);
  point->SetY(&y);
  Gis_ObjPtr<ITF_Geometry> geometry;
  geometry.QueryFrom(point.get(), L"ITF_Geometry");
  Gis_ObjPtr<ITF_StreamX> stream;
  stream.QueryFrom(Create(L"Gis_MemoryStream").get(), L"ITF_StreamX");
  ASSERT_TRUE(stream);
  const uint32_t geometryRefs = geometry->GetRefCount(), streamRefs = stream->GetRefCount();

  EXPECT_EQ(EngineGeometryToWkb(geometry, stream), 21u);
  EXPECT_EQ(geometry->GetRefCount(), geometryRefs);
  EXPECT_EQ(stream->GetRefCount(), streamRefs);
  ASSERT_EQ(stream->GetSize(), 21u);
  const auto* bytes = static_cast<const uint8_t*>(stream->GetBuffer());
  EXPECT_EQ(bytes[0], 1);  // little-endian
  EXPECT_EQ(bytes[1], 1);  // a point
}

TEST_F(RealEngine, CreatesAndOpensVectorLayers) {
  const std::string base = m_data.join("wells");
  const std::wstring path = Geo_PathFromNative(base);
  Gis_ObjPtr<ITF_Layer> layer;
  ASSERT_EQ(CreateVectorLayer(base, layer), 1);
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->GetRefCount(), 1u);
  for (const char* extension : {".db", ".gdx", ".gdt"})
    EXPECT_TRUE(fs::exists(base + extension)) << extension;
  const ombrix_test::ProgramRun tables =
      ombrix_test::RunProgram({"sqlite3", base + ".db", ".tables"});
  EXPECT_NE(tables.output.find("prop"), std::string::npos) << tables.output << tables.errors;
  EXPECT_EQ(ReleaseItf(&layer), 0);
  EXPECT_FALSE(layer);
  EXPECT_EQ(ReleaseItf(&layer), 0);

  ASSERT_EQ(EngineLoadKelLayer(path.c_str(), layer, 0, 1), 1);
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->GetRefCount(), 1u);

  // A path that opens nothing empties the holder, releasing its layer.
  Gis_ObjPtr<ITF_Layer> other = layer;
  const std::wstring missing = Geo_PathFromNative(m_data.join("absent"));
  EXPECT_EQ(EngineLoadKelLayer(missing.c_str(), layer, 0, 1), 0);
  EXPECT_FALSE(layer);
  EXPECT_EQ(other->GetRefCount(), 1u);
}

TEST_F(RealEngine, OpensARasterPair) {
  const std::string data = m_data.join("scan.rsd");
  const ombrix_test::ProgramRun writer =
      ombrix_test::RunProgram({"/usr/bin/python3", RASTERPAIR, data});
  ASSERT_EQ(writer.status, 0) << writer.errors;
  Gis_ObjPtr<ITF_Layer> layer;
  EXPECT_EQ(EngineLoadRasterLayer(Geo_PathFromNative(data).c_str(), layer), 1);
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->GetRefCount(), 1u);
  EXPECT_TRUE(Answers(layer.get(), L"ITF_RasterLayer"));
}

TEST_F(RealEngine, MakesTheWebTileLayer) {
  Gis_ObjPtr<ITF_Layer> layer;
  EXPECT_EQ(EngineLoadRemoteLayer(layer), 1);
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->GetRefCount(), 1u);
  EXPECT_TRUE(Answers(layer.get(), L"ITF_RemoteLayer"));
  EXPECT_TRUE(Answers(layer.get(), L"ITF_Layer"));
}

TEST_F(RealEngine, TheDatabaseLayerSourceIsNotBound) {
  EXPECT_EQ(EngineBinding::Slot(20), nullptr);
  EXPECT_EQ(EngineBinding::Slot(21), nullptr);
  Gis_ObjPtr<ITF_Layer> layer;
  ASSERT_EQ(CreateVectorLayer(m_data.join("first"), layer), 1);
  EXPECT_EQ(EngineCreateSourceLayer(L"127.0.0.1", 5432, L"gis", L"u", L"p", L"wells", layer,
                                    nullptr, nullptr, L"", L"", 0),
            0);
  EXPECT_FALSE(layer);
  ASSERT_EQ(CreateVectorLayer(m_data.join("second"), layer), 1);
  EXPECT_EQ(EngineLoadSourceLayer(L"127.0.0.1", 5432, L"gis", L"u", L"p", L"wells", layer, 0, 1),
            0);
  EXPECT_FALSE(layer);
}

class FakeEngine : public LoadedEngine {
 protected:
  FakeEngine() : LoadedEngine(FAKE_ENGINE) {}
  // Objects of the fake alive now, its two kept ones included.
  static int Live() {
    auto live =
        reinterpret_cast<int (*)()>(GetProcAddress(EngineBinding::Slot(0), "fake_live_objects"));
    return live ? live() : -1;
  }
};

TEST_F(FakeEngine, EveryWrapperLeavesTheCallerOneReference) {
  // The fake defines every entry point the binding resolves.
  ExpectEachSlotItsOwnEntry(ExportsInSlots(Engine()));

  Gis_ObjPtr<ITF_Layer> layer;
  ASSERT_EQ(EngineLoadRemoteLayer(layer), 23);
  const int live = Live();
  ASSERT_EQ(layer->GetRefCount(), 1u);
  struct Case {
    const char* wrapper;
    int result;
    int (*call)(Gis_ObjPtr<ITF_Layer>& layer);
  };
  const Case cases[] = {
      {"EngineCreateKelLayer", 18,
       [](Gis_ObjPtr<ITF_Layer>& l) {
         return EngineCreateKelLayer(L"a", l, nullptr, nullptr, L"", L"", 0);
       }},
      {"EngineLoadKelLayer", 19,
       [](Gis_ObjPtr<ITF_Layer>& l) { return EngineLoadKelLayer(L"a", l, 0, 1); }},
      {"EngineLoadRasterLayer", 22,
       [](Gis_ObjPtr<ITF_Layer>& l) { return EngineLoadRasterLayer(L"a", l); }},
      {"EngineLoadRemoteLayer", 23,
       [](Gis_ObjPtr<ITF_Layer>& l) { return EngineLoadRemoteLayer(l); }},
  };
  for (const Case& c : cases) {
    ITF_Layer* const before = layer.get();
    EXPECT_EQ(c.call(layer), c.result) << c.wrapper;
    EXPECT_NE(layer.get(), before) << c.wrapper;
    EXPECT_EQ(layer->GetRefCount(), 1u) << c.wrapper;
    EXPECT_EQ(Live(), live) << c.wrapper << ": the old layer outlived its holder";
  }

  Gis_ObjPtr<ITF_Obj> object;
  ASSERT_EQ(CreateEngineObject(L"Counted", object), 1);
  ITF_Obj* const before = object.get();
  EXPECT_EQ(CreateEngineObject(L"Counted", object), 1);
  EXPECT_NE(object.get(), before);
  EXPECT_EQ(object->GetRefCount(), 1u);
  EXPECT_EQ(Live(), live + 1);
}

TEST_F(FakeEngine, HandingAHolderItsOwnObjectAddsNoReference) {
  Gis_ObjPtr<ITF_Obj> object;
  ASSERT_EQ(CreateEngineObject(L"Kept", object), 1);
  EXPECT_EQ(object->GetRefCount(), 2u);  // the fake's and ours
  ITF_Obj* const kept = object.get();
  ASSERT_EQ(CreateEngineObject(L"Kept", object), 1);
  EXPECT_EQ(object.get(), kept);
  EXPECT_EQ(object->GetRefCount(), 2u);

  Gis_ObjPtr<ITF_Layer> layer;
  ASSERT_EQ(EngineLoadKelLayer(L"kept", layer, 0, 1), 19);
  ITF_Layer* const keptLayer = layer.get();
  ASSERT_EQ(EngineLoadKelLayer(L"kept", layer, 0, 1), 19);
  EXPECT_EQ(layer.get(), keptLayer);
  EXPECT_EQ(layer->GetRefCount(), 2u);
}

TEST_F(FakeEngine, NothingHandedOut) {
  const int live = Live();
  Gis_ObjPtr<ITF_Obj> object;
  ASSERT_EQ(CreateEngineObject(L"Counted", object), 1);
  ITF_Obj* const before = object.get();
  EXPECT_EQ(CreateEngineObject(L"Unregistered", object), 0);
  EXPECT_EQ(object.get(), before);
  EXPECT_EQ(object->GetRefCount(), 1u);

  Gis_ObjPtr<ITF_Layer> layer;
  ASSERT_EQ(EngineLoadRemoteLayer(layer), 23);
  EXPECT_EQ(EngineLoadKelLayer(L"none", layer, 0, 1), 0);
  EXPECT_FALSE(layer);
  EXPECT_EQ(Live(), live + 1);
}

TEST_F(FakeEngine, ReleaseItfEmptiesTheHolder) {
  Gis_ObjPtr<ITF_Layer> empty;
  EXPECT_EQ(ReleaseItf(&empty), 0);
  EXPECT_FALSE(empty);

  const int live = Live();
  Gis_ObjPtr<ITF_Obj> object;
  ASSERT_EQ(CreateEngineObject(L"Counted", object), 1);
  EXPECT_EQ(ReleaseItf(&object), 0);
  EXPECT_FALSE(object);
  EXPECT_EQ(Live(), live);
  EXPECT_EQ(ReleaseItf(&object), 0);

  ASSERT_EQ(CreateEngineObject(L"Kept", object), 1);
  EXPECT_EQ(ReleaseItf(&object), 1);  // the fake keeps its own
  EXPECT_FALSE(object);
}

// Runs the probe program with `folder` as its program folder and answers
// its standard output.
std::string RunProbe(const ombrix_test::TempFolder& folder, const std::string& action) {
  const ProgramFolderSwitch programFolder(folder.path());
  const ombrix_test::ProgramRun run = ombrix_test::RunProgram({ENGINE_BINDING_PROBE, action});
  EXPECT_EQ(run.status, 0) << run.errors;
  return run.output;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

const char* const kNothingBound =
    "slots 0000000000000000000000000\n"
    "CreateEngineObject 0 kept\n"
    "EngineGeometryToWkb 0\n"
    "EngineCreateKelLayer 0 emptied\n"
    "EngineLoadKelLayer 0 emptied\n"
    "EngineLoadRasterLayer 0 emptied\n"
    "EngineLoadRemoteLayer 0 emptied\n"
    "EngineCreateSourceLayer 0 emptied\n"
    "EngineLoadSourceLayer 0 emptied\n";

TEST(EngineBindingProgram, StartsWithWhateverTheProgramFolderHolds) {
  struct Case {
    const char* what;
    const char* library;   // copied in as the engine; null: none
    const char* contents;  // written as the engine when there is no library
    const char* report;
  };
  const Case cases[] = {
      {"an empty folder", nullptr, nullptr, kNothingBound},
      {"a file that is no library", nullptr, "not a library", kNothingBound},
      {"a library lacking two entry points", FAKE_ENGINE_PARTIAL, nullptr,
       "slots 1111110111111111111100011\n"
       "CreateEngineObject 1 replaced\n"
       "EngineGeometryToWkb 0\n"
       "EngineCreateKelLayer 18 replaced\n"
       "EngineLoadKelLayer 19 replaced\n"
       "EngineLoadRasterLayer 0 emptied\n"
       "EngineLoadRemoteLayer 23 replaced\n"
       "EngineCreateSourceLayer 0 emptied\n"
       "EngineLoadSourceLayer 0 emptied\n"},
  };
  for (const Case& c : cases) {
    const ombrix_test::TempFolder folder;
    const std::string engine = folder.join("libcarto_ce.so");
    if (c.library) fs::copy_file(c.library, engine);
    if (c.contents) std::ofstream(engine) << c.contents;
    EXPECT_EQ(RunProbe(folder, "report"), c.report) << c.what;
  }
}

TEST(EngineBindingProgram, FreesTheEngineOnceAndLast) {
  struct Case {
    const char* action;
    const char* library;
    const char* exitOrder;
  };
  const Case cases[] = {
      {"exit", FAKE_ENGINE, "program statics gone\nengine freed\n"},
      {"unload", FAKE_ENGINE, "engine freed\nprogram statics gone\n"},
      {"unload", nullptr, "program statics gone\n"},
  };
  for (const Case& c : cases) {
    const ombrix_test::TempFolder folder;
    if (c.library) fs::copy_file(c.library, folder.join("libcarto_ce.so"));
    RunProbe(folder, c.action);
    EXPECT_EQ(ReadFile(folder.join("exit_order")), c.exitOrder)
        << c.action << " " << (c.library != nullptr);
  }
}

}  // namespace
