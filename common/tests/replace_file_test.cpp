// Flushing to the disk before a rename: a file and a folder (whose entries'
// names the rename must find there) are flushed, a name that holds
// nothing answers false.

#include <gtest/gtest.h>

#include <fstream>

#include "geo_replace_file.h"
#include "temp_folder.h"

TEST(SyncToDisk, FlushesAFileAndAFolderAndSaysWhenThereIsNothing) {
  const ombrix_test::TempFolder temp;
  std::ofstream(temp.join("P1.bak.part")) << "rows";
  EXPECT_TRUE(Geo_SyncToDisk(temp.join("P1.bak.part")));
  EXPECT_TRUE(Geo_SyncToDisk(temp.path()));
  EXPECT_FALSE(Geo_SyncToDisk(temp.join("missing")));
}
