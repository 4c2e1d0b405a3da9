// The vector layer's three files as other programs read them: the sqlite3
// tool, an independent reader of the rows (kel_rows.py) and of the R-tree
// storage (gdx_reader.py); creations that are refused before any file is
// touched, and metadata entries that do not hold together.

#include "kel_layer_fixture.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "index/geo_block_manager.h"
#include "peer_program.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

std::string Output(const std::vector<std::string>& argv) {
  const ombrix_test::ProgramRun run = ombrix_test::RunProgram(argv);
  EXPECT_EQ(run.status, 0) << run.errors;
  return run.output;
}

// The hex text gdx_reader.py prints for the entry held under `key`.
std::string EntryHex(const std::string& listing, uint32_t key) {
  std::istringstream lines(listing);
  std::string line, entry;
  for (std::string word; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string kind, id, value;
    words >> kind >> id >> value;
    if (kind == "extra" && id == std::to_string(key)) entry = value;
  }
  lines = std::istringstream(listing);
  while (std::getline(lines, line))
    if (line.rfind("data " + entry + " ", 0) == 0) return line.substr(6 + entry.size());
  return {};
}

std::string HexAt(const std::string& hex, size_t offset, size_t count) {
  return hex.substr(2 * offset, 2 * count);
}

TEST_F(KelLayerTest, OtherReadersSeeTheFiles) {
  {
    Gis_ObjPtr<ITF_Layer> layer = Create("city", 4);
    ASSERT_TRUE(layer);
    Gis_KelLayer* kel = Kel(layer.get());
    ASSERT_EQ(kel->AddFeature(SquareAt(1, 2, 3), "1\n2\nit's\n", ""), 1u);
    // Coordinates whose bytes hold 0, 1 and 39 go through the escapes.
    ASSERT_EQ(kel->AddFeature(SquareAt(0.5, 39, 256), "", ""), 2u);
  }
  EXPECT_EQ(Output({"/usr/bin/sqlite3", Base("city") + ".db",
                    "select sql from sqlite_master where name = 'prop'"}),
            "CREATE TABLE prop(MBR blob, F_Geo blob, F_id int, \"n\" int,\"d\" float(6),\"s\" "
            "char(128) )\n");
  EXPECT_EQ(Output({"/usr/bin/python3", KEL_ROWS, Base("city")}),
            "row 1 box 1 2 4 5 geo 6 1 2 4 2 4 5 1 5 1 2\n"
            "row 2 box 0.5 39 256.5 295 geo 6 0.5 39 256.5 39 256.5 295 0.5 295 0.5 39\n");

  const std::string hex = EntryHex(Output({"/usr/bin/python3", GDX_READER, Base("city")}), 1);
  ASSERT_GE(hex.size(), 2u * 7541);
  EXPECT_EQ(HexAt(hex, 0, 9), "4b656c4c6179657200");  // "KelLayer"
  EXPECT_EQ(HexAt(hex, 370, 2), "0241");
  EXPECT_EQ(HexAt(hex, 4512, 8), "0200000002000000");  // max id, count
  EXPECT_EQ(HexAt(hex, 4532, 4), "751d0000");          // 7541
}

// Each refusal is decided before a file is touched: the layer already at
// the path stays whole, and so does one that is open.
TEST_F(KelLayerTest, RefusedCreationLeavesTheLayerWhole) {
  Gis_ObjPtr<ITF_Layer> open = Create("held");
  ASSERT_TRUE(open);
  ASSERT_EQ(Kel(open.get())->AddFeature(PointAt(1, 1), "", ""), 1u);
  const std::string before = FileBytes(Base("held") + ".db") + FileBytes(Base("held") + ".gdt");

  Gis_ObjPtr<Gis_Fields> none(new Gis_Fields());
  Gis_ObjPtr<Gis_Fields> clash(new Gis_Fields());
  clash->AddField(L"F_ID", kFieldInt32, 0, 1, L"0");
  Gis_ObjPtr<Gis_ColumnInfo> good = ColumnInfoOf(1, 1), noKind = ColumnInfoOf(0, 1),
                             badMode = ColumnInfoOf(1, 1);
  badMode->SetScaleMode(-1);
  Gis_ObjPtr<Gis_Fields> three = ThreeFields();
  struct Case {
    std::wstring path;
    ITF_Obj* info;
    ITF_Obj* fields;
    const char* why;
  };
  const std::wstring held = PathOf("held");
  const Case cases[] = {
      {held, good.get(), three.get(), "open in this process"},
      {held, good.get(), none.get(), "no fields"},
      {held, good.get(), clash.get(), "a column named like F_id"},
      {held, noKind.get(), three.get(), "geometry kind 0"},
      {held, badMode.get(), three.get(), "negative annotation flag"},
      {held, three.get(), good.get(), "arguments swapped"},
      {Geo_PathFromNative(m_folder.path() + "/.db"), good.get(), three.get(), "empty name"},
      {L"held.db", good.get(), three.get(), "no folder"},
      {Geo_PathFromNative(m_folder.path()) + L"/\U0001F600.db", good.get(), three.get(),
       "no GBK form"},
  };
  for (const Case& c : cases) {
    ITF_Layer* out = reinterpret_cast<ITF_Layer*>(8);
    EXPECT_EQ(create_kellayer(c.path.c_str(), &out, c.info, c.fields, L"", L"", 0), 0) << c.why;
    EXPECT_EQ(out, reinterpret_cast<ITF_Layer*>(8)) << c.why;
  }
  EXPECT_EQ(FileBytes(Base("held") + ".db") + FileBytes(Base("held") + ".gdt"), before);
  EXPECT_EQ(Kel(open.get())->AddFeature(PointAt(2, 2), "", ""), 2u);
  open = nullptr;
  // Closed, the files may be replaced.
  Gis_ObjPtr<ITF_Layer> again = Create("held");
  ASSERT_TRUE(again);
  EXPECT_EQ(Kel(again.get())->GetFeatureCount(), 0u);
}

TEST_F(KelLayerTest, OpeningRefused) {
  ASSERT_TRUE(Create("parts"));
  ITF_Layer* out = reinterpret_cast<ITF_Layer*>(8);
  EXPECT_EQ(load_kellayer(PathOf("nowhere").c_str(), &out, 0, 0), 0);
  EXPECT_EQ(out, reinterpret_cast<ITF_Layer*>(8));
  for (const char* extension : {".gdt", ".gdx", ".db"}) {
    const std::string path = Base("parts") + extension;
    const std::string kept = FileBytes(path);
    std::remove(path.c_str());
    EXPECT_FALSE(Load("parts")) << extension;
    std::ofstream(path, std::ios::binary) << kept;
    EXPECT_TRUE(Load("parts")) << extension;
  }
}

// The metadata entry is read from a file, so nothing in it may lead a
// read past it: a short entry, a symbols offset beyond it, a text length
// beyond its slot; and a record of another format is refused.
TEST_F(KelLayerTest, MetadataEntryReadWithinItself) {
  ASSERT_TRUE(Create("meta", 1, 1, nullptr, 0, L"info text"));
  auto rewrite = [&](auto change) {
    std::unique_ptr<ITC_StorageManager> storage(Geo_OpenBlockManager(Base("meta").c_str()));
    uint32_t entry = 0, length = 0;
    ASSERT_TRUE(storage->getExtra(entry, 1));
    uint8_t* data = nullptr;
    storage->loadByteArray(entry, length, data);
    std::vector<uint8_t> bytes(data, data + length);
    change(bytes);
    storage->storeByteArray(entry, uint32_t(bytes.size()), bytes.data());
    storage->flush();
  };
  auto putU32 = [](std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
  };
  rewrite([&](std::vector<uint8_t>& b) {
    putU32(b, 4532, 0x7FFFFFF0);
    putU32(b, 4536, 0x7FFFFFFF);
    putU32(b, 7028, 0xFFFFFF00);
  });
  Gis_ObjPtr<ITF_Layer> layer = Load("meta");
  ASSERT_TRUE(layer);
  Gis_KelLayer* kel = Kel(layer.get());
  EXPECT_EQ(kel->GetLayerInfoText().substr(0, 9), L"info text");
  EXPECT_LE(kel->GetLayerInfoText().size(), 2488u);
  EXPECT_EQ(kel->GetLayerNoteText(), L"");
  Gis_ObjPtr<ITF_Symbol> symbol;
  EXPECT_EQ(kel->GetLayerSymbol(&symbol), 1);  // the default one
  layer = nullptr;

  rewrite([&](std::vector<uint8_t>& b) { b.resize(4400); });
  EXPECT_TRUE(Load("meta"));  // the rest reads as zero
  rewrite([&](std::vector<uint8_t>& b) { b.resize(100); });
  EXPECT_FALSE(Load("meta"));  // no format byte
  rewrite([&](std::vector<uint8_t>& b) {
    b.assign(7541, 0);
    std::memcpy(b.data(), "KelLayer", 8);
    b[370] = 1;
    b[371] = 'A';
  });
  EXPECT_FALSE(Load("meta"));
}

}  // namespace
