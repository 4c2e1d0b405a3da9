// The exact bytes of a layer's storage files after a fixed run of edits:
// additions, moves, value updates and deletions (splits, reinsertions and
// pages handed out again), some before a flush and some after it, some
// with auto-store on. Work on the storage's speed must leave every byte
// as it was, so the files are pinned by their SHA-256 digests, taken with
// the metadata entry's write time zeroed: the one part that follows the
// clock.

#include "kel_layer_fixture.h"

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "layers/kel_metadata.h"
#include "layers/sqlite_database.h"
#include "peer_program.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

std::string Run(const std::vector<std::string>& argv, const std::string& input = {}) {
  const ombrix_test::ProgramRun run = ombrix_test::RunProgram(argv, input);
  EXPECT_EQ(run.status, 0) << run.errors;
  return run.output;
}

std::string Digest(const std::string& bytes) { return Run({"sha256sum"}, bytes).substr(0, 64); }

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The data file with the 8 bytes of the metadata entry's write time
// zeroed, found through the independent reader's page lists.
std::string DataWithoutTime(const std::string& base) {
  constexpr size_t kTimeAt = 4520;
  std::istringstream listing(Run({"/usr/bin/python3", GDX_READER, base}));
  size_t pageSize = 0, entry = 0, position = 0;
  for (std::string line; std::getline(listing, line);) {
    std::istringstream words(line);
    std::string kind;
    size_t first = 0, second = 0;
    words >> kind >> first >> second;
    if (kind == "page_size") pageSize = first;
    if (kind == "extra" && first == kMetadataKey) entry = second;
  }
  listing.clear();
  listing.seekg(0);
  for (std::string line; std::getline(listing, line);) {
    std::istringstream words(line);
    std::string kind, pagesWord;
    size_t id = 0, length = 0, page = 0;
    words >> kind >> id >> length >> pagesWord;
    if (kind != "entry" || id != entry) continue;
    for (size_t i = 0; i <= kTimeAt / pageSize; ++i) words >> page;
    position = page * pageSize + kTimeAt % pageSize;
  }
  std::string bytes = FileBytes(base + ".gdt");
  EXPECT_GT(position, 0u);
  EXPECT_LE(position + 8, bytes.size());
  if (position > 0 && position + 8 <= bytes.size()) bytes.replace(position, 8, 8, '\0');
  return bytes;
}

Gis_ObjPtr<ITF_Geometry> ShapeFor(std::mt19937& random) {
  const double x = random() % 1000 * 1.25, y = random() % 1000 * 0.75;
  return random() % 5 == 0 ? SquareAt(x, y, 1 + random() % 20) : PointAt(x, y);
}

std::string ValuesFor(uint32_t i) {
  return std::to_string(i) + "\n" + std::to_string(i * 0.25) + "\nname " + std::to_string(i) + "\n";
}

void Edit(Gis_KelLayer& layer, std::mt19937& random, int adds) {
  for (int i = 0; i < adds; ++i)
    ASSERT_NE(layer.AddFeature(ShapeFor(random), ValuesFor(i), ""), 0u);
  for (int i = 0; i < adds / 4; ++i) {
    const uint32_t id = 1 + random() % layer.GetMaxId();
    if (i % 5 == 0)
      layer.UpdateFeature(id, PointAt(0, 0), ValuesFor(id + 1), "", false);
    else
      layer.UpdateFeature(id, ShapeFor(random), ValuesFor(id), "", true);
  }
  for (int i = 0; i < adds / 3; ++i) layer.DeleteFeature(1 + random() % layer.GetMaxId());
}

TEST_F(KelLayerTest, StorageFilesAfterAFixedRunOfEditsKeepTheirBytes) {
  {
    Gis_ObjPtr<ITF_Layer> layer = Create("pinned", 1);
    ASSERT_TRUE(layer);
    Gis_KelLayer* kel = Kel(layer.get());
    std::mt19937 random(7);
    kel->SetAutoStore(0);
    kel->GetDatabase()->Execute("begin");
    Edit(*kel, random, 1200);
    ASSERT_EQ(kel->Flush(), 1);
    Edit(*kel, random, 600);
    kel->GetDatabase()->Execute("commit");
    kel->SetAutoStore(1);
    Edit(*kel, random, 12);
  }
  EXPECT_EQ(Digest(FileBytes(Base("pinned") + ".gdx")),
            "4f64798f78cd870f8e69ba8baf83535543f2621de8589778cb9c1ca3e5510ffc");
  EXPECT_EQ(Digest(DataWithoutTime(Base("pinned"))),
            "c3b1d5783267a92dd71cc0b709412850338a7c43bb9620db3104308131f898a0");
}

}  // namespace
