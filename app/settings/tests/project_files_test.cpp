// The names of a project's files and of the data root's folders.
#include <gtest/gtest.h>

#include "settings/project_files.h"

namespace {

struct FileCase {
  ProjectFile file;
  const wchar_t* name;  // of project "工程1"
};

TEST(ProjectFiles, EachFileIsNamedAfterItsProjectInsideTheProjectFolder) {
  const FileCase cases[] = {
      {ProjectFile::kSettings, L"工程1.xml"},     {ProjectFile::kTrack, L"工程1.csv"},
      {ProjectFile::kBackup, L"工程1.bak"},       {ProjectFile::kLedgers, L"工程1-Ledger.db"},
      {ProjectFile::kDefects, L"工程1-Fault.db"},
  };
  ASSERT_EQ(std::size(cases), std::size(kProjectFiles)) << "a file without a case";
  for (const FileCase& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.file));
    EXPECT_EQ(ProjectFileName(c.file, L"工程1"), c.name);
    EXPECT_EQ(ProjectFilePath(c.file, L"/data/Project", L"工程1"),
              Geo_string(L"/data/Project/工程1/") + c.name);
    // A projects folder given with its closing separator joins alike.
    EXPECT_EQ(ProjectFilePath(c.file, L"/data/Project/", L"工程1"),
              Geo_string(L"/data/Project/工程1/") + c.name);
  }
}

TEST(ProjectFiles, DataRootAndItsTileCache) {
  EXPECT_EQ(DataRootIn(L"/media/card"), L"/media/card/VMapData");
  EXPECT_EQ(WebTileCacheFolder(L"/media/card/VMapData"), L"/media/card/VMapData/GMap/");
}

}  // namespace
