// Path pieces, file queries and the program folder, on real files in a
// temporary folder.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "geo_path.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder and turns names below it into the wide paths that the functions
// take. Names are passed as UTF-8, so Chinese ones go through the same conversion as the rest.
// m_dir is initialised from m_folder and must follow it.
class GeoPathFiles : public ::testing::Test {
 protected:
  // A file below the folder with the given content; its path as wide text.
  Geo_string make(const std::string& nativeName, const std::string& content) {
    // The stream is closed at the end of the statement, so size and times are settled when the
    // path is returned.
    std::ofstream(m_dir / nativeName, std::ios::binary) << content;
    return Geo_PathFromNative((m_dir / nativeName).string());
  }
  Geo_string path(const std::string& nativeName) {
    return Geo_PathFromNative((m_dir / nativeName).string());
  }

  const ombrix_test::TempFolder m_folder;
  const fs::path m_dir{m_folder.path()};
};

TEST(GeoPath, ExtensionPieces) {
  struct Case {
    const wchar_t* name;
    const wchar_t* withoutExtension;
    const wchar_t* extension;
  };
  // The cut is at the last dot of the last component: "a.b.c" gives "a.b" and "c". Without such a
  // dot both functions return the whole input, folder included, so "name" is also its own
  // extension. A trailing dot gives an empty extension.
  const Case cases[] = {
      {L"a.b.c", L"a.b", L"c"},
      {L"name", L"name", L"name"},
      {L"测区.db", L"测区", L"db"},
      {L".ssf", L"", L"ssf"},
      {L"trail.", L"trail", L""},
      {L"", L"", L""},
      // Only the last path component has an extension, after either separator.
      {L"/tmp/a.b/Project/P1/线", L"/tmp/a.b/Project/P1/线", L"/tmp/a.b/Project/P1/线"},
      {L"\\Storage Card\\v1.2\\底图", L"\\Storage Card\\v1.2\\底图", L"\\Storage Card\\v1.2\\底图"},
      {L"/tmp/a.b/P1/底图.rsd", L"/tmp/a.b/P1/底图", L"rsd"},
      {L"/tmp/a.b/.ssf", L"/tmp/a.b/", L"ssf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Geo_PathToNative(c.name));
    EXPECT_EQ(Geo_RemoveExtension(c.name), c.withoutExtension);
    EXPECT_EQ(Geo_GetExtension(c.name), c.extension);
  }
}

TEST(GeoPath, SplitPathAcceptsBothSeparators) {
  struct Case {
    const wchar_t* path;
    const wchar_t* folder;
    const wchar_t* name;
  };
  // The cut is at the last separator of either kind, and that separator belongs to neither piece:
  // "data/项目\\b.gdx" is cut at the backslash. A name directly below the root therefore has an
  // empty folder, not "/".
  const Case cases[] = {
      {L"\\Storage Card\\VMapData\\a.db", L"\\Storage Card\\VMapData", L"a.db"},
      {L"/opt/ombrix/config.xml", L"/opt/ombrix", L"config.xml"},
      {L"data/项目\\b.gdx", L"data/项目", L"b.gdx"},
      {L"folder/", L"folder", L""},
      {L"/Ombrix", L"", L"Ombrix"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Geo_PathToNative(c.path));
    Geo_string folder, name;
    ASSERT_TRUE(Geo_SplitPath(c.path, folder, name));
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(name, c.name);
  }
  // Without a separator the call returns false and leaves both outputs as they were.
  Geo_string folder = L"kept", name = L"kept too";
  EXPECT_FALSE(Geo_SplitPath(L"config.xml", folder, name));
  EXPECT_EQ(folder, L"kept");
  EXPECT_EQ(name, L"kept too");
}

TEST(GeoPath, JoinPathUsesOneSlash) {
  struct Case {
    const wchar_t* folder;
    const wchar_t* name;
    const wchar_t* joined;
  };
  // A slash is added only when the folder does not already end in a separator of either kind. An
  // empty folder gets none, because "/config.xml" would turn a relative name into one at the root.
  const Case cases[] = {
      {L"/opt/ombrix", L"config.xml", L"/opt/ombrix/config.xml"},
      {L"/opt/ombrix/", L"config.xml", L"/opt/ombrix/config.xml"},
      {L"\\Storage Card\\", L"项目", L"\\Storage Card\\项目"},
      {L"", L"config.xml", L"config.xml"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Geo_JoinPath(c.folder, c.name), c.joined);
  }
}

TEST(GeoPath, PlainName) {
  struct Case {
    const wchar_t* name;
    bool plain;
  };
  // A plain name is one component that stays in its folder: not empty, not "." or "..", and
  // without separators or control characters, including 7F and the range from 80 that holds 85.
  // Dots are otherwise allowed, as in "a..b" and "...".
  const Case cases[] = {
      {L"20240105_083000", true},
      {L"线路巡检-Ledger.db", true},
      {L"a..b", true},
      {L"...", true},
      {L"", false},
      {L".", false},
      {L"..", false},
      {L"../config.xml", false},
      {L"a/b", false},
      {L"a\\b", false},
      {L"/etc", false},
      {L"tab\there", false},
      {L"new\nline", false},
      {L"del\x7f", false},
      {L"c1\x85", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Geo_PathToNative(c.name));
    EXPECT_EQ(Geo_IsPlainName(c.name), c.plain);
  }
  // The length is given so that the zero character stays inside the string: 3 + 1 + 5 = 9. Passed
  // as a bare pointer, the text would end at "nul", which is a plain name.
  EXPECT_FALSE(Geo_IsPlainName(std::wstring(L"nul\0after", 9)));
}

TEST(GeoPath, NativePathsAreUtf8) {
  EXPECT_EQ(Geo_PathToNative(L"/数据/a"), "/\xE6\x95\xB0\xE6\x8D\xAE/a");
  EXPECT_EQ(Geo_PathFromNative("/\xE6\x95\xB0\xE6\x8D\xAE/a"), L"/数据/a");
}

TEST_F(GeoPathFiles, ExistsAndDelete) {
  const Geo_string file = make("巡检.db", "x");
  fs::create_directory(m_dir / "folder");
  EXPECT_TRUE(Geo_FileExists(file));
  EXPECT_TRUE(Geo_FileExists(path("folder")));
  EXPECT_FALSE(Geo_FileExists(path("missing.db")));
  EXPECT_FALSE(Geo_FileExists(path("missing/a.db")));
  // A path that runs through a regular file cannot exist, and it is reported as missing like any
  // other.
  EXPECT_FALSE(Geo_FileExists(file + L"/below-a-file"));

  // Deleting is for files only, so even an empty folder is refused. The second delete of the same
  // file returns false because nothing is left to remove.
  EXPECT_FALSE(Geo_DeleteFile(path("folder")));
  EXPECT_TRUE(Geo_DeleteFile(file));
  EXPECT_FALSE(Geo_FileExists(file));
  EXPECT_FALSE(Geo_DeleteFile(file));
}

// Only a regular file, or a link to one, is one; a pipe is told without
// waiting for a writer.
TEST_F(GeoPathFiles, RegularFilesAmongPipesFoldersAndLinks) {
  make("file.bak", "x");
  fs::create_directory(m_dir / "folder.bak");
  ASSERT_EQ(mkfifo((m_dir / "pipe.bak").c_str(), 0600), 0);
  fs::create_symlink(m_dir / "file.bak", m_dir / "link-to-file.bak");
  fs::create_symlink(m_dir / "pipe.bak", m_dir / "link-to-pipe.bak");
  // A link can be made without its target. The query follows links, so this one has nothing to
  // report on and is not a regular file.
  fs::create_symlink(m_dir / "missing.bak", m_dir / "dangling.bak");
  const struct {
    const char* name;
    bool regular;
  } cases[] = {
      {"file.bak", true},     {"link-to-file.bak", true},  {"folder.bak", false},
      {"pipe.bak", false},    {"link-to-pipe.bak", false}, {"dangling.bak", false},
      {"missing.bak", false}, {"file.bak/below", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Geo_IsRegularFile(path(c.name)), c.regular) << c.name;
  EXPECT_FALSE(Geo_IsRegularFile(L"/dev/null"));
}

// A folder reached by its own name, through "..", through a link, and
// beside a folder of the same contents but another identity.
TEST_F(GeoPathFiles, SameFileByIdentity) {
  fs::create_directories(m_dir / "程序" / "VMapData");
  fs::create_directory(m_dir / "copy");
  // The link leads to the same folder under another name, whereas "copy" is a separate folder.
  // Comparing path texts would get both wrong or right only by chance.
  fs::create_directory_symlink(m_dir / "程序", m_dir / "link");
  const Geo_string folder = path("程序");
  const struct {
    const char* other;
    bool same;
  } cases[] = {
      {"程序", true},           {"程序/VMapData/..", true}, {"程序/.", true},
      {"link", true},           {"link/VMapData/..", true}, {"copy", false},
      {"程序/VMapData", false}, {"missing", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.other);
    EXPECT_EQ(Geo_IsSameFile(folder, path(c.other)), c.same);
    // The answer may not depend on the order of the arguments, also when one of them is missing.
    EXPECT_EQ(Geo_IsSameFile(path(c.other), folder), c.same);
  }
  // Equal texts are not enough: a missing file has no identity to compare, so it is not even the
  // same as itself.
  EXPECT_FALSE(Geo_IsSameFile(path("missing"), path("missing")));
}

TEST_F(GeoPathFiles, FileInfo) {
  const Geo_string file = make("a.txt", "12345");
  // 2000-01-01 00:00:00 UTC as the handheld counts time.
  const timespec times[2] = {{946684800, 0}, {946684800, 500}};
  // The times are set after the content, because writing would change them again.
  ASSERT_EQ(utimensat(AT_FDCWD, Geo_PathToNative(file).c_str(), times, 0), 0);

  Geo_FileInfo info{};
  ASSERT_TRUE(Geo_GetFileInfo(file, info));
  EXPECT_EQ(info.size, 5u);
  EXPECT_EQ(info.accessTime, 125911584000000000ULL);
  EXPECT_EQ(info.writeTime, 125911584000000005ULL);
  EXPECT_EQ(info.flags, GEO_FILE_READABLE | GEO_FILE_WRITABLE);
  EXPECT_EQ(Geo_GetFileSize(file), 5u);

  // Taking away the write permission must clear the writable flag and nothing else.
  ASSERT_EQ(chmod(Geo_PathToNative(file).c_str(), 0444), 0);
  ASSERT_TRUE(Geo_GetFileInfo(file, info));
  EXPECT_EQ(info.flags, GEO_FILE_READABLE);

  ASSERT_TRUE(Geo_GetFileInfo(Geo_PathFromNative(m_dir.string()), info));
  // Only the folder flag is compared, as the others depend on the permissions of the temporary
  // folder.
  EXPECT_EQ(info.flags & GEO_FILE_DIRECTORY, GEO_FILE_DIRECTORY);

  Geo_FileInfo untouched{};
  EXPECT_FALSE(Geo_GetFileInfo(path("missing"), untouched));
  EXPECT_EQ(Geo_GetFileSize(path("missing")), 0u);
}

TEST(GeoPath, ProgramFolder) {
  const Geo_string module = Geo_GetModuleFileName();
  Geo_string folder, name;
  ASSERT_TRUE(Geo_SplitPath(module, folder, name));
  // Both sides are made canonical, so links or different spellings of the same folder do not
  // matter.
  EXPECT_EQ(fs::canonical(Geo_PathToNative(folder)), fs::canonical(OMBRIX_BIN_DIR));

  struct Case {
    const char* setting;  // null: unset
    Geo_string expected;
  };
  // An empty setting counts as unset and falls back to the folder of the module. A trailing slash
  // is dropped, except for "/", which would otherwise become empty.
  const Case cases[] = {
      {nullptr, folder},
      {"", folder},
      {"/tmp/程序/", L"/tmp/程序"},
      {"/srv/ombrix", L"/srv/ombrix"},
      {"/", L"/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(unset)");
    if (c.setting) {
      setenv("OMBRIX_PROGRAM_DIR", c.setting, 1);
    } else {
      unsetenv("OMBRIX_PROGRAM_DIR");
    }
    // The setting changes between calls in one process, so it has to be read at each call and not
    // remembered from the first.
    EXPECT_EQ(Geo_GetProgramFolder(), c.expected);
  }
  // The environment is shared by the whole process; a setting left here would reach later tests.
  unsetenv("OMBRIX_PROGRAM_DIR");
}

}  // namespace
