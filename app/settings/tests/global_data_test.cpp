// The settings object over a configuration file in a temporary program
// folder: its settings, device answers, sound cues and data folders.
#include "settings/global_data.h"

#include "device_clock.h"
#include "device_power.h"
#include "device_sound.h"
#include "folder_lock_holder.h"
#include "geo_datetime.h"
#include "geo_path.h"
#include "geo_utf8.h"
#include "settings/find_file_in_folder.h"
#include "settings/storage_card.h"
#include "settings_test_files.h"
#include "temp_folder.h"

namespace {

using namespace settings_test;

// Ties every test to a settings object of its own. GetInstance makes the object on demand over the
// configuration file in the temporary program folder, and TearDown drops it, so the next test
// cannot see values, a data root or records left in memory by this one.
class GlobalDataTest : public TempFolderTest {
 protected:
  void TearDown() override { CGlobalData::DestroyInstance(); }
  // Asks for the instance on every call instead of keeping a reference, so a call made after a
  // DestroyInstance in the middle of a test reaches the new object and not the destroyed one.
  CGlobalData& Global() { return *CGlobalData::GetInstance(); }
  fs::path File() const { return folder / "config.xml"; }
  static Geo_string Path(const fs::path& path) { return Geo_PathFromNative(path.string()); }
};

TEST_F(GlobalDataTest, DefaultFileKeepsTheBuiltInCollectSettings) {
  int ptNum = 0, linePtNum = 0, seqLineIntl = 0;
  Global().GetCollectSettings(ptNum, linePtNum, seqLineIntl);
  // Packs the three numbers into one so that a single check covers them: 5, 5 and 3 give 500 + 50
  // + 3 = 553. The digits stay readable as long as the last two numbers are below ten.
  EXPECT_EQ(ptNum * 100 + linePtNum * 10 + seqLineIntl, 553);
  // The test wrote no file itself, so the one found here was made by the settings object.
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_EQ(Global().GetAccuracy(), 99.0);
  EXPECT_FALSE(Global().IsNetVersion());
}

TEST_F(GlobalDataTest, CollectSettingsAreReadUpToTheFirstMissingKeyAndWrittenThrough) {
  WriteBytes(File(), ConfigDocument("<VeltoGPSCollec_Config><ptNum>7</ptNum><linePtNum/>"
                                    "<seqLineIntl>2</seqLineIntl></VeltoGPSCollec_Config>"));
  int ptNum = 0, linePtNum = 0, seqLineIntl = 0;
  Global().GetCollectSettings(ptNum, linePtNum, seqLineIntl);
  // The file says 7, nothing and 2, yet the answer is 7, 5 and 3. A key without text counts as
  // missing and ends the reading there, so the 2 behind it is not taken and the last two numbers
  // keep their built-in values.
  EXPECT_EQ(ptNum * 100 + linePtNum * 10 + seqLineIntl, 753);

  ASSERT_TRUE(Global().SetCollectSettings(10, 4, 2));
  Global().GetCollectSettings(ptNum, linePtNum, seqLineIntl);
  EXPECT_EQ(ptNum * 100 + linePtNum * 10 + seqLineIntl, 1042);
  // Drops the values held in memory. The same 1042 (10, 4 and 2) from the next object can then
  // come only from the file, which proves that SetCollectSettings wrote it.
  CGlobalData::DestroyInstance();
  Global().GetCollectSettings(ptNum, linePtNum, seqLineIntl);
  EXPECT_EQ(ptNum * 100 + linePtNum * 10 + seqLineIntl, 1042);
}

// The port is 8850 unless all three keys exist; the default file has them
// all, without text.
TEST_F(GlobalDataTest, ServerRead) {
  // In the first row the port key exists but has no text, and it reads as 0 instead of the preset.
  // In the second row the 9000 in the file is ignored because the id key is missing, while the
  // address before it is still taken.
  const struct {
    const char* name;
    std::string file;  // empty: the default file
    const wchar_t* address;
    int port;
  } cases[] = {
      {"default file", "", L"", 0},
      {"no id key",
       ConfigDocument("<VeltoComm_Config><ip>10.0.0.1</ip><port>9000</port></VeltoComm_Config>"),
       L"10.0.0.1", 8850},
      {"all three",
       ConfigDocument("<VeltoComm_Config><ip>10.0.0.1</ip><port>9000</port>"
                      "<id>张三</id></VeltoComm_Config>"),
       L"10.0.0.1", 9000},
      {"no section", ConfigDocument("<VeltoData_Config/>"), L"", 8850},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the file of the row before. A row with an empty `file` needs none to exist, so that
    // the object makes its default one.
    fs::remove(File());
    if (!c.file.empty()) WriteBytes(File(), c.file);
    // The outputs start with values no row expects, so an output that LoadServer leaves untouched
    // fails the checks instead of passing by chance.
    Geo_string address = L"x", user = L"x";
    int port = -1;
    Global().LoadServer(address, port, user);
    EXPECT_EQ(address, Geo_string(c.address));
    EXPECT_EQ(port, c.port);
    CGlobalData::DestroyInstance();
  }
  // A file that cannot be loaded at all: the preset values.
  setenv("OMBRIX_PROGRAM_DIR", (folder / "missing" / "folder").c_str(), 1);
  Geo_string address = L"x", user = L"x";
  int port = -1;
  Global().LoadServer(address, port, user);
  EXPECT_TRUE(address.empty());
  EXPECT_TRUE(user.empty());
  // This is 8850 where the default file gave 0: a port key without text and a file that cannot be
  // loaded are two different cases, and only the second leaves the preset in place.
  EXPECT_EQ(port, 8850);
}

TEST_F(GlobalDataTest, WorkingModeChangesAtTheNextLoad) {
  EXPECT_EQ(Global().LoadVersionMode(), 0);
  ASSERT_TRUE(Global().WriteVersionMode(1));
  // WriteVersionMode has changed the file alone. The live mode stays as it was until
  // LoadVersionMode reads the file again, so code that writes the mode must not expect
  // IsNetVersion to follow at once.
  EXPECT_FALSE(Global().IsNetVersion());
  EXPECT_EQ(Global().LoadVersionMode(), 1);
  EXPECT_TRUE(Global().IsNetVersion());
}

TEST_F(GlobalDataTest, DestroyInstanceTwiceDestroysOnce) {
  CGlobalData* first = CGlobalData::GetInstance();
  EXPECT_EQ(CGlobalData::GetInstance(), first);
  CDataGPGGA gga;
  // Marks the first object by its contents. Comparing pointers after the destruction would prove
  // nothing, because a new object may be placed at the same address.
  gga.satellites = 7;
  first->SetGga(gga);
  CGlobalData::DestroyInstance();
  CGlobalData::DestroyInstance();              // the slot is empty: nothing happens
  EXPECT_EQ(Global().GetGga().satellites, 0);  // a new object
}

TEST_F(GlobalDataTest, LowBatteryIsBelowTenPercent) {
  // The limit itself is not low: 9 is low, 10 is not. The row with 255, above any real percentage,
  // must not raise the warning either.
  const struct {
    int percent;
    bool low;
  } cases[] = {{9, true}, {0, true}, {10, false}, {100, false}, {255, false}};
  for (const auto& c : cases) {
    SimulateBatteryPercent(c.percent);
    EXPECT_EQ(Global().IsLowBattery(), c.low) << c.percent;
  }
  SimulateBatteryPercent(-1);
}

TEST_F(GlobalDataTest, SoundCuesPlayTheirResources) {
  // PlayedSounds returns a list that is compared whole, so cues recorded before this test have to
  // be cleared first.
  ClearPlayedSounds();
  Global().PlayStartSound();
  Global().PlaySound351();
  Global().PlaySound352();
  Global().PlayGpsStateSound(true);
  Global().PlayGpsStateSound(false);
  Global().PlayPointSound();
  Global().PlayToolSound();
  // One resource number for each call, in the order of the calls. The GPS state cue is the one
  // that depends on its argument: true plays 371 and false plays 372.
  EXPECT_EQ(PlayedSounds(), (std::vector<int>{350, 351, 352, 371, 372, 353, 354}));
}

// Without a fix the device clock; with one, the RMC's local date and time.
TEST_F(GlobalDataTest, GnssTime) {
  int y, mo, d, h, mi, s;
  Global().GetGnssTime(y, mo, d, h, mi, s);
  SYSTEMTIME now;
  GetLocalTime(&now);
  // Both times are turned into seconds before they are compared, so a minute, an hour or a day
  // that ends between the two clock readings makes a difference of a second and not of whole
  // fields. The signed type lets the difference be negative.
  const auto gnss = static_cast<std::int64_t>(Geo_DateToSeconds(y, mo, d, h, mi, s));
  const auto device = static_cast<std::int64_t>(
      Geo_DateToSeconds(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond));
  EXPECT_LE(std::abs(device - gnss), 2);

  CDataGPRMC rmc;
  // The sentence gives 16:30:00 UTC on 31 December 2024. In a zone eight hours ahead this is
  // 00:30:00 on 1 January 2025, so the conversion to local time can change the day, the month and
  // the year together.
  ASSERT_TRUE(rmc.Parse(L"163000,A,3030.0000,N,11630.0000,E,0.0,0.0,311224,,"));
  Global().SetRmc(rmc);
  CDataGPGGA gga;
  ASSERT_TRUE(gga.Parse(L"163000,3030.0000,N,11630.0000,E,1,08,0.9,20.0,M,,M,,"));
  Global().SetGga(gga);
  // Without a fix GetGnssTime answers from the device clock, and the comparison below would then
  // be testing the wrong source.
  ASSERT_TRUE(Global().HasFix());
  Global().GetGnssTime(y, mo, d, h, mi, s);
  EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, s}),
            std::vector<int>({rmc.year, rmc.month, rmc.day, rmc.hour, rmc.minute, rmc.second}));
}

TEST_F(GlobalDataTest, ReceiverSettingsLoadAndStore) {
  GpsConfig config;
  // A mark that must survive the load: a number key without text leaves the caller's value alone.
  // LoadServer treats its port differently and turns an empty text into 0.
  config.HardType = 5;
  EXPECT_EQ(Global().LoadGpsConfig(config), 2);  // every key there, without text
  EXPECT_EQ(config.HardType, 5);
  EXPECT_TRUE(config.DGPSIP.empty());

  config.HardType = 4;
  config.DGPSUserName = L"测量员";
  // The bytes are taken before StoreGpsConfig and compared after it, because storing changes the
  // record in memory and must not touch the file. SetGpsConfig, tested further down, does both.
  const std::string before = ReadBytes(File());
  Global().StoreGpsConfig(config);
  EXPECT_EQ(Global().GetGpsConfig(), config);
  EXPECT_EQ(Global().GetHardType(), 4);
  EXPECT_EQ(ReadBytes(File()), before);

  CGlobalData::DestroyInstance();
  WriteBytes(File(), ConfigDocument("<VeltoGPS_Config><HardType>3</HardType><ReciverType>9"
                                    "</ReciverType></VeltoGPS_Config>"));
  GpsConfig partial;
  // The result tells how complete the section was: 2 when every key was there, as above, and 1
  // when a part was missing. Keys that are missing leave the caller's members as they were, here
  // Baud at its default.
  EXPECT_EQ(Global().LoadGpsConfig(partial), 1);
  EXPECT_EQ(partial.HardType, 3);
  EXPECT_EQ(partial.ReciverType, 9);
  EXPECT_EQ(partial.Baud, GpsConfig().Baud);
}

// The bridge's twelve values in GBK reach the stored record and the file;
// HardType and Glonass stay. The fourteen values replace everything.
TEST_F(GlobalDataTest, ReceiverConfigurationSentenceIsStoredAndSaved) {
  // HardType and Glonass get values of their own here because the shorter sentence does not carry
  // them. Their survival shows that the twelve values are merged into the stored record and do not
  // replace it.
  GpsConfig stored;
  stored.HardType = 1;
  stored.Glonass = 1;
  Global().StoreGpsConfig(stored);

  CDataGPRCG rcg;
  // The four escaped bytes are the user name 用户 in GBK, as the narrow text arrives from the
  // bridge. The values follow the order of the keys checked below, with HardType and Glonass left
  // out: 24 is ReciverType, 4 is Port, 115200 is Baud.
  ASSERT_TRUE(rcg.Parse(Geo_string(
      std::string("24,4,115200,7,2101,127.0.0.1,0,1,RTCM32,\xD3\xC3\xBB\xA7,secret,0"))));
  ASSERT_TRUE(Global().SetGpsConfig(rcg));
  const GpsConfig got = Global().GetGpsConfig();
  EXPECT_EQ(got.HardType, 1);
  EXPECT_EQ(got.Glonass, 1);
  EXPECT_EQ(got.Baud, 115200);
  EXPECT_EQ(got.DGPServerType, 1);
  EXPECT_EQ(got.DGPSUserName, Geo_string(L"用户"));
  EXPECT_EQ(SectionKeys(File().string(), "VeltoGPS_Config"),
            " HardType=1\n ReciverType=24\n Port=4\n Baud=115200\n Glonass=1\n DGPSSource=7\n"
            " DGPSPort=2101\n DGPSIP=127.0.0.1\n DGPSSourceBase=0\n DGPServerType=1\n"
            " DGPSNtripServerName=RTCM32\n DGPSUserName=用户\n DGPSPassWord=secret\n"
            " DGPStationID=0\n");
  // The key list above shows decoded text, so the encoding needs this check on the raw bytes: the
  // name must stand in the file in GBK, just as it arrived.
  EXPECT_NE(ReadBytes(File()).find("<DGPSUserName>\xD3\xC3\xBB\xA7</DGPSUserName>"),
            std::string::npos);

  ASSERT_TRUE(rcg.Parse(L"6,31,7,9600,0,0,80,none,0,0,none,none,none,3"));
  ASSERT_TRUE(Global().SetGpsConfig(rcg));
  EXPECT_EQ(Global().GetGpsConfig(), rcg.config);
  // Starts from a default record, so equality with the sentence's record, together with the result
  // 2, shows that the whole record reached the file and not just the memory.
  GpsConfig fromFile;
  EXPECT_EQ(Global().LoadGpsConfig(fromFile), 2);
  EXPECT_EQ(fromFile, rcg.config);
}

TEST_F(GlobalDataTest, InitDataRootWithoutAPathMakesTheProgramFoldersRoot) {
  ASSERT_TRUE(Global().InitDataRoot());
  const fs::path root = folder / "VMapData";
  for (const char* sub : {"Project", "Map", "NetProject"})
    EXPECT_TRUE(fs::is_directory(root / sub));
  Geo_string path;
  int type = -1;
  Global().GetDataRoot(path, type);
  EXPECT_EQ(path, Path(root));
  EXPECT_EQ(type, CGlobalData::kDirInProgramFolder);
  // The list is compared whole, so it also fixes the order of the keys and that NetProject,
  // although its folder is made, has no key of its own.
  EXPECT_EQ(SectionKeys(File().string(), "VeltoData_Config"),
            " Path=" + root.string() + "\n DirType=0\n WorkPath=" + (root / "Project").string() +
                "\n WorkType=0\n MapPath=" + (root / "Map").string() + "\n MapType=0\n");
}

// A root on a card that was taken out.
TEST_F(GlobalDataTest, VanishedPathSwitchesToTheProgramFolderAndRewritesTheKeys) {
  // Names the card's root without creating it. All three paths in the file therefore point to
  // folders that do not exist, and their types are 1, so every one of the six keys has to change.
  const std::string card = (folder / "card" / "VMapData").string();
  WriteBytes(File(), ConfigDocument("<VeltoData_Config><Path>" + card +
                                    "</Path><DirType>1</DirType><WorkPath>" + card +
                                    "/Project</WorkPath><WorkType>1</WorkType><MapPath>" + card +
                                    "/Map</MapPath><MapType>1</MapType></VeltoData_Config>"));
  ASSERT_TRUE(Global().InitDataRoot());
  const fs::path root = folder / "VMapData";
  EXPECT_EQ(SectionKeys(File().string(), "VeltoData_Config"),
            " Path=" + root.string() + "\n DirType=0\n WorkPath=" + (root / "Project").string() +
                "\n WorkType=0\n MapPath=" + (root / "Map").string() + "\n MapType=0\n");

  // Once the card is back, its root is taken as configured.
  fs::create_directories(card);
  ASSERT_TRUE(Global().SaveDataPath(Geo_string(card), CGlobalData::kDirOnStorageCard));
  // Read after SaveDataPath, so that the comparison at the end covers InitDataRoot alone: a root
  // accepted as configured must cause no write.
  const std::string before = ReadBytes(File());
  ASSERT_TRUE(Global().InitDataRoot());
  Geo_string path;
  int type = -1;
  Global().GetDataRoot(path, type);
  EXPECT_EQ(path, Geo_string(card));
  EXPECT_EQ(type, CGlobalData::kDirOnStorageCard);
  EXPECT_EQ(ReadBytes(File()), before);
}

// A configuration file that names its root by absolute path, as every
// version writes it, copied along with its program folder: a root of the
// program folder must be this folder's own, while a storage card's root
// stays the card's, and a file naming this folder's root is left as it is.
TEST_F(GlobalDataTest, ARootInAnotherProgramFolderGivesWayToThisFoldersOwn) {
  // Stands for the program folder the file was copied from. It lives until the end of the test, so
  // its root can still be reached and is refused for its place, not for being gone.
  const ombrix_test::TempFolder original;
  const fs::path ownRoot = folder / "VMapData";
  const fs::path otherRoot = fs::path(original.path()) / "VMapData";
  const fs::path card = fs::path(original.path()) / "card" / "VMapData";
  const struct {
    const char* name;
    fs::path configured;
    int type;
    fs::path root;
  } cases[] = {
      {"the original folder's", otherRoot, CGlobalData::kDirInProgramFolder, ownRoot},
      {"this folder's own", ownRoot, CGlobalData::kDirInProgramFolder, ownRoot},
      {"a storage card's", card, CGlobalData::kDirOnStorageCard, card},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All three roots exist in every row. A root that gives way therefore cannot be doing so
    // because its folder is missing, which is the case of the vanished card above.
    for (const fs::path& root : {ownRoot, otherRoot, card}) fs::create_directories(root);
    const std::string configured = c.configured.string();
    WriteBytes(File(),
               ConfigDocument("<VeltoData_Config><Path>" + configured + "</Path><DirType>" +
                              std::to_string(c.type) + "</DirType><WorkPath>" + configured +
                              "/Project</WorkPath><WorkType>" + std::to_string(c.type) +
                              "</WorkType><MapPath>" + configured + "/Map</MapPath><MapType>" +
                              std::to_string(c.type) + "</MapType></VeltoData_Config>"));
    const std::string before = ReadBytes(File());
    CGlobalData::DestroyInstance();
    ASSERT_TRUE(Global().InitDataRoot());
    Geo_string path;
    int type = -1;
    Global().GetDataRoot(path, type);
    EXPECT_EQ(path, Path(c.root));
    Geo_string projects;
    ASSERT_TRUE(Global().GetProjectFolder(projects));
    EXPECT_EQ(projects, Path(c.root / "Project"));
    // Two rows keep the configured root, and for them the file must stay the same byte for byte.
    // The literal zeros in the other branch hold because the one row that gets there ends in the
    // program folder's root.
    if (c.root == c.configured) {
      EXPECT_EQ(ReadBytes(File()), before);
    } else {
      EXPECT_EQ(SectionKeys(File().string(), "VeltoData_Config"),
                " Path=" + c.root.string() +
                    "\n DirType=0\n WorkPath=" + (c.root / "Project").string() +
                    "\n WorkType=0\n MapPath=" + (c.root / "Map").string() + "\n MapType=0\n");
    }
  }
}

TEST_F(GlobalDataTest, InitDataRootFailsWhenNoRootCanBeMade) {
  // A plain file with the root's name makes the folder impossible to create, whatever rights the
  // user running the test has.
  WriteBytes(folder / "VMapData", "a file in the way");
  EXPECT_FALSE(Global().InitDataRoot());
  Geo_string path;
  int type = -1;
  Global().GetDataRoot(path, type);
  EXPECT_TRUE(path.empty());
  // The seven characters are a blank, the key's name, the equals sign and the line end. They show
  // that Path is still without text, so the root that could not be made was not written down.
  EXPECT_EQ(SectionKeys(File().string(), "VeltoData_Config").substr(0, 7), " Path=\n");
}

TEST_F(GlobalDataTest, CreateDataFolders) {
  const fs::path root = folder / "root";
  EXPECT_FALSE(CGlobalData::CreateDataFolders(L""));
  // One level is created, not a chain: the parent `no` does not exist, so the call fails.
  EXPECT_FALSE(CGlobalData::CreateDataFolders(Path(folder / "no" / "parent")));
  ASSERT_TRUE(CGlobalData::CreateDataFolders(Path(root)));
  fs::remove(root / "Map");
  // A root that exists is not repaired.
  EXPECT_TRUE(CGlobalData::CreateDataFolders(Path(root)));
  EXPECT_FALSE(fs::exists(root / "Map"));
  EXPECT_TRUE(fs::is_directory(root / "NetProject"));
}

TEST_F(GlobalDataTest, FolderAndFileNameTests) {
  fs::create_directory(folder / "Sub");
  WriteBytes(folder / "Sub" / "Data.xml", "x");
  fs::create_directory_symlink(folder / "Sub", folder / "link");
  // A folder passes both tests and a file just the second. The link passes as a folder because it
  // is followed to its target.
  const struct {
    fs::path path;
    bool folderExists, nameExists;
  } cases[] = {
      {folder / "Sub", true, true},
      {folder / "link", true, true},
      {folder / "Sub" / "Data.xml", false, true},
      {folder / "Sub" / "data.xml", false, false},  // letter case counts
      {folder / "Sub" / "DATA.XML", false, false},
      {folder / "Sub" / "missing", false, false},
      {folder / "nothing" / "Data.xml", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    EXPECT_EQ(CGlobalData::FolderExists(Path(c.path)), c.folderExists);
    EXPECT_EQ(CGlobalData::FileNameExists(Path(c.path)), c.nameExists);
  }
  EXPECT_FALSE(CGlobalData::FolderExists(L""));
  // Sub does hold a Data.xml, but a bare name says no folder to look in, so the answer is false.
  EXPECT_FALSE(CGlobalData::FileNameExists(L"Data.xml"));
  EXPECT_TRUE(CGlobalData::FolderExists(Path(folder / "Sub") + L"/"));
}

// A storage card finds a file under any letter case; an exact name wins,
// and of several other spellings the least in byte order, whatever order
// the folder lists them in.
TEST_F(GlobalDataTest, FilesAreFoundAsAStorageCardFindsThem) {
  fs::create_directory(folder / "Card");
  for (const char* name : {"meter_db.dat", "Meter_DB.dat", "METER_DB.DAT", "Only.TXT", "测量.DB"})
    WriteBytes(folder / "Card" / name, "x");
  fs::create_directory(folder / "Card" / "Sub");
  // The third row shows the choice among other spellings. No entry is exactly meter_DB.DAT, so
  // three candidates remain. In byte order capitals come before small letters, which puts
  // METER_DB.DAT before Meter_DB.dat (E before e) and before meter_db.dat (M before m).
  const struct {
    const char* asked;
    const char* found;  // null: none
  } cases[] = {
      {"meter_db.dat", "meter_db.dat"},
      {"METER_DB.DAT", "METER_DB.DAT"},
      {"meter_DB.DAT", "METER_DB.DAT"},
      {"only.txt", "Only.TXT"},
      {"测量.db", "测量.DB"},
      {"sub", "Sub"},  // a folder is an entry of the listing too
      {"only.tx", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    const std::optional<Geo_string> found =
        FindFileInFolder(Path(folder / "Card") + L"/" + Geo_PathFromNative(c.asked));
    // Must stop the test on a mismatch, because the next check dereferences `found`.
    ASSERT_EQ(found.has_value(), c.found != nullptr);
    if (c.found) {
      EXPECT_EQ(*found, Path(folder / "Card" / c.found));
    }
    EXPECT_EQ(
        CGlobalData::FileExistsInFolder(Path(folder / "Card") + L"/" + Geo_PathFromNative(c.asked)),
        c.found != nullptr);
  }
  // The handheld's separator, and no folder that can be listed.
  EXPECT_EQ(FindFileInFolder(Path(folder / "Card") + L"\\ONLY.txt"),
            Path(folder / "Card" / "Only.TXT"));
  EXPECT_FALSE(FindFileInFolder(Path(folder / "None" / "meter_db.dat")));
  EXPECT_FALSE(FindFileInFolder(L"meter_db.dat"));
}

// The projects and the base maps are the live root's, whatever folders the
// file names (a program folder copied names the old folder's); without a
// live root they stay in the program folder, never at the root of the file
// system. A MapType that is not 0 names the database source, whose
// connection text the file keeps.
TEST_F(GlobalDataTest, ProjectAndBaseMapFoldersFollowTheLiveRoot) {
  // Gives the file a root that differs from every live root below, so each answer shows which of
  // the two it was built from.
  ASSERT_TRUE(Global().SaveDataPath(L"/other/VMapData", 0));
  ASSERT_TRUE(Global().WriteMapPath(L"/other/VMapData/Map", 0));
  const struct {
    const wchar_t* liveRoot;
    int mode;
    int mapType;
    Geo_string projects;
    Geo_string baseMaps;
  } cases[] = {
      {L"", 0, 0, Path(folder / "Project"), Path(folder / "Map")},
      {L"/data/root", 0, 0, L"/data/root/Project", L"/data/root/Map"},
      {L"/data/root", 1, 0, L"/data/root/NetProject", L"/data/root/Map"},
      {L"/data/root", 0, 1, L"/data/root/Project", L"/other/VMapData/Map"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << Geo_ToUTF8(c.liveRoot) << " " << c.mode << " " << c.mapType);
    // The mode has to be written and then loaded, since the write alone leaves the live mode
    // unchanged and GetProjectFolder would go on choosing by the old one.
    ASSERT_TRUE(Global().WriteVersionMode(c.mode));
    Global().LoadVersionMode();
    ASSERT_TRUE(Global().WriteMapPath(L"/other/VMapData/Map", c.mapType));
    Global().SetDataRoot(c.liveRoot, CGlobalData::kDirOnStorageCard);
    Geo_string projects, baseMaps;
    int mapType = -1;
    EXPECT_TRUE(Global().GetProjectFolder(projects));
    EXPECT_EQ(projects, c.projects);
    Global().GetBaseMapFolder(baseMaps, mapType);
    EXPECT_EQ(baseMaps, c.baseMaps);
    EXPECT_EQ(mapType, c.mapType);
  }
}

// A data root is held for the object's life: another program (util-linux
// flock here) finds it held, and one that another holds is refused with
// its folder named; the same root reached again is held already.
TEST_F(GlobalDataTest, ADataRootIsHeldWhileTheObjectLives) {
  const fs::path root = folder / "card" / "VMapData";
  const fs::path other = folder / "other";
  fs::create_directories(root);
  fs::create_directories(other);
  fs::create_directory_symlink(root, folder / "link");
  // The question has to come from another process. This one is granted its own root again, as the
  // call through the link shows, so asking here would not tell held from free.
  const auto freeForAnother = [](const fs::path& path) {
    return ombrix_test::FreeForAnotherProcess(path.string());
  };
  // An empty text means success. A refusal returns the message to show, followed by a line break
  // and the folder.
  EXPECT_EQ(Global().HoldDataRoot(Path(root)), Geo_string());
  EXPECT_FALSE(freeForAnother(root));
  // The link has another path text but leads to the same folder, so roots must be told apart by
  // the folder they reach and not by their spelling.
  EXPECT_EQ(Global().HoldDataRoot(Path(folder / "link")), Geo_string());
  // Held by another program: refused, and this one's roots kept.
  {
    const ombrix_test::FolderLockHolder peer(other.string());
    EXPECT_EQ(Global().HoldDataRoot(Path(other)),
              Geo_string(L"数据目录已被另一个程序使用，同一数据目录不能同时运行两个程序！\n") +
                  Path(other));
  }
  EXPECT_EQ(Global().HoldDataRoot(Path(folder / "missing")),
            Geo_string(L"无法锁定目录（目录不存在），程序不能在该目录中运行！\n") +
                Path(folder / "missing"));
  // After two refusals the first root must still be held: a failed request gives up nothing that
  // was obtained before.
  EXPECT_FALSE(freeForAnother(root));
  CGlobalData::DestroyInstance();
  EXPECT_TRUE(freeForAnother(root));
}

TEST_F(GlobalDataTest, LastOfTheExistingStorageCardsWins) {
  const fs::path a = folder / "card a", b = folder / "卡 b";
  fs::create_directory(a);
  fs::create_directory(b);
  // The first two rows hold the same cards in opposite order, so the winner is decided by place in
  // the list and not by name. In the third the last entry does not exist and is passed over, which
  // leaves the one before it.
  const struct {
    std::string setting;  // empty: unset
    fs::path card;        // empty: none
  } cases[] = {
      {a.string() + ":" + b.string(), b},
      {b.string() + ":" + a.string(), a},
      {a.string() + ":" + (folder / "gone").string(), a},
      {(folder / "gone").string(), {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    if (c.setting.empty())
      unsetenv("OMBRIX_STORAGE_CARDS");
    else
      setenv("OMBRIX_STORAGE_CARDS", c.setting.c_str(), 1);
    // Starts with a stale text, which must be emptied when no card is found and not left for the
    // caller to use.
    Geo_string card = L"old";
    EXPECT_EQ(FindStorageCard(card), !c.card.empty());
    EXPECT_EQ(card, Path(c.card));
  }
  unsetenv("OMBRIX_STORAGE_CARDS");
}

// The other tests build their expected paths from `folder`, so this equality is what they rest on.
TEST_F(GlobalDataTest, ProgramFolderIsTheConfiguredOne) {
  EXPECT_EQ(GetProgramFolder(), Path(folder));
}

}  // namespace
