// Received blocks unpacked into a real temporary folder, the blocks made by
// file_block_gen.py from the layout table; and the file search over a tree
// with links in it.

#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "geo_path.h"
#include "settings_test_files.h"
#include "stores/file_block.h"

namespace settings_test {
namespace {

// One record of a block as the generator is to write it, including wrong lengths that a
// well-behaved sender would not produce.
struct Record {
  std::string name;  // bytes, GBK
  std::string content;
  // Below zero the generator gets no length from here; a value from 0 up is passed on as the
  // length to declare.
  long declared = -1;  // the length field when it lies
};

// Hex keeps spaces, line ends and zero bytes out of the generator's line format. The dash stands
// for empty text, which would otherwise vanish between the separators.
std::string Hex(const std::string& bytes) {
  static const char* const kDigits = "0123456789abcdef";
  if (bytes.empty()) return "-";
  std::string hex;
  // The bytes must be unsigned: as a negative char, 0xca would give an index outside the digits.
  // Here it gives 12 and 10, so "ca".
  for (const unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

// Turns each record into a line of name, content and optional length, so {"a.txt", "1"} becomes
// "612e747874 31", and returns what the generator prints as the block.
std::string Block(const std::vector<Record>& records) {
  std::string lines;
  for (const Record& r : records) {
    lines += Hex(r.name) + " " + Hex(r.content);
    if (r.declared >= 0) lines += " " + std::to_string(r.declared);
    lines += "\n";
  }
  const ombrix_test::ProgramRun run = RunProgram(
      {"/usr/bin/python3", std::string(OMBRIX_SOURCE_DIR) + "/app/stores/tests/file_block_gen.py"},
      lines);
  // A failed generator is reported with its error text, but the test goes on with whatever output
  // there was.
  EXPECT_EQ(run.status, 0) << run.errors;
  return run.output;
}

Geo_string PathText(const fs::path& path) { return Geo_PathFromNative(path.string()); }

// Name (UTF-8) -> content of every entry of the folder.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  // A map makes the comparison independent of the order in which the folder lists its entries. A
  // link to a regular file counts as a file here, because is_regular_file follows links.
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] =
        entry.is_regular_file() ? ReadBytes(entry.path()) : "<not a file>";
  return files;
}

class FileBlockTest : public TempFolderTest {
 protected:
  // The receiving folder lies one level below the temporary one, so a file that lands beside it
  // can be seen.
  void SetUp() override { fs::create_directory(out); }

  bool Save(const std::string& block) {
    // The folder is passed with its closing slash, and the size separately, since a block may
    // contain zero bytes.
    return SaveBufferToFile(reinterpret_cast<const uint8_t*>(block.data()), block.size(),
                            PathText(out) + L"/");
  }

  const fs::path out = folder / "received";
};

TEST_F(FileBlockTest, WritesEveryFileByteForByte) {
  const std::string gbkName = "\xca\xfd\xbe\xdd.dat";  // 数据.dat
  // The explicit size of 6 keeps the zero bytes, at which a C string would end. Zeros and CR LF
  // would show content handled as text.
  const std::string binary("\x00\x01\xff\r\n\x00", 6);
  const std::string block = Block({
      {"a.txt", "hello"},
      {gbkName, binary},
      {"empty.bin", ""},
      {"z.txt", "last"},
  });
  ASSERT_TRUE(Save(block));
  EXPECT_EQ(FilesIn(out), (std::map<std::string, std::string>{
                              {"a.txt", "hello"},
                              {"数据.dat", binary},
                              {"empty.bin", ""},
                              {"z.txt", "last"},
                          }));
}

// A task is stored whole or not at all: a name that would leave the folder
// (or is no GBK text) refuses the whole block, and nothing of it is
// written, neither the files before it nor those after.
TEST_F(FileBlockTest, ANameThatCannotLandInTheFolderRefusesTheBlock) {
  // In "c\x01d" the escape takes in the d, so that name is the letter c followed by the single
  // control byte 0x1D.
  const char* const names[] = {
      "../x", "a/b", "a\\b",   ".",
      "..",   "",    "c\x01d", "\x81"};  // a lead byte without its trail: no GBK text
  for (const char* name : names) {
    SCOPED_TRACE(Hex(name));
    // The bad name stands between two good records, so writing before the whole block is checked
    // would leave a.txt behind.
    EXPECT_FALSE(Save(Block({{"a.txt", "hello"}, {name, "outside"}, {"z.txt", "last"}})));
    EXPECT_TRUE(FilesIn(out).empty());
    // "../x" would land in the parent folder, which must still hold nothing but "received".
    std::set<std::string> beside;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      beside.insert(entry.path().filename().string());
    EXPECT_EQ(beside, (std::set<std::string>{"received"}));
  }
}

TEST_F(FileBlockTest, ABlockThatIsNotWholeWritesNothing) {
  struct Case {
    const char* what;
    std::string block;
  };
  const std::string whole = Block({{"a.txt", "1"}, {"b.txt", "22"}});
  // Valid records come first, so a reader that writes as it goes would leave files. The lengths
  // are wrong in different ways: 100 reaches past the block, 4 is too short for any record, and 8
  // ends before the zero that follows the eight letters of the name.
  const std::vector<Case> cases = {
      {"last record longer than the block",
       Block({{"a.txt", "1"}, {"b.txt", "2"}, {"c.txt", "333", 100}})},
      {"length below a header and terminator",
       Block({{"a.txt", "1"}, {"b.txt", "2"}, {"", "", 4}, {"c.txt", "3"}})},
      {"name without its zero inside the record",
       Block({{"a.txt", "1"}, {"b.txt", "2"}, {"cdefghij", "", 8}, {"c.txt", "3"}})},
      {"a piece of a length at the end", Block({{"a.txt", "1"}, {"b.txt", "2"}}) + "\x09"},
      {"cut inside the last record's content", whole.substr(0, whole.size() - 1)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Save(c.block)) << c.what;
    EXPECT_TRUE(FilesIn(out).empty()) << c.what;
  }
}

TEST_F(FileBlockTest, ReplacesAnExistingFileAndALinkPlantedUnderTheName) {
  // The old content is longer than the new, so a file overwritten without being cut would keep its
  // tail.
  WriteBytes(out / "a.txt", "an older and longer content");
  WriteBytes(folder / "outside.txt", "keep");
  // The target is relative to the link's own folder, so it means outside.txt beside "received".
  // Writing through the link would change that file.
  fs::create_symlink("../outside.txt", out / "link.txt");
  ASSERT_TRUE(Save(Block({{"a.txt", "new"}, {"link.txt", "data"}})));
  EXPECT_EQ(FilesIn(out),
            (std::map<std::string, std::string>{{"a.txt", "new"}, {"link.txt", "data"}}));
  // FilesIn follows links and would accept one here, so the entry itself has to be checked: the
  // link is replaced, not written through.
  EXPECT_FALSE(fs::is_symlink(out / "link.txt"));
  EXPECT_EQ(ReadBytes(folder / "outside.txt"), "keep");
}

// A journal the program left while it wrote a layer's old files would be
// replayed onto the received ones at the layer's next opening.
TEST_F(FileBlockTest, ALayerFileReceivedRemovesTheBlockJournalBesideIt) {
  // The name must match up to the extension, and the extension must belong to a layer: poles.xml,
  // the shorter pole.gdx and a name that merely begins like the journal leave it in place.
  const struct {
    const char* received;
    bool journalsLeft;
  } cases[] = {{"poles.db", false}, {"poles.gdx", false}, {"poles.gdt", false},
               {"poles.xml", true}, {"pole.gdx", true},   {"poles.gdx-journal.txt", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.received);
    // Both journals are written again in each round because an earlier case may have removed the
    // first one.
    WriteBytes(out / "poles.gdx-journal", "old pages");
    WriteBytes(out / "roads.gdx-journal", "old pages");
    ASSERT_TRUE(Save(Block({{c.received, "new"}})));
    EXPECT_EQ(fs::exists(out / "poles.gdx-journal"), c.journalsLeft);
    // The journal of another layer stays in all cases, so the removal is tied to the received
    // name.
    EXPECT_TRUE(fs::exists(out / "roads.gdx-journal"));
  }
}

TEST_F(FileBlockTest, AFileThatCannotBeReplacedFailsTheBlock) {
  // A folder under the received name can't be replaced by a file. The block then fails, and the
  // folder must survive; whether b.txt is written is left open here.
  fs::create_directory(out / "taken");
  EXPECT_FALSE(Save(Block({{"taken", "x"}, {"b.txt", "2"}})));
  EXPECT_TRUE(fs::is_directory(out / "taken"));
}

TEST_F(FileBlockTest, RefusesAnEmptyBlockOrFolder) {
  const std::string block = Block({{"a.txt", "1"}});
  const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
  // Size 0 is refused with a valid pointer as with a null one. An empty folder text is refused
  // even though the block itself is good.
  EXPECT_FALSE(SaveBufferToFile(bytes, 0, PathText(out) + L"/"));
  EXPECT_FALSE(SaveBufferToFile(nullptr, 0, PathText(out) + L"/"));
  EXPECT_FALSE(SaveBufferToFile(bytes, block.size(), L""));
  EXPECT_TRUE(FilesIn(out).empty());
}

class FindFilesTest : public TempFolderTest {
 protected:
  void SetUp() override {
    fs::create_directories(root / "sub" / "deeper");
    // The file named "jpg" has no dot and tells an extension from a mere ending of the name.
    for (const char* name : {"a.jpg", "b.JPG", "noext", "jpg", "sub/c.jpg", "sub/e.png",
                             "sub/deeper/d.jpg", "sub/deeper/f.jpg"})
      WriteBytes(root / name, name);
    // This link leads from "sub" back to "photos", so a search that entered it would go round in
    // circles. The next one would list the files of "sub" a second time under "linkdir".
    fs::create_directory_symlink("..", root / "sub" / "loop");
    fs::create_directory_symlink("sub", root / "linkdir");
    fs::create_symlink("sub/c.jpg", root / "linkfile.jpg");
    fs::create_symlink("missing.jpg", root / "dangling.jpg");
  }

  std::vector<std::string> Find(const Geo_string& extension) const {
    // An entry already in the list must stay in front, which shows that the search appends. The
    // loop below therefore starts at 1.
    std::vector<Geo_string> paths = {L"kept"};
    FindFilesRecursive(PathText(root), paths, extension);
    EXPECT_EQ(paths.front(), Geo_string(L"kept"));
    std::vector<std::string> relative;
    const std::string prefix = root.string() + "/";
    for (size_t i = 1; i < paths.size(); ++i) {
      const std::string path = Geo_PathToNative(paths[i]);
      // rfind with position 0 is a test for "starts with". Cutting the prefix leaves paths
      // relative to the root, such as "sub/c.jpg".
      EXPECT_EQ(path.rfind(prefix, 0), 0u) << path;
      relative.push_back(path.substr(prefix.size()));
    }
    return relative;
  }

  const fs::path root = folder / "photos";
};

// Depth first: the paths of one sub-folder come in one run.
bool FoldersInOneRun(const std::vector<std::string>& paths) {
  for (const std::string folder : {"sub/", "sub/deeper/"}) {
    std::vector<bool> inside;
    for (const std::string& path : paths) inside.push_back(path.rfind(folder, 0) == 0);
    const auto first = std::find(inside.begin(), inside.end(), true);
    const auto after = std::find(first, inside.end(), false);
    if (std::find(after, inside.end(), true) != inside.end()) return false;
  }
  return true;
}

TEST_F(FindFilesTest, MatchesTheExtensionExactlyAndNeverEntersALink) {
  struct Case {
    const wchar_t* extension;
    std::set<std::string> paths;
  };
  // Letter case counts, and an empty extension takes all files, with or without one. A link to a
  // file is listed, but a link to a folder is not entered and one without a target is left out.
  const Case cases[] = {
      {L"jpg", {"a.jpg", "sub/c.jpg", "sub/deeper/d.jpg", "sub/deeper/f.jpg", "linkfile.jpg"}},
      {L"JPG", {"b.JPG"}},
      {L"png", {"sub/e.png"}},
      {L"",
       {"a.jpg", "b.JPG", "noext", "jpg", "sub/c.jpg", "sub/e.png", "sub/deeper/d.jpg",
        "sub/deeper/f.jpg", "linkfile.jpg"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> found = Find(c.extension);
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), c.paths)
        << Geo_ToUTF8(c.extension);
    // The set above hides repeated paths, so the number of results is compared as well.
    EXPECT_EQ(found.size(), c.paths.size()) << "a path came twice";
    EXPECT_TRUE(FoldersInOneRun(found));
  }
}

TEST_F(FindFilesTest, AddsNothingForAnEmptyOrMissingFolder) {
  // An empty folder text must not be read as the current or the root folder; with the empty
  // extension any file found there would be listed.
  for (const Geo_string& folderText : {Geo_string(), PathText(folder / "missing")}) {
    std::vector<Geo_string> paths;
    FindFilesRecursive(folderText, paths, L"");
    EXPECT_TRUE(paths.empty());
  }
}

}  // namespace
}  // namespace settings_test
