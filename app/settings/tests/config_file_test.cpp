/*
 * Runs CConfigFile against a real config.xml in a temporary folder and judges it from two sides:
 * by what its own readers return, and by the bytes, permissions and parsed tree found on disk. A
 * test either lets the constructor create the default file or plants its own bytes first, so
 * planting has to come before construction. Failed writes are checked by comparing the file with a
 * copy of its bytes taken beforehand. The later tests cover text encoding, round trips of the
 * settings and replacement of the layer list.
 */
#include <sys/stat.h>

#include <functional>
#include <optional>

#include "answer_in_child.h"
#include "geo_path.h"
#include "settings/config_file.h"
#include "settings_test_files.h"

namespace {

using namespace settings_test;

// Converts by way of the string's multi-byte form. The result serves as a trace label and is
// compared with what iconv prints.
std::string Utf8(const Geo_string& text) { return Geo_GB2312ToUTF8(text.toMultiByte()); }

class ConfigFileTest : public TempFolderTest {
 protected:
  // Names the same file that CConfigFile(L"config.xml") works on, so a test can plant bytes there
  // before construction or inspect them after a save.
  fs::path File() const { return folder / "config.xml"; }
};

TEST_F(ConfigFileTest, MissingFileBecomesTheCompleteDefaultFile) {
  CConfigFile config(L"config.xml");
  ASSERT_TRUE(config.IsLoaded());
  const std::string path = File().string();

  // xmllint is a parser independent of the class. With --noout it prints no document, and its exit
  // status is not 0 if the file is not well formed.
  const ombrix_test::ProgramRun lint = RunProgram({"xmllint", "--noout", path});
  EXPECT_EQ(lint.status, 0) << lint.errors;

  // In this listing a section name starts its line and each key follows after one blank as
  // key=value. The comparison is of one whole string, so a missing, extra or reordered key fails
  // as well.
  const std::string tree = SectionsOf(path);
  const std::string expected =
      "VeltoMap_Config\n"
      "VeltoData_Config\n Path=\n DirType=\n WorkPath=\n WorkType=\n MapPath=\n MapType=\n"
      "VeltoComm_Config\n ip=\n port=\n id=\n"
      "VeltoLSRef_Config\n"
      " SpatialValue=GCS_WGS_1984,WGS_1984,WGS_1984,6378137.0,298.257223563,"
      "0.0000000000000000,Degree,0.0174532925199433,\n"
      " RefPara=1,0.0000000000000,0.0000000000000,0.0000000000000,0.0000000000000,"
      "0.0000000000000,0.0000000000000,0.000000000000,0.0000000000000,0.0000000000000,"
      "0.0000000000000,0.0000000000000,0.000,\n"
      "VeltoGPS_Config\n HardType=\n ReciverType=\n Port=\n Baud=\n Glonass=\n DGPSSource=\n"
      " DGPSPort=\n DGPSIP=\n DGPSSourceBase=\n DGPServerType=\n DGPSNtripServerName=\n"
      " DGPSUserName=\n DGPSPassWord=\n DGPStationID=\n"
      "VeltoLWS_Config\n name=\n"
      "VeltoVMI_Config\n projname=\n mapversion=\n versinNet=\n"
      "VeltoMLayer_Config\n"
      "VeltoFeather_Config\n Feather=系统点\n Feather=系统线\n Feather=系统面\n"
      "VeltoGPSCollec_Config\n ptNum=\n linePtNum=\n seqLineIntl=\n"
      "VeltoExportData_Config\n ExportPath=\n ExitExport=\n OpenExPath=\n";
  EXPECT_EQ(tree, expected);

  // The listing above shows decoded text, so the encoding is checked on the raw bytes. 系统点 has to
  // be stored as the GBK pairs CF B5, CD B3, B5 E3.
  const std::string raw = ReadBytes(File());
  EXPECT_NE(raw.find("<Feather>\xCF\xB5\xCD\xB3\xB5\xE3</Feather>"), std::string::npos);
  EXPECT_NE(raw.find("<Feather>\xCF\xB5\xCD\xB3\xCF\xDF</Feather>"), std::string::npos);
  EXPECT_NE(raw.find("<Feather>\xCF\xB5\xCD\xB3\xC3\xE6</Feather>"), std::string::npos);

  // The mask 0777 drops the file type bits and leaves the permissions. 0600 lets only the owner
  // read and write a file that also has a place for DGPSPassWord.
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// Each case starts from its own file (the default file when none is given).
TEST_F(ConfigFileTest, EdgeCases) {
  // Each check receives a CConfigFile already constructed on the case's file, so whatever loading
  // does to that file has happened before the check takes its first copy of the bytes.
  const struct {
    const char* name;
    std::string file;
    std::function<void(CConfigFile&, const fs::path&)> check;
  } cases[] = {
      {"no VeltoComm_Config", ConfigDocument("<VeltoData_Config><Path>x</Path></VeltoData_Config>"),
       [](CConfigFile& config, const fs::path& file) {
         const std::string before = ReadBytes(file);
         Geo_string address = L"old", user = L"old";
         int port = 8850;
         // A failed read leaves the caller's preset port alone, so 8850 survives as the fallback.
         EXPECT_FALSE(config.ReadServer(address, port, user));
         EXPECT_EQ(port, 8850);
         EXPECT_FALSE(config.WriteServer(L"10.0.0.1", 1, L"u"));
         EXPECT_EQ(ReadBytes(file), before);
       }},
      {"several keys, one missing: none written",
       ConfigDocument("<VeltoData_Config><Path>p</Path><DirType>1</DirType><WorkPath/>"
                      "<WorkType/><MapPath/></VeltoData_Config><VeltoGPS_Config><HardType/>"
                      "</VeltoGPS_Config><VeltoGPSCollec_Config><ptNum/><linePtNum/>"
                      "</VeltoGPSCollec_Config>"),
       [](CConfigFile& config, const fs::path& file) {
         // Each section lacks something its writer needs: MapType in the first, every key but
         // HardType in the second, seqLineIntl in the third. The keys that do exist must not be
         // changed either, or the settings would end up half old and half new.
         const std::string before = ReadBytes(file);
         EXPECT_FALSE(config.WriteDataPaths(L"/r", L"/r/Project", L"/r/Map", 0));
         EXPECT_FALSE(config.WriteGpsConfig(GpsConfig()));
         EXPECT_FALSE(config.WriteCollectSettings(1, 2, 3));
         EXPECT_EQ(ReadBytes(file), before);
       }},
      {"collection settings 7, missing, 2",
       ConfigDocument("<VeltoGPSCollec_Config><ptNum>7</ptNum><seqLineIntl>2</seqLineIntl>"
                      "</VeltoGPSCollec_Config>"),
       [](CConfigFile& config, const fs::path&) {
         // Reading goes key by key and ends at the first one missing. ptNum becomes 7, linePtNum
         // is absent and keeps 5, and seqLineIntl keeps 3 although the file holds 2. A false
         // result can therefore come with some values already changed, unlike the writers above.
         int ptNum = 5, linePtNum = 5, seqLineIntl = 3;
         EXPECT_FALSE(config.ReadCollectSettings(ptNum, linePtNum, seqLineIntl));
         EXPECT_EQ(ptNum, 7);
         EXPECT_EQ(linePtNum, 5);
         EXPECT_EQ(seqLineIntl, 3);
       }},
      {"receiver settings of the default file", "",
       [](CConfigFile& config, const fs::path&) {
         // The keys exist but hold no text, and the two sorts of field react differently. Empty
         // numbers leave the record as it was, so 5 and 9 survive; empty texts are taken over, so
         // "user" becomes empty. The read still counts as successful.
         GpsConfig gps;
         gps.HardType = 5;
         gps.DGPStationID = 9;
         gps.DGPSUserName = L"user";
         ASSERT_TRUE(config.ReadGpsConfig(gps));
         const GpsConfig defaults;
         EXPECT_EQ(gps.HardType, 5);
         EXPECT_EQ(gps.ReciverType, defaults.ReciverType);
         EXPECT_EQ(gps.Baud, defaults.Baud);
         EXPECT_EQ(gps.DGPStationID, 9);
         for (const Geo_string* text :
              {&gps.DGPSIP, &gps.DGPSNtripServerName, &gps.DGPSUserName, &gps.DGPSPassWord})
           EXPECT_TRUE(text->empty());
       }},
      {"server of the default file", "",
       [](CConfigFile& config, const fs::path&) {
         // Here an empty port does replace the caller's number: 8850 becomes 0, while
         // ReadGpsConfig above keeps its numbers. Presets survive a missing section but not an
         // empty key.
         Geo_string address = L"preset", user = L"preset";
         int port = 8850;
         EXPECT_TRUE(config.ReadServer(address, port, user));
         EXPECT_TRUE(address.empty());
         EXPECT_TRUE(user.empty());
         EXPECT_EQ(port, 0);
       }},
      {"base-map item without attributes",
       ConfigDocument("<VeltoMLayer_Config><item><name/></item><item/></VeltoMLayer_Config>"),
       [](CConfigFile& config, const fs::path&) {
         // Two items give one layer: the first has a name element, though without attributes, and
         // the second has none and is skipped. Absent attributes read as an empty name and zeros.
         std::vector<LayerItem> layers;
         ASSERT_TRUE(config.ReadMapLayers(layers));
         ASSERT_EQ(layers.size(), 1u);
         EXPECT_TRUE(layers[0].name.empty());
         EXPECT_EQ(layers[0].LayerType + layers[0].LayerVisible + layers[0].LayerEdit +
                       layers[0].LayerVector,
                   0);
         EXPECT_EQ(layers[0].IsBaseMap, 1);
       }},
      {"feature names written from an empty list", "",
       [](CConfigFile& config, const fs::path& file) {
         // The section itself stays, as an empty element, so a later write still finds it. Reading
         // no names succeeds without touching the caller's list, which is why "kept" is still
         // there.
         EXPECT_TRUE(config.WriteFeatureNames({}));
         std::vector<Geo_string> names{L"kept"};
         EXPECT_TRUE(config.ReadFeatureNames(names));
         EXPECT_EQ(names, std::vector<Geo_string>{L"kept"});
         EXPECT_NE(ReadBytes(file).find("<VeltoFeather_Config />"), std::string::npos);
       }},
      {"last workspace without text", "",
       [](CConfigFile& config, const fs::path&) {
         // The result is false, yet the name is cleared, so a caller cannot count on its old value
         // here.
         Geo_string name = L"x";
         EXPECT_FALSE(config.ReadLastWorkspace(name));
         EXPECT_TRUE(name.empty());
       }},
      {"a missing key is never created", "",
       [](CConfigFile& config, const fs::path& file) {
         // One write names an unknown key in a known section, the other a known key in an unknown
         // section. Both fail without saving.
         const std::string before = ReadBytes(file);
         EXPECT_FALSE(config.WriteValue("VeltoData_Config", "Nope", L"1"));
         EXPECT_FALSE(config.WriteValue("NoSection", "Path", L"1"));
         EXPECT_EQ(ReadBytes(file), before);
       }},
      {"unparsable file is replaced by the default", "<VeltoMap_Config><oops",
       [](CConfigFile& config, const fs::path&) {
         // IsLoaded is true because the default content has taken over, as the spatial reference
         // and the three standard feature names show. "GCS_WGS_1984," is 13 characters long, comma
         // included.
         ASSERT_TRUE(config.IsLoaded());
         Geo_string spatialValue, refPara;
         EXPECT_TRUE(config.ReadSpatialRef(spatialValue, refPara));
         EXPECT_EQ(spatialValue.substr(0, 13), Geo_string(L"GCS_WGS_1984,"));
         std::vector<Geo_string> names;
         EXPECT_TRUE(config.ReadFeatureNames(names));
         EXPECT_EQ(names, (std::vector<Geo_string>{L"系统点", L"系统线", L"系统面"}));
       }},
      {"a file without the root", kDeclaration + "\n<Other><VeltoData_Config/></Other>\n",
       [](CConfigFile& config, const fs::path&) {
         // Loading succeeds for a well-formed file whose root is Other, but the reads find
         // nothing: ReadDataPath fails and ReadVersionMode falls back to 0.
         ASSERT_TRUE(config.IsLoaded());
         Geo_string path;
         int type = 0;
         EXPECT_FALSE(config.ReadDataPath(path, type));
         EXPECT_EQ(config.ReadVersionMode(), 0u);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file of the previous case has to go first. Otherwise a case with an empty text would
    // load that one instead of having the default file created.
    fs::remove(File());
    if (!c.file.empty()) WriteBytes(File(), c.file);
    CConfigFile config(L"config.xml");
    c.check(config, File());
  }
}

// A file cut short (as a power loss leaves it) is kept aside under a name
// of its own, each time under a new one, before the default file replaces
// it; a missing file leaves nothing aside.
TEST_F(ConfigFileTest, ADamagedFileIsKeptAsideBeforeTheDefaultReplacesIt) {
  {
    // The block ends this object's life before the file is damaged. The server address stored here
    // also marks the content, so that the defaults can be told from it later.
    CConfigFile config(L"config.xml");
    EXPECT_TRUE(config.DamagedFileKeptAs().empty());
    ASSERT_TRUE(config.WriteServer(L"10.0.0.1", 8850, L"survey01"));
  }
  const std::string whole = ReadBytes(File());
  // The first round takes the plain .damaged name. The second finds it in use and goes on to
  // .damaged2, so the earlier copy is not overwritten.
  for (const char* aside : {"config.xml.damaged", "config.xml.damaged2"}) {
    SCOPED_TRACE(aside);
    // Half of the bytes leaves the root element unclosed, so the text cannot be parsed.
    const std::string cut = whole.substr(0, whole.size() / 2);
    WriteBytes(File(), cut);
    CConfigFile config(L"config.xml");
    ASSERT_TRUE(config.IsLoaded());
    EXPECT_EQ(config.DamagedFileKeptAs(), Geo_PathFromNative((folder / aside).string()));
    // The copy holds exactly the damaged bytes, so whatever can still be recovered from them is
    // not lost.
    EXPECT_EQ(ReadBytes(folder / aside), cut);
    Geo_string address, user;
    int port = 0;
    EXPECT_TRUE(config.ReadServer(address, port, user));
    // An empty address shows that the default file is in use; the stored one was 10.0.0.1.
    EXPECT_TRUE(address.empty());
  }
}

TEST_F(ConfigFileTest, ProgramFolderThatIsAFileLeavesEveryOperationFalse) {
  const fs::path notAFolder = folder / "program";
  WriteBytes(notAFolder, "x");
  // The variable has to be set before construction, which looks for config.xml below this path. As
  // the path is a regular file, nothing can be read or created under it.
  setenv("OMBRIX_PROGRAM_DIR", notAFolder.c_str(), 1);
  CConfigFile config(L"config.xml");
  EXPECT_FALSE(config.IsLoaded());
  Geo_string text;
  int a = 1, b = 2, c = 3;
  GpsConfig gps;
  std::vector<Geo_string> names;
  std::vector<LayerItem> layers;
  EXPECT_FALSE(config.ReadValue("VeltoData_Config", "Path", text));
  EXPECT_FALSE(config.WriteValue("VeltoData_Config", "Path", L"p"));
  EXPECT_FALSE(config.ReadDataPath(text, a));
  EXPECT_FALSE(config.WriteMapPath(L"p", 0));
  EXPECT_FALSE(config.ReadServer(text, a, text));
  EXPECT_FALSE(config.ReadCollectSettings(a, b, c));
  EXPECT_FALSE(config.WriteCollectSettings(a, b, c));
  EXPECT_FALSE(config.ReadGpsConfig(gps));
  EXPECT_FALSE(config.WriteGpsConfig(gps));
  EXPECT_FALSE(config.ReadFeatureNames(names));
  EXPECT_FALSE(config.WriteFeatureNames(names));
  EXPECT_FALSE(config.ReadMapLayers(layers));
  EXPECT_FALSE(config.WriteMapLayers(layers));
  EXPECT_FALSE(config.ClearSection("VeltoData_Config"));
  EXPECT_EQ(config.ReadVersionMode(), 0u);
  // The file standing in for the folder must come through the failed saves unchanged.
  EXPECT_EQ(ReadBytes(notAFolder), "x");
}

// A folder in the file's place is read as no file and never written.
TEST_F(ConfigFileTest, FolderInPlaceOfTheFileLeavesOperationsFalse) {
  // The object is built while the path is still free, and only then does a folder take the file's
  // place. The failing reads show that they go back to the disk rather than answer from content
  // held since construction.
  CConfigFile config(L"config.xml");
  std::filesystem::remove(File());
  std::filesystem::create_directory(File());
  GpsConfig gps;
  int a = 1, b = 2, c = 3;
  EXPECT_FALSE(config.ReadGpsConfig(gps));
  EXPECT_FALSE(config.WriteGpsConfig(gps));
  EXPECT_FALSE(config.ReadCollectSettings(a, b, c));
  EXPECT_FALSE(config.WriteCollectSettings(a, b, c));
  // An empty folder shows that no save left a file inside it either.
  EXPECT_TRUE(std::filesystem::is_empty(File()));
}

// A pipe in the file's place is no file either: read as none and never
// written, and nothing waits for a writer to come.
TEST_F(ConfigFileTest, PipeInPlaceOfTheFileLeavesOperationsFalse) {
  CConfigFile config(L"config.xml");
  std::filesystem::remove(File());
  ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
  // Opening a pipe for reading normally blocks until a writer opens it, so the calls run in a
  // child process. The child adds up the four results, and 0 means that each was false. An
  // optional without a value does not equal 0, so a child that gives no answer fails the test too.
  const std::optional<int> done = ombrix_test::AnswerInChild([&] {
    GpsConfig gps;
    int a = 1, b = 2, c = 3;
    return int(config.ReadGpsConfig(gps)) + int(config.ReadCollectSettings(a, b, c)) +
           int(config.WriteCollectSettings(a, b, c)) + int(config.WriteGpsConfig(gps));
  });
  EXPECT_EQ(done, 0);
  // The path must still be a pipe: a save that put a new file in its place would show here.
  EXPECT_TRUE(std::filesystem::is_fifo(File()));
}

TEST_F(ConfigFileTest, ChineseTextsRoundTripAsGbkBytes) {
  CConfigFile config(L"config.xml");
  // The texts differ in what they put to the test: a blank between Chinese characters, a character
  // that GBK has but GB2312 lacks, and the five characters XML escapes.
  const Geo_string texts[] = {L"/存储卡/数据 目录", L"镕", L"电力巡检<&>\"'"};
  for (const Geo_string& text : texts) {
    SCOPED_TRACE(Utf8(text));
    ASSERT_TRUE(config.WriteValue("VeltoData_Config", "Path", text));
    Geo_string back;
    ASSERT_TRUE(config.ReadValue("VeltoData_Config", "Path", back));
    EXPECT_EQ(back, text);
    // iconv reads the file as GBK and finds the text.
    const std::string utf8 =
        RunProgram({"iconv", "-f", "GBK", "-t", "UTF-8", File().string()}).output;
    // The third text is spelled out in its escaped form, because iconv shows the file as stored,
    // before an XML parser has turned &lt; back into <.
    const std::string escaped = text == texts[2] ? "电力巡检&lt;&amp;&gt;&quot;&apos;" : Utf8(text);
    EXPECT_NE(utf8.find(">" + escaped + "<"), std::string::npos);
  }
  const std::string raw = ReadBytes(File());
  // A numeric reference such as &#x9555; would also read back correctly, so the round trip alone
  // cannot show that characters are stored as GBK bytes.
  EXPECT_EQ(raw.find("&#x"), std::string::npos);
  // The loop ended on another text, so 镕 is written again. Its second byte, 46, is also the ASCII
  // letter F, so code that looks at single bytes must not take it for one.
  ASSERT_TRUE(config.WriteValue("VeltoData_Config", "Path", L"镕"));
  EXPECT_NE(ReadBytes(File()).find("<Path>\xE9\x46</Path>"), std::string::npos);
}

// Blanks are part of the value: a project named "a  b" must reopen by its
// own name.
TEST_F(ConfigFileTest, TextsKeepTheirBlanks) {
  CConfigFile config(L"config.xml");
  // The blanks stand inside, before and after the text, and the last case uses a tab and a line
  // feed.
  for (const Geo_string& text : {Geo_string(L"a  b"), Geo_string(L" x"), Geo_string(L"x "),
                                 Geo_string(L"工程  一"), Geo_string(L"\t a\n")}) {
    SCOPED_TRACE(Utf8(text));
    ASSERT_TRUE(config.WriteLastWorkspace(text));
    Geo_string back;
    ASSERT_TRUE(config.ReadLastWorkspace(back));
    EXPECT_EQ(back, text);
    // The same text goes through the list as well, with a second name behind it to show that its
    // blanks do not disturb the next entry.
    ASSERT_TRUE(config.WriteFeatureNames({text, L"b"}));
    std::vector<Geo_string> names;
    ASSERT_TRUE(config.ReadFeatureNames(names));
    EXPECT_EQ(names, (std::vector<Geo_string>{text, L"b"}));
  }
  // Blanks alone, as between elements, are no text.
  ASSERT_TRUE(config.WriteLastWorkspace(L"  "));
  Geo_string name = L"x";
  EXPECT_FALSE(config.ReadLastWorkspace(name));
}

TEST_F(ConfigFileTest, TextWithoutGbkFormFailsAndKeepsTheFile) {
  CConfigFile config(L"config.xml");
  ASSERT_TRUE(config.WriteLastWorkspace(L"工程1"));
  const std::string before = ReadBytes(File());
  // U+1F600 lies outside the characters GBK can hold. In the list below it follows a name that
  // could be stored, and the whole list is refused with it.
  EXPECT_FALSE(config.WriteLastWorkspace(L"工程\U0001F600"));
  EXPECT_FALSE(config.WriteFeatureNames({L"点", L"\U0001F600"}));
  EXPECT_EQ(ReadBytes(File()), before);
}

// The receiver settings are saved in one go: a user name without a GBK
// form, late among the keys, leaves the earlier ones unsaved as well.
TEST_F(ConfigFileTest, ReceiverSettingsWithoutGbkFormKeepTheFile) {
  CConfigFile config(L"config.xml");
  ASSERT_TRUE(config.WriteGpsConfig(GpsConfig()));
  const std::string before = ReadBytes(File());
  // HardType and Port stand before DGPSUserName in the file. If keys were saved one at a time, 6
  // and 9 would already be on disk when the name fails.
  GpsConfig changed;
  changed.HardType = 6;
  changed.Port = 9;
  changed.DGPSUserName = L"用户\U0001F600";
  EXPECT_FALSE(config.WriteGpsConfig(changed));
  EXPECT_EQ(ReadBytes(File()), before);
  GpsConfig read;
  ASSERT_TRUE(config.ReadGpsConfig(read));
  EXPECT_EQ(read, GpsConfig());
}

// The receiver settings of a fresh record, as the file holds them.
TEST_F(ConfigFileTest, DefaultReceiverSettingsAsWritten) {
  CConfigFile config(L"config.xml");
  ASSERT_TRUE(config.WriteGpsConfig(GpsConfig()));
  const std::string tree = SectionsOf(File().string());
  // Cuts one section out of the listing, from its own heading up to that of VeltoLWS_Config, which
  // follows it.
  const std::size_t start = tree.find("VeltoGPS_Config\n");
  ASSERT_NE(start, std::string::npos) << tree;
  // Zeros are written out as 0, while empty texts leave their key without content.
  EXPECT_EQ(tree.substr(start, tree.find("VeltoLWS_Config\n") - start),
            "VeltoGPS_Config\n HardType=2\n ReciverType=24\n Port=4\n Baud=4800\n Glonass=0\n"
            " DGPSSource=0\n DGPSPort=0\n DGPSIP=127.0.0.1\n DGPSSourceBase=0\n DGPServerType=0\n"
            " DGPSNtripServerName=\n DGPSUserName=\n DGPSPassWord=\n DGPStationID=0\n");
}

TEST_F(ConfigFileTest, ReceiverSettingsRoundTrip) {
  CConfigFile config(L"config.xml");
  // Every field gets a value other than its default, so a key that is not saved or not read cannot
  // pass unnoticed. The -12 shows that the sign survives.
  GpsConfig written;
  written.HardType = 6;
  written.ReciverType = 31;
  written.Port = 7;
  written.Baud = 115200;
  written.Glonass = 1;
  written.DGPSSource = 7;
  written.DGPSPort = 2101;
  written.DGPSIP = L"caster.local";
  written.DGPSSourceBase = 2;
  written.DGPServerType = 3;
  written.DGPSNtripServerName = L"镕基准站";
  written.DGPSUserName = L"测量员";
  written.DGPSPassWord = L"密码 p@ss";
  written.DGPStationID = -12;
  ASSERT_TRUE(config.WriteGpsConfig(written));
  GpsConfig read;
  ASSERT_TRUE(config.ReadGpsConfig(read));
  EXPECT_EQ(read.HardType, 6);
  EXPECT_EQ(read.ReciverType, 31);
  EXPECT_EQ(read.Port, 7);
  EXPECT_EQ(read.Baud, 115200);
  EXPECT_EQ(read.Glonass, 1);
  EXPECT_EQ(read.DGPSSource, 7);
  EXPECT_EQ(read.DGPSPort, 2101);
  EXPECT_EQ(read.DGPSIP, written.DGPSIP);
  EXPECT_EQ(read.DGPSSourceBase, 2);
  EXPECT_EQ(read.DGPServerType, 3);
  EXPECT_EQ(read.DGPSNtripServerName, written.DGPSNtripServerName);
  EXPECT_EQ(read.DGPSUserName, written.DGPSUserName);
  EXPECT_EQ(read.DGPSPassWord, written.DGPSPassWord);
  EXPECT_EQ(read.DGPStationID, -12);
  const std::string raw = ReadBytes(File());
  // The server name starts with 镕, so this text too must be stored as bytes and not as a numeric
  // reference.
  EXPECT_NE(raw.find("<DGPSNtripServerName>\xE9\x46"), std::string::npos);
  EXPECT_EQ(raw.find("&#x"), std::string::npos);
}

TEST_F(ConfigFileTest, KeyPairsAndSettingsRoundTrip) {
  CConfigFile config(L"config.xml");
  ASSERT_TRUE(config.WriteDataPath(L"/数据", 1));
  ASSERT_TRUE(config.WriteWorkPath(L"/数据/Project", 0));
  ASSERT_TRUE(config.WriteMapPath(L"/数据/Map", 2));
  ASSERT_TRUE(config.WriteServer(L"192.0.2.5", 8850, L"张三"));
  ASSERT_TRUE(config.WriteVersionMode(1));
  ASSERT_TRUE(config.WriteCollectSettings(10, 4, 2));
  ASSERT_TRUE(config.WriteLastWorkspace(L"20261214"));

  Geo_string text, user;
  int type = -1, port = 0, a = 0, b = 0, c = 0;
  EXPECT_TRUE(config.ReadDataPath(text, type));
  EXPECT_EQ(text, Geo_string(L"/数据"));
  EXPECT_EQ(type, 1);
  EXPECT_TRUE(config.ReadMapPath(text, type));
  EXPECT_EQ(text, Geo_string(L"/数据/Map"));
  EXPECT_EQ(type, 2);
  EXPECT_TRUE(config.ReadServer(text, port, user));
  EXPECT_EQ(port, 8850);
  EXPECT_EQ(user, Geo_string(L"张三"));
  EXPECT_EQ(config.ReadVersionMode(), 1u);
  EXPECT_TRUE(config.ReadCollectSettings(a, b, c));
  // Folds three values into one check: 10 * 100 + 4 * 10 + 2 is 1042. Swapping the first two would
  // give 502.
  EXPECT_EQ(a * 100 + b * 10 + c, 1042);
  EXPECT_TRUE(config.ReadLastWorkspace(text));
  EXPECT_EQ(text, Geo_string(L"20261214"));

  // A file edited to 0644 is kept at 0600 by the next save.
  chmod(File().c_str(), 0644);
  ASSERT_TRUE(config.WriteVersionMode(0));
  struct stat status {};
  ASSERT_EQ(stat(File().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(ConfigFileTest, BaseMapLayersRoundTripWithoutFields) {
  CConfigFile config(L"config.xml");
  std::vector<LayerItem> layers(2);
  layers[0].name = L"影像图";
  layers[0].LayerType = 3;
  layers[0].LayerVisible = 1;
  layers[0].LayerVector = 2;
  // This layer carries a field on purpose. The write drops it, and the read below finds an empty
  // field list.
  layers[0].fields.push_back({L"名称", L"字符型", L"", L""});
  layers[1].name = L"道路";
  layers[1].LayerEdit = 1;
  ASSERT_TRUE(config.WriteMapLayers(layers));
  ASSERT_TRUE(config.WriteMapLayers(layers));  // replaces, does not add

  std::vector<LayerItem> read;
  ASSERT_TRUE(config.ReadMapLayers(read));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].name, layers[0].name);
  EXPECT_EQ(read[0].LayerType, 3);
  EXPECT_EQ(read[0].LayerVisible, 1);
  EXPECT_EQ(read[0].LayerVector, 2);
  // The element checked below has no attribute for this flag; a layer read from this section comes
  // back with 1 all the same.
  EXPECT_EQ(read[0].IsBaseMap, 1);
  EXPECT_TRUE(read[0].fields.empty());
  EXPECT_EQ(read[1].name, layers[1].name);
  EXPECT_EQ(read[1].LayerEdit, 1);
  // The five attributes stand in a fixed order, and the closing slash right after them shows that
  // the field was not written as a child element.
  EXPECT_NE(ReadBytes(File()).find(
                "<name LayerName=\"\xD3\xB0\xCF\xF1\xCD\xBC\" LayerType=\"3\" LayerVisible=\"1\" "
                "LayerEdit=\"0\" LayerVector=\"2\" />"),
            std::string::npos);
}

// The base-map list is replaced whole or not at all: a layer name the code
// page cannot hold part way through the new list leaves the stored list
// as it was.
TEST_F(ConfigFileTest, BaseMapLayersAreReplacedInOneSave) {
  CConfigFile config(L"config.xml");
  // Builds layers that differ from fresh records only in their names, in the given order.
  const auto items = [](std::vector<const wchar_t*> names) {
    std::vector<LayerItem> layers;
    for (const wchar_t* name : names) {
      LayerItem item;
      item.name = name;
      layers.push_back(item);
    }
    return layers;
  };
  // Reads the list back from the configuration at each call, so it reports the state after the
  // latest write.
  const auto names = [&config] {
    std::vector<LayerItem> read;
    EXPECT_TRUE(config.ReadMapLayers(read));
    std::vector<Geo_string> listed;
    for (const LayerItem& item : read) listed.push_back(item.name);
    return listed;
  };
  ASSERT_TRUE(config.WriteMapLayers(items({L"影像图", L"道路"})));
  const std::string before = ReadBytes(File());
  // The Korean name has no GBK form and stands second of three, behind one that could be stored.
  // Saving layer by layer would already have lost the old list by then.
  EXPECT_FALSE(config.WriteMapLayers(items({L"水系", L"한국", L"管线"})));
  EXPECT_EQ(ReadBytes(File()), before);
  EXPECT_EQ(names(), (std::vector<Geo_string>{L"影像图", L"道路"}));

  // The same kind of list succeeds once each name can be stored. 影像图 moves from first to last, so
  // the order comes from the new list.
  ASSERT_TRUE(config.WriteMapLayers(items({L"水系", L"管线", L"影像图"})));
  EXPECT_EQ(names(), (std::vector<Geo_string>{L"水系", L"管线", L"影像图"}));
}

TEST_F(ConfigFileTest, BaseMapFieldsAreReadWhenPresent) {
  // The file is planted before construction, so it is loaded in place of a default one. It has to
  // be written by hand, as WriteMapLayers stores no fields.
  WriteBytes(File(),
             ConfigDocument("<VeltoMLayer_Config><item><name LayerName=\"a\" LayerType=\"1\">"
                            "<item_col FieldName=\"f\"><FieldType>\xD5\xFB\xD0\xCD</FieldType>"
                            "<FieldDomain>1,2,</FieldDomain></item_col>"
                            "<item_col/></name></item></VeltoMLayer_Config>"));
  CConfigFile config(L"config.xml");
  std::vector<LayerItem> layers;
  ASSERT_TRUE(config.ReadMapLayers(layers));
  ASSERT_EQ(layers.size(), 1u);
  ASSERT_EQ(layers[0].fields.size(), 2u);
  EXPECT_EQ(layers[0].fields[0].name, Geo_string(L"f"));
  EXPECT_EQ(layers[0].fields[0].typeName, Geo_string(L"整型"));
  // The first field has no element for a default value, which reads as an empty text and not as a
  // failure.
  EXPECT_TRUE(layers[0].fields[0].defaultValue.empty());
  // The trailing comma is kept: the domain is handed on as stored, neither split nor trimmed.
  EXPECT_EQ(layers[0].fields[0].domain, Geo_string(L"1,2,"));
  // An item_col without attributes still counts as a field, with an empty name.
  EXPECT_TRUE(layers[0].fields[1].name.empty());
}

}  // namespace
