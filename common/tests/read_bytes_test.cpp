// Reading a descriptor up to a limit: a limit stops the reading and what
// is left comes whole with the next, to the pipe's end; a folder's
// descriptor fails to read.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "geo_read_bytes.h"
#include "temp_folder.h"

TEST(ReadUpTo, ReadsToTheEndOrTheLimitAndSaysWhenReadingFails) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const std::string written(100000, 'x');
  ASSERT_EQ(::write(pipeEnds[1], written.data(), 60000), 60000);
  std::string read = "kept";
  EXPECT_TRUE(Geo_ReadUpTo(pipeEnds[0], 4 + 1000, read));
  EXPECT_EQ(read, "kept" + written.substr(0, 1000));
  ::close(pipeEnds[1]);
  read.clear();
  EXPECT_TRUE(Geo_ReadUpTo(pipeEnds[0], read.max_size(), read));
  EXPECT_EQ(read.size(), 59000u);
  ::close(pipeEnds[0]);

  const ombrix_test::TempFolder temp;
  const int folder = ::open(temp.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  read.clear();
  EXPECT_FALSE(Geo_ReadUpTo(folder, 10, read));
  EXPECT_TRUE(read.empty());
  ::close(folder);
}
