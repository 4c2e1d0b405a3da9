// The file-mapping stream on real files in a temporary folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "answer_in_child.h"
#include "carto_stream_exports.h"
#include "core_test_util.h"
#include "data/gis_file_map_stream.h"
#include "temp_folder.h"

using namespace korvath_map;
using namespace korvath_map::test;
namespace fs = std::filesystem;

namespace {

// Runs the mapped stream on real files and looks at each from two sides: through the stream's own
// answers, and through the file's size and header bytes read separately. The folder is declared
// before the path taken from it, because members are built in that order. Opening never throws
// here; a failed open gives a closed stream, which the tests recognise by its file handle. Several
// tests close a stream in an inner scope before they measure or reopen its file.
class FileMapStream : public ::testing::Test {
 protected:
  std::wstring Path(const char* name) const { return (m_dir / name).wstring(); }
  std::string Narrow(const char* name) const { return (m_dir / name).string(); }

  Gis_ObjPtr<Gis_FileMapStream> Open(const char* name, bool readOnly) {
    Gis_ObjPtr<Gis_FileMapStream> s(new Gis_FileMapStream(Path(name).c_str(), readOnly));
    return s;
  }

  // Reads the data length from the last four of the 216 header bytes, little-endian, straight from
  // the file. It shows what another reader would see, also while the stream is still open.
  uint32_t HeaderLength(const char* name) const {
    std::ifstream in(m_dir / name, std::ios::binary);
    unsigned char b[4] = {};
    in.seekg(212);
    in.read(reinterpret_cast<char*>(b), 4);
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
  }

  const ombrix_test::TempFolder m_folder;
  const fs::path m_dir{m_folder.path()};
};

}  // namespace

// A pipe or a folder where a layer's file should be opens no stream to
// read, and nothing waits on the pipe.
TEST_F(FileMapStream, APipeOrAFolderOpensNoStreamToRead) {
  ASSERT_EQ(mkfifo(Narrow("pipe.fms").c_str(), 0600), 0);
  fs::create_directory(m_dir / "folder.fms");
  for (const char* name : {"pipe.fms", "folder.fms"}) {
    // Opening a pipe to read normally waits for a writer. In a child process such a wait cannot
    // hold up the whole run, and a missing answer compares unequal to -1.
    const std::optional<int> handle =
        ombrix_test::AnswerInChild([&] { return Open(name, true)->GetFileHandle(); });
    EXPECT_EQ(handle, -1) << name;
  }
}

TEST_F(FileMapStream, NewFileIsTheBareHeader) {
  {
    auto s = Open("new.fms", false);
    ASSERT_GE(s->GetFileHandle(), 0);
    EXPECT_EQ(s->GetSize(), 0u);
    EXPECT_STREQ(s->GetPath(), Path("new.fms").c_str());
  }
  // Creating the file adds no growth step; room for data comes with the first write.
  EXPECT_EQ(fs::file_size(m_dir / "new.fms"), 216u);
  std::ifstream in(m_dir / "new.fms", std::ios::binary);
  std::string head(216, '\0');
  in.read(head.data(), 216);
  EXPECT_EQ(head.substr(0, 19), "Brelk FileMapStream");
  // Three little-endian words, 1, 1 and 4, at byte 80.
  EXPECT_EQ(head.substr(80, 12), std::string("\1\0\0\0\1\0\0\0\4\0\0\0", 12));
  auto ro = Open("new.fms", true);
  ASSERT_GE(ro->GetFileHandle(), 0);
  EXPECT_EQ(ro->GetSize(), 0u);
  EXPECT_EQ(ro->IsReadOnly(), 1);
}

TEST_F(FileMapStream, GrowsInSteps) {
  struct Case {
    uint32_t bytes;
    // One byte takes 16384 / 16384 rounded down for a single byte, 0, plus 1 step; 16384 bytes
    // take 1 + 1 steps although one would just hold them.
    uint64_t fileSize;
  } cases[] = {{1, 216 + 16384}, {16384, 216 + 2 * 16384}, {20000, 216 + 2 * 16384}};
  for (const auto& c : cases) {
    fs::remove(m_dir / "grow.fms");
    {
      auto s = Open("grow.fms", false);
      std::string data(c.bytes, 'x');
      EXPECT_EQ(s->WriteRaw(data.data(), c.bytes), c.bytes);
      EXPECT_EQ(s->GetSize(), c.bytes);
    }
    EXPECT_EQ(fs::file_size(m_dir / "grow.fms"), c.fileSize) << c.bytes;
    EXPECT_EQ(HeaderLength("grow.fms"), c.bytes);
  }
  // Small appends fill the room before the file grows again.
  auto s = Open("grow.fms", false);
  // A newly opened stream stands at 0, so appending needs this seek. The last case left 20000
  // bytes in 32768 of room, and 12768 free bytes take the 100 without growth.
  s->Seek(0, kSeekEnd);
  std::string more(100, 'y');
  s->WriteRaw(more.data(), 100);
  EXPECT_EQ(fs::file_size(m_dir / "grow.fms"), 216u + 2 * 16384);
  s->Seek(19990, kSeekBegin);
  char back[20];
  EXPECT_EQ(s->ReadRaw(back, 20), 20u);
  EXPECT_EQ(std::string(back, 20), std::string(10, 'x') + std::string(10, 'y'));
}

TEST_F(FileMapStream, RefusesWhatIsNotItsFile) {
  std::ofstream(m_dir / "short.fms", std::ios::binary) << std::string(100, 'B');
  // The smallest valid file: the name, the three words and a data length of 0. Each bad file below
  // differs from it in one byte, so a refusal can be traced to one check.
  std::string bad(216, '\0');
  bad.replace(0, 19, "Brelk FileMapStream");
  bad[80] = 1, bad[84] = 1, bad[88] = 4;
  std::string wrongMagic = bad;
  wrongMagic[0] = 'b';
  std::string wrongWord = bad;
  wrongWord[88] = 3;
  std::string longLength = bad;
  longLength[212] = 1;  // one data byte claimed, none in the file
  std::ofstream(m_dir / "magic.fms", std::ios::binary) << wrongMagic;
  std::ofstream(m_dir / "word.fms", std::ios::binary) << wrongWord;
  std::ofstream(m_dir / "length.fms", std::ios::binary) << longLength;
  std::ofstream(m_dir / "good.fms", std::ios::binary) << bad;
  std::ofstream(m_dir / "empty.fms", std::ios::binary);
  struct Case {
    const char* name;
    int readOnly;
    int result;
  } cases[] = {{"missing.fms", 1, 0}, {"short.fms", 0, 0}, {"magic.fms", 0, 0}, {"word.fms", 1, 0},
               {"length.fms", 0, 0},  {"empty.fms", 1, 0}, {"good.fms", 1, 1}};
  for (const auto& c : cases) {
    ITF_StreamX* sentinel = reinterpret_cast<ITF_StreamX*>(0x1);
    ITF_StreamX* out = sentinel;
    EXPECT_EQ(create_fileMappingStream(Path(c.name).c_str(), c.readOnly, &out), c.result) << c.name;
    if (c.result)
      out->Release();
    else
      EXPECT_EQ(out, sentinel) << c.name;
  }
  EXPECT_FALSE(fs::exists(m_dir / "missing.fms"));
  // Even a read-write open must not turn a foreign file into a new stream; only a file that did
  // not exist gets a header written.
  EXPECT_EQ(fs::file_size(m_dir / "short.fms"), 100u);
  EXPECT_EQ(create_fileMappingStream(nullptr, 0, nullptr), 0);
  // 3000 characters are one more than kMaxPath allows.
  EXPECT_EQ(create_fileMappingStream(std::wstring(3000, L'a').c_str(), 0, nullptr), 0);
}

TEST_F(FileMapStream, SetSizeMovesThePositionBack) {
  auto s = Open("size.fms", false);
  s->WriteRaw("0123456789", 10);
  // Setting the size the stream already has answers 0, the same as a refusal, so 0 does not prove
  // an error.
  EXPECT_EQ(s->SetSize(10), 0);
  s->Seek(8, kSeekBegin);
  EXPECT_EQ(s->SetSize(5), 1);
  // The position was 8, past the new end, and is pulled back to it.
  EXPECT_EQ(s->GetPosition(), 5u);
  EXPECT_EQ(HeaderLength("size.fms"), 5u);
  EXPECT_EQ(s->SetSize(40000), 1);
  // Room for k more bytes adds (k / 16384 + 1) steps to the file size.
  EXPECT_EQ(fs::file_size(m_dir / "size.fms"), 216u + 16384 + 3 * 16384);
  // From the end, the offset counts backwards: 40000 - 2 = 39998. A target past the end, as in the
  // next line, answers 0.
  EXPECT_EQ(s->Seek(2, kSeekEnd), 39998u);
  EXPECT_EQ(s->Seek(40001, kSeekBegin), 0u);
}

TEST_F(FileMapStream, ReadOnlyRefusesChanges) {
  { Open("ro.fms", false)->WriteRaw("abc", 3); }
  auto s = Open("ro.fms", true);
  EXPECT_EQ(s->IsReadOnly(), 1);
  EXPECT_EQ(s->WriteRaw("x", 1), 0u);
  EXPECT_EQ(s->SetSize(1), 0);
  EXPECT_EQ(s->LoadFromFile(Narrow("any").c_str()), 0);
  char got[3];
  EXPECT_EQ(s->ReadRaw(got, 3), 3u);
  EXPECT_EQ(std::string(got, 3), "abc");
  // These two answers do not depend on read-only mode: a mapped stream never gives out its memory
  // or takes over a buffer.
  EXPECT_EQ(s->GetBuffer(), nullptr);
  EXPECT_EQ(s->Attach(got, 3), 0);
}

TEST_F(FileMapStream, PlainFileFormRoundTrip) {
  auto s = Open("a.fms", false);
  s->WriteRaw("hello", 5);
  ASSERT_EQ(s->SaveToFile(Narrow("plain.bin").c_str()), 1);
  // The plain form is a four-byte length and the five data bytes, without the 216-byte header.
  EXPECT_EQ(fs::file_size(m_dir / "plain.bin"), 9u);
  auto t = Open("b.fms", false);
  t->WriteRaw("old data", 8);
  ASSERT_EQ(t->LoadFromFile(Narrow("plain.bin").c_str()), 1);
  EXPECT_EQ(t->GetSize(), 5u);
  EXPECT_EQ(t->GetPosition(), 0u);
  EXPECT_EQ(HeaderLength("b.fms"), 5u);
  // A size field that claims more than the file holds: length 0, result 0.
  std::ofstream(m_dir / "lying.bin", std::ios::binary) << std::string(
      "\xff\xff\x00\x00"
      "abc",
      7);
  EXPECT_EQ(t->LoadFromFile(Narrow("lying.bin").c_str()), 0);
  // The failed load has already dropped the old five bytes, so callers cannot count on the former
  // content. The claimed 65535 bytes did not make the file grow either.
  EXPECT_EQ(t->GetSize(), 0u);
  EXPECT_EQ(fs::file_size(m_dir / "b.fms"), 216u + 16384);
  EXPECT_EQ(t->LoadFromFile(Narrow("missing.bin").c_str()), 0);
}

TEST_F(FileMapStream, StateRecordReopensAtThePosition) {
  auto s = Open("state.fms", false);
  s->WriteRaw("abcdef", 6);
  s->Seek(4, kSeekBegin);
  auto state = NewStream();
  uint32_t written = s->SaveState(state);
  // The record holds a four-byte length, the path as narrow text with its terminator, and a
  // four-byte position. The data itself is not in it, so the file must still exist when the state
  // is loaded.
  EXPECT_EQ(written, 4 + Narrow("state.fms").size() + 1 + 4);
  state->Seek(0, kSeekBegin);
  // A null path makes a closed stream, which is a valid start for LoadState: that opens the
  // recorded file and seeks in it.
  Gis_ObjPtr<Gis_FileMapStream> other(new Gis_FileMapStream(nullptr, false));
  EXPECT_LT(other->GetFileHandle(), 0);
  EXPECT_EQ(other->LoadState(state), written);
  EXPECT_STREQ(other->GetPath(), s->GetPath());
  EXPECT_EQ(other->GetPosition(), 4u);
  char c;
  other->ReadRaw(&c, 1);
  EXPECT_EQ(c, 'e');
  EXPECT_EQ(other->Self(), other.get());
}

TEST_F(FileMapStream, ReopenAnswersWhetherTheFileOpenedAgain) {
  auto s = Open("reopen.fms", false);
  s->WriteRaw("abc", 3);
  EXPECT_EQ(s->Reopen(), 1);
  // Reopening starts again at 0 and takes the length from the header, so a caller who needs the
  // old position must keep it.
  EXPECT_EQ(s->GetPosition(), 0u);
  EXPECT_EQ(s->GetSize(), 3u);
  // Damage the file under the stream: the next open fails, and says so.
  {
    std::fstream f(m_dir / "reopen.fms", std::ios::in | std::ios::out | std::ios::binary);
    // Overwrites the first byte of the name in the header, which the next open checks.
    f.put('X');
  }
  EXPECT_EQ(s->Reopen(), 0);
  // The old file is closed before the new open is tried, so a failure leaves a closed stream and
  // not the former one.
  EXPECT_LT(s->GetFileHandle(), 0);
  EXPECT_EQ(s->GetSize(), 0u);
  EXPECT_EQ(s->WriteRaw("x", 1), 0u);
  EXPECT_EQ(s->Reopen(), 0);
}

TEST_F(FileMapStream, ModifiedOnlyByOtherWriters) {
  auto s = Open("shared.fms", false);
  s->WriteRaw("abc", 3);
  EXPECT_EQ(s->IsModified(), 0);
  // The access time is left alone and the write time is set to 1234567 seconds after the epoch,
  // far before the remembered one. The check must therefore look for a different time, not a newer
  // one.
  timespec later[2] = {{0, UTIME_OMIT}, {1234567, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, Narrow("shared.fms").c_str(), later, 0), 0);
  EXPECT_EQ(s->IsModified(), 1);
  // Accepts the present write time as the new reference, which is what clears the modified answer.
  EXPECT_EQ(s->RememberFileTime(), 1);
  EXPECT_EQ(s->IsModified(), 0);
}

TEST_F(FileMapStream, CloneOpensTheSameFile) {
  auto s = Open("clone.fms", false);
  s->WriteRaw("xyz", 3);
  ITF_Obj* raw = nullptr;
  ASSERT_EQ(s->Clone(&raw), 1);
  Gis_ObjPtr<ITF_Obj> held;
  held.Adopt(raw);
  Gis_ObjPtr<ITF_StreamX> copy;
  ASSERT_TRUE(copy.QueryFrom(held.get(), L"Gis_FileMapStream"));
  EXPECT_EQ(copy->GetSize(), 3u);
  // The clone opens the file for itself, so it starts at 0, not at 3 where the first stream
  // stands. It sees the three bytes while that stream is still open.
  EXPECT_EQ(copy->GetPosition(), 0u);
  auto sink = NewStream();
  // CopyTo stops at the end of the data and returns what it copied, 3 of the 10 asked for.
  EXPECT_EQ(copy->CopyTo(sink, 10), 3u);
  EXPECT_EQ(Hex(sink.get()), "78797a");
}
