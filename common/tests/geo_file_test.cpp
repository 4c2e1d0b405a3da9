// Geo_File: whole-text reading and writing against files made by iconv,
// and the rolling log, on real files in a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "geo_file.h"
#include "geo_path.h"
#include "peer_program.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Texts of the system, in GBK and in the basic plane.
const wchar_t kChinese[] = L"采集失败，GPS未定位！\n与服务器的连接断开!";

// Each test runs on a fixture of its own, so each has a fresh folder. The helpers put and get use
// binary standard streams, which keeps Geo_File out of both the prepared input and the check of
// its output. m_folder must stay declared before m_dir, since m_dir is initialised from its path.
class GeoFileTest : public ::testing::Test {
 protected:
  fs::path at(const std::string& name) const { return m_dir / name; }
  static Geo_string wide(const fs::path& p) { return Geo_PathFromNative(p.string()); }

  static void put(const fs::path& p, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, so the bytes are on file
    // before the caller opens it.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  static std::string get(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened also yields an empty string, so comparing with "" does not
    // prove that the file exists.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Converts a UTF-8 file with the iconv tool.
  static void iconv(const std::string& to, const fs::path& from, const fs::path& into) {
    // iconv writes the converted text to its standard output, which the run captures. The fatal
    // assertion leaves only this helper, and then the target file is not written.
    const ombrix_test::ProgramRun run =
        ombrix_test::RunProgram({"/usr/bin/iconv", "-f", "UTF-8", "-t", to, from.string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    put(into, run.output);
  }

  const ombrix_test::TempFolder m_folder;
  const fs::path m_dir{m_folder.path()};
};

TEST_F(GeoFileTest, ReadsFilesMadeByIconv) {
  // U+20000 lies outside the basic plane, so UTF-16 holds it as the surrogate pair D840 DC00,
  // which readAll must join into one character. GBK has no code for it, hence the second source
  // file without it.
  put(at("utf8.txt"), Geo_PathToNative(kChinese) + "\xF0\xA0\x80\x80");  // + U+20000
  iconv("UTF-16", at("utf8.txt"), at("utf16.txt"));
  put(at("utf8-gbk.txt"), Geo_PathToNative(kChinese));
  iconv("GBK", at("utf8-gbk.txt"), at("gbk.txt"));
  // The target name "UTF-16" leaves the byte order to iconv. This makes sure the file starts with
  // the little-endian mark before the reader is judged on it.
  ASSERT_EQ(get(at("utf16.txt")).substr(0, 2), "\xFF\xFE");

  struct Case {
    const char* file;
    std::wstring expected;
  };
  const Case cases[] = {
      {"utf16.txt", std::wstring(kChinese) + L"\U00020000"},
      {"gbk.txt", kChinese},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Geo_File file(wide(at(c.file)), L"rb");
    Geo_string text;
    ASSERT_TRUE(file.readAll(text));
    EXPECT_EQ(text, c.expected);
  }
}

TEST_F(GeoFileTest, ReadAllEdgeCases) {
  struct Case {
    std::string bytes;
    std::wstring expected;
    bool result;
  };
  // In the first row FF FE is the mark, 41 00 is 'A' and 2D 4E is U+4E2D; the explicit length 6
  // keeps the zero byte in the string. A file holding only the mark is read successfully as empty
  // text, while a file of no bytes gives false.
  const Case cases[] = {
      {std::string("\xFF\xFE"
                   "A\0\x2D\x4E",
                   6),
       L"A中", true},
      {"x", L"x", true},
      {"\xD6\xD0", L"中", true},
      {"\xFF\xFE", L"", true},
      {std::string("ab\0cd", 5), L"ab", true},  // code-page text ends at a zero byte
      {"", L"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    put(at("in.txt"), c.bytes);
    Geo_File file(wide(at("in.txt")), L"r");
    // Starting from other text shows that readAll replaces it, even in the row where it returns
    // false.
    Geo_string text = L"previous";
    EXPECT_EQ(file.readAll(text), c.result);
    EXPECT_EQ(text, c.expected);
  }
}

// A folder, which the C library would open as a stream with a size no
// buffer can hold, is no file: it does not open, and reads as nothing.
TEST_F(GeoFileTest, FolderReadsAsNothing) {
  fs::create_directory(at("dir.csv"));
  Geo_File file(wide(at("dir.csv")), L"rb");
  EXPECT_FALSE(file.isOpen());
  Geo_string text;
  EXPECT_FALSE(file.readAll(text));
  EXPECT_EQ(text, L"");
}

TEST_F(GeoFileTest, WritesUtf16LeOrCodePage) {
  struct Case {
    std::wstring text;
    bool asMultiByte;
    std::string bytes;
  };
  // No byte order mark is written: two characters make exactly four bytes. U+1F600 less 0x10000 is
  // 0xF600, which splits into D83D and DE00 and is stored low byte first. Code-page text keeps its
  // CR LF as given.
  const Case cases[] = {
      {L"A中", false, std::string("A\0\x2D\x4E", 4)},
      {L"\U0001F600", false, std::string("\x3D\xD8\x00\xDE", 4)},
      {L"GPS中文\r\n", true, "GPS\xD6\xD0\xCE\xC4\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    {
      // All rows share out.txt, so the mode has to empty it each time. The inner scope ends the
      // object before the bytes are read back.
      Geo_File file(wide(at("out.txt")), L"w+b");
      ASSERT_TRUE(file.write(c.text, c.asMultiByte));
    }
    EXPECT_EQ(get(at("out.txt")), c.bytes);
  }
}

TEST_F(GeoFileTest, FailuresAreFalse) {
  Geo_File closed;
  Geo_string text;
  EXPECT_FALSE(closed.write(L"x", true));
  EXPECT_FALSE(closed.readAll(text));

  Geo_File file(wide(at("a.txt")), L"a+t");
  ASSERT_TRUE(file.isOpen());
  // An empty text counts as a failed write in both encodings and adds nothing to the file.
  EXPECT_FALSE(file.write(L"", false));
  EXPECT_FALSE(file.write(L"", true));
  EXPECT_EQ(get(at("a.txt")), "");
  // One file per object.
  EXPECT_FALSE(file.open(wide(at("b.txt")), L"w"));
  // The refused second open must fail before it creates anything.
  EXPECT_FALSE(fs::exists(at("b.txt")));

  Geo_File missing(wide(at("none/a.txt")), L"r");
  EXPECT_FALSE(missing.isOpen());
  Geo_File badMode;
  EXPECT_FALSE(badMode.open(wide(at("c.txt")), L"z"));
}

// The log and the numbered files around it before and after a roll-over.
class RollOverTest : public GeoFileTest {
 protected:
  void makeLog(std::uint64_t size) { put(log(), std::string(size, 'L')); }
  fs::path log() const { return at("gps.log"); }
  // The number has four digits and goes before the extension: 4 gives gps_0004.log.
  fs::path numbered(int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "gps_%04d.log", n);
    return at(name);
  }
};

// Numbers 1 to 3 are taken, so the full log must become gps_0004.log and the older files keep
// their content. The same object then writes to a new, empty gps.log, which is why "fresh" is all
// that it holds.
TEST_F(RollOverTest, FullLogMovesToFirstFreeNumber) {
  makeLog(Geo_File::kRollOverSize);
  for (int n = 1; n <= 3; ++n) {
    put(numbered(n), "old " + std::to_string(n));
  }
  Geo_File file(wide(log()), L"a+t");
  file.rollOver();

  EXPECT_EQ(fs::file_size(numbered(4)), Geo_File::kRollOverSize);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(get(numbered(n)), "old " + std::to_string(n));
  }
  ASSERT_TRUE(file.write(L"fresh", true));
  EXPECT_EQ(get(log()), "fresh");
}

// One byte below the limit is not yet full. The write that follows brings the log exactly to the
// limit, and write does not roll over by itself.
TEST_F(RollOverTest, LogBelowLimitStays) {
  makeLog(Geo_File::kRollOverSize - 1);
  Geo_File file(wide(log()), L"a+t");
  file.rollOver();
  EXPECT_FALSE(fs::exists(numbered(1)));
  ASSERT_TRUE(file.write(L"+", true));
  EXPECT_EQ(fs::file_size(log()), Geo_File::kRollOverSize);
}

TEST_F(RollOverTest, AllNamesTakenReplacesNothing) {
  makeLog(Geo_File::kRollOverSize);
  for (int n = 1; n <= Geo_File::kLastRollOverNumber; ++n) {
    put(numbered(n), std::to_string(n));
  }
  Geo_File file(wide(log()), L"a+t");
  file.rollOver();

  for (int n = 1; n <= Geo_File::kLastRollOverNumber; ++n) {
    ASSERT_EQ(get(numbered(n)), std::to_string(n)) << n;
  }
  EXPECT_EQ(get(log()), std::string(Geo_File::kRollOverSize, 'L'));
  // The log stays open and grows on.
  ASSERT_TRUE(file.write(L"+", true));
  EXPECT_EQ(fs::file_size(log()), Geo_File::kRollOverSize + 1);
}

// Only the last path component is searched for an extension. "trace" has none, so the number goes
// at its end and the dot of "logs.d" plays no part.
TEST_F(RollOverTest, DotInFolderIsNoExtension) {
  fs::create_directory(at("logs.d"));
  put(at("logs.d/trace"), std::string(Geo_File::kRollOverSize, 'L'));
  Geo_File file(wide(at("logs.d/trace")), L"a+t");
  file.rollOver();
  EXPECT_EQ(fs::file_size(at("logs.d/trace_0001")), Geo_File::kRollOverSize);
  EXPECT_EQ(fs::file_size(at("logs.d/trace")), 0u);
}

// The size check and the move have to act as one step. Otherwise a second thread that had already
// seen the full log could move the new, empty one to gps_0002.log.
TEST_F(RollOverTest, ConcurrentCallsMoveOnce) {
  makeLog(Geo_File::kRollOverSize);
  Geo_File file(wide(log()), L"a+t");
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&file] { file.rollOver(); });
  }
  for (std::thread& t : threads) {
    t.join();
  }
  EXPECT_EQ(fs::file_size(numbered(1)), Geo_File::kRollOverSize);
  EXPECT_FALSE(fs::exists(numbered(2)));
  EXPECT_EQ(fs::file_size(log()), 0u);
}

// The object was never given a path, so the full log lying in the folder must stay where it is.
TEST_F(RollOverTest, UnopenedObjectDoesNothing) {
  makeLog(Geo_File::kRollOverSize);
  Geo_File file;
  file.rollOver();
  EXPECT_FALSE(file.isOpen());
  EXPECT_FALSE(fs::exists(numbered(1)));
}

}  // namespace
