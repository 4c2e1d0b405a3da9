// The memory stream: positions, growth, adopted buffers and its file form.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "answer_in_child.h"
#include "core_test_util.h"
#include "temp_folder.h"

using namespace korvath_map;
using korvath_map::test::Hex;
using korvath_map::test::NewStream;
using korvath_map::test::StreamOf;

namespace {

class TempDir : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return m_folder.join(name); }

  const ombrix_test::TempFolder m_folder;
  // Initialised from m_folder, so it has to stay declared after it: members are initialised in the
  // order of their declaration.
  const std::filesystem::path m_dir{m_folder.path()};
};

TEST(MemoryStream, FreshStreamIsEmpty) {
  auto s = NewStream();
  EXPECT_EQ(s->GetSize(), 0u);
  EXPECT_EQ(s->GetBuffer(), nullptr);
  // With no data the position is at the start and at the end at once, so both tests answer 1.
  EXPECT_EQ(s->IsEOF(), 1);
  EXPECT_EQ(s->IsBOF(), 1);
  EXPECT_EQ(s->IsReadOnly(), 0);
  char buf[4];
  EXPECT_EQ(s->ReadRaw(buf, 4), 0u);
}

TEST(MemoryStream, GrowsInStepsOfSixteenAndZeroesTheTail) {
  // The plain pointer gives access to Capacity on the concrete class, while hold owns the object
  // and ends it with the test.
  Gis_MemoryStream* s = new Gis_MemoryStream();
  Gis_ObjPtr<ITF_StreamX> hold(s);
  const unsigned char one = 0xAB;
  const unsigned char sixteen[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(s->WriteRaw(&one, 1), 1u);
  EXPECT_EQ(s->Capacity(), 16u);
  EXPECT_EQ(s->GetSize(), 1u);
  EXPECT_EQ(s->WriteRaw(sixteen, 16), 16u);
  // 1 + 16 = 17 bytes do not fit in 16, so the capacity goes up to the next multiple, 32.
  EXPECT_EQ(s->Capacity(), 32u);
  EXPECT_EQ(s->GetSize(), 17u);
  // Fetched only after the last growth, because growing may move the block.
  auto* bytes = static_cast<unsigned char*>(s->GetBuffer());
  for (uint32_t i = 17; i < 32; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(s->WriteRaw(nullptr, 3), 0u);
  EXPECT_EQ(s->WriteRaw(&one, 0), 0u);
}

TEST(MemoryStream, Seek) {
  struct Case {
    uint32_t start, offset;
    int origin;
    uint32_t result, position;
  } cases[] = {
      {4, 0, kSeekEnd, 10, 10},     {4, 3, kSeekEnd, 7, 7},
      {4, 11, kSeekBegin, 0, 4},    {5, 0xFFFFFFFFu, kSeekCurrent, 4, 4},
      {5, 5, kSeekCurrent, 10, 10}, {5, 6, kSeekCurrent, 0, 5},
      {4, 11, kSeekEnd, 0, 4},      {4, 1, 3, 0, 4},
      {4, 10, kSeekBegin, 10, 10},
  };
  // The stream holds 10 bytes. From the end the offset counts backwards, so 3 leads to 7, and 11
  // would pass the start and is refused. From the current position the unsigned sum wraps, so 5 +
  // 0xFFFFFFFF is 4, one step back. Origin 3 is unknown and refused.
  auto s = StreamOf("00010203040506070809");
  for (const Case& c : cases) {
    s->Seek(c.start, kSeekBegin);
    EXPECT_EQ(s->Seek(c.offset, c.origin), c.result) << c.offset << " " << c.origin;
    // A refused Seek answers 0, which is also the answer for a move to the start, so the position
    // is checked as well: it must not have moved.
    EXPECT_EQ(s->GetPosition(), c.position) << c.offset << " " << c.origin;
  }
}

TEST(MemoryStream, SetSizeMovesThePositionBack) {
  auto s = StreamOf("00010203040506070809");
  s->Seek(7, kSeekBegin);
  EXPECT_EQ(s->SetSize(2), 1);
  EXPECT_EQ(s->GetSize(), 2u);
  // The position was 7, past the new end, and is pulled back to 2.
  EXPECT_EQ(s->GetPosition(), 2u);
  EXPECT_EQ(s->SetSize(0), 1);
  EXPECT_EQ(s->GetBuffer(), nullptr);
  EXPECT_EQ(s->GetPosition(), 0u);
}

TEST(MemoryStream, AttachAndDetach) {
  auto s = NewStream();
  // The block must come from malloc, since the test frees it with free after Detach.
  void* block = std::malloc(8);
  std::memset(block, 0x5A, 8);
  EXPECT_EQ(s->Attach(nullptr, 8), 0);
  EXPECT_EQ(s->Attach(block, 0), 0);
  ASSERT_EQ(s->Attach(block, 8), 1);
  EXPECT_EQ(s->GetSize(), 8u);
  EXPECT_EQ(s->Attach(block, 8), 0);  // holds data already
  // Only the exact address that was attached is given back; one byte further on is refused and the
  // stream keeps its data.
  EXPECT_EQ(s->Detach(reinterpret_cast<char*>(block) + 1), 0);
  EXPECT_EQ(s->Detach(block), 1);
  EXPECT_EQ(s->GetSize(), 0u);
  EXPECT_EQ(s->GetBuffer(), nullptr);
  std::free(block);  // ours again

  // An adopted block is freed with the stream when not detached.
  void* kept = std::malloc(4);
  // This works on the same stream because Detach left it empty. The test does not free the block
  // itself, so a memory checker would report it if the stream failed to.
  ASSERT_EQ(s->Attach(kept, 4), 1);
}

TEST(MemoryStream, CopyToCopiesWhatRemains) {
  auto source = StreamOf("0102030405");
  auto target = NewStream();
  source->Seek(3, kSeekBegin);
  // Five bytes with the position at 3 leave 2 to copy, however many are asked for.
  EXPECT_EQ(source->CopyTo(target, 100), 2u);
  EXPECT_EQ(Hex(target.get()), "0405");
  EXPECT_EQ(source->IsEOF(), 1);
  EXPECT_EQ(target->GetRefCount(), 1u);  // the callee's copy of the pointer is gone
  EXPECT_EQ(source->CopyTo(Gis_ObjPtr<ITF_StreamX>(), 1), 0u);
}

TEST(MemoryStream, CloneKeepsDataAndPosition) {
  auto s = StreamOf("00010203040506070809");
  s->Seek(3, kSeekBegin);
  ITF_Obj* raw = nullptr;
  ASSERT_EQ(s->Clone(&raw), 1);
  Gis_ObjPtr<ITF_StreamX> copy;
  copy.QueryFrom(raw, L"ITF_StreamX");
  raw->Release();
  unsigned char rest[16];
  // The copy starts at position 3 of 10 without a Seek, so 7 bytes are left, with the values 3 to
  // 9.
  ASSERT_EQ(copy->ReadRaw(rest, sizeof rest), 7u);
  EXPECT_EQ(rest[0], 3);
  EXPECT_EQ(rest[6], 9);
  EXPECT_NE(copy->GetBuffer(), s->GetBuffer());
}

TEST_F(TempDir, FileFormIsSizeThenData) {
  auto s = StreamOf("616263");
  ASSERT_EQ(s->SaveToFile(Path("abc.bin").c_str()), 1);
  std::ifstream in(Path("abc.bin"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // The literal is split because a hex escape takes in every hex digit that follows, and a, b and
  // c are such digits. The length 7 keeps the zero bytes in the string.
  EXPECT_EQ(bytes, std::string("\x03\x00\x00\x00"
                               "abc",
                               7));

  auto back = NewStream();
  ASSERT_EQ(back->LoadFromFile(Path("abc.bin").c_str()), 1);
  EXPECT_EQ(Hex(back.get()), "616263");
  EXPECT_EQ(back->GetPosition(), 0u);
}

TEST_F(TempDir, EmptyStreamRoundTrips) {
  auto s = NewStream();
  ASSERT_EQ(s->SaveToFile(Path("empty.bin").c_str()), 1);
  EXPECT_EQ(std::filesystem::file_size(Path("empty.bin")), 4u);
  // Starts with a byte of data, so the check shows that loading an empty file clears the stream.
  auto back = StreamOf("ff");
  EXPECT_EQ(back->LoadFromFile(Path("empty.bin").c_str()), 1);
  EXPECT_EQ(back->GetSize(), 0u);
}

// A pipe or a folder in the file's place loads nothing, and nothing waits
// on the pipe.
TEST_F(TempDir, APipeOrAFolderLoadsNothing) {
  ASSERT_EQ(mkfifo(Path("pipe.bin").c_str(), 0600), 0);
  std::filesystem::create_directory(Path("folder.bin"));
  for (const char* name : {"pipe.bin", "folder.bin"}) {
    // Opening a pipe for reading blocks while no one writes to it, so the load runs in a child
    // process and a hang cannot hold up the test run.
    const std::optional<int> loaded = ombrix_test::AnswerInChild([&] {
      auto s = StreamOf("01");
      // Packs both results into one number. It is 0 only if the load was refused and the stream is
      // empty; if the old byte were still there, it would be 1.
      return s->LoadFromFile(Path(name).c_str()) * 10 + int(s->GetSize());
    });
    EXPECT_EQ(loaded, 0) << name;
  }
}

TEST_F(TempDir, ShortOrMissingFileLeavesTheStreamEmpty) {
  struct Case {
    const char* name;
    std::string bytes;  // null: no file
  } cases[] = {
      {"short.bin", std::string("\x64\x00\x00\x00", 4) + "0123456789"},  // says 100, holds 10
      {"huge.bin", std::string("\xff\xff\xff\xff", 4) + "01"},           // says 4 GiB
      {"cut.bin", std::string("\x01\x00", 2)},                           // no whole size field
  };
  for (const Case& c : cases) {
    std::ofstream(Path(c.name), std::ios::binary) << c.bytes;
    // The stream starts with data, so a size of 0 afterwards shows that a failed load also drops
    // the old contents.
    auto s = StreamOf("010203");
    EXPECT_EQ(s->LoadFromFile(Path(c.name).c_str()), 0) << c.name;
    EXPECT_EQ(s->GetSize(), 0u) << c.name;
  }
  auto s = StreamOf("01");
  EXPECT_EQ(s->LoadFromFile(Path("missing.bin").c_str()), 0);
  EXPECT_EQ(s->SaveToFile(Path("no/such/dir.bin").c_str()), 0);
  EXPECT_EQ(s->LoadFromFile(nullptr), 0);
}

// A save the system cuts short (here a file size limit, as a full card would)
// answers 0 and leaves the old file whole, with no temporary file beside it.
TEST_F(TempDir, SaveCutShortKeepsTheOldFile) {
  auto old = StreamOf("616263");
  ASSERT_EQ(old->SaveToFile(Path("keep.bin").c_str()), 1);
  auto big = NewStream();
  // The data has to be larger than the limit AnswerWithFilesLimited sets, or the save would not be
  // cut short.
  big->SetSize(64 * 1024);
  EXPECT_EQ(test::AnswerWithFilesLimited([&] { return big->SaveToFile(Path("keep.bin").c_str()); }),
            0)
      << "the cut save answered 1";
  auto back = NewStream();
  ASSERT_EQ(back->LoadFromFile(Path("keep.bin").c_str()), 1);
  EXPECT_EQ(Hex(back.get()), "616263");
  // keep.bin must be the only entry in the folder; a temporary file left behind would make it 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1);
}

TEST_F(TempDir, AnsiPathReachesTheSystemAsUtf8) {
  auto s = StreamOf("01");
  // The name is given as GBK bytes, while the file must appear under the UTF-8 form of the same
  // two characters, so SaveToFile has to convert the path before it opens the file.
  std::string gbkName = Path("") + "\xB5\xD8\xCD\xBC.bin";  // "地图" in GBK
  ASSERT_EQ(s->SaveToFile(gbkName.c_str()), 1);
  EXPECT_TRUE(std::filesystem::exists(m_dir / u8"地图.bin"));
}

}  // namespace
