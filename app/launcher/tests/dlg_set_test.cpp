// The settings page over a temporary program folder and storage card: the
// working mode written for the next start, and the data root moved between
// the machine's memory and the card, with the web tile cache following it.
#include "launcher/dlg_set.h"

#include <stdlib.h>

#include "engine_binding/engine_binding.h"
#include "folder_lock_holder.h"
#include "geo_path.h"
#include "itf_remote_layer.h"
#include "launcher_fixture.h"
#include "screen_mode.h"
#include "ui/screen_metrics.h"

namespace launcher_test {
namespace {

const QString kMemory = QStringLiteral("机器内存");
const QString kCardName = QStringLiteral("存储卡");

class SettingsPageTest : public PageTest {
 public:
  void SetUp() override {
    PageTest::SetUp();
    ASSERT_TRUE(CGlobalData::GetInstance()->InitDataRoot());
    AddWebLayerInGroup();
  }
  void TearDown() override {
    unsetenv("OMBRIX_STORAGE_CARDS");
    PageTest::TearDown();
  }

  void InsertCard() {
    fs::create_directory(card);
    setenv("OMBRIX_STORAGE_CARDS", card.c_str(), 1);
  }

  // The web tile layer inside a group layer, behind a vector layer.
  void AddWebLayerInGroup() {
    auto group = NewObject<ITF_GroupLayer>(L"Gis_GroupLayer", L"ITF_GroupLayer");
    ASSERT_TRUE(group);
    Layer layer;
    ASSERT_TRUE(EngineLoadRemoteLayer(layer));
    ASSERT_TRUE(web.QueryFrom(layer.get(), L"ITF_RemoteLayer"));
    ASSERT_TRUE(group->AddLayer(layer.get()));
    // The map takes only layers in its display's units.
    Trans()->SetMapUnits(group->GetMapUnits());
    ASSERT_TRUE(map->AddLayer(Layer(group.get())));
  }

  std::unique_ptr<CDlgSet> Page() {
    auto page = std::make_unique<CDlgSet>(nullptr, map.get());
    page->show();
    return page;
  }

  std::string ConfigFile() const { return (folder / "config.xml").string(); }

  static std::string Root() {
    Geo_string root;
    int type = -1;
    CGlobalData::GetInstance()->GetDataRoot(root, type);
    return Utf8(root) + "|" + std::to_string(type);
  }

  // The data section as the file holds it for a root and its type: the
  // layers are files of the root's folders on either storage.
  static std::string DataKeys(const fs::path& root, int type) {
    return " Path=" + root.string() + "\n DirType=" + std::to_string(type) +
           "\n WorkPath=" + (root / "Project").string() + "\n WorkType=0" +
           "\n MapPath=" + (root / "Map").string() + "\n MapType=0\n";
  }

  const fs::path card = folder / "存储卡";
  Gis_ObjPtr<ITF_RemoteLayer> web;
};

TEST_F(SettingsPageTest, StorageListOffersTheCardOnlyWhenThereIsOne) {
  struct Case {
    bool insert;
    QStringList entries;
  } cases[] = {{false, {kMemory}}, {true, {kMemory, kCardName}}};
  for (const Case& c : cases) {
    if (c.insert) InsertCard();
    auto page = Page();
    EXPECT_EQ(EntriesOf(*page, CDlgSet::IDC_COMBO_STORAGE), c.entries);
    EXPECT_EQ(TextOf(*page, CDlgSet::IDC_COMBO_STORAGE), kMemory);
    EXPECT_EQ(EntriesOf(*page, CDlgSet::IDC_COMBO_MODE), QStringList({"网络版", "基础版"}));
  }
}

// Only a change of mode is written, and it waits for the next start.
TEST_F(SettingsPageTest, ModeIsWrittenOnlyWhenItChanges) {
  struct Case {
    bool running;  // network mode
    QString chosen;
    Messages messages;
    const char* versinNet;  // in the file afterwards; null: the file unchanged
  } cases[] = {
      {false, "基础版", {}, nullptr},
      {false, "网络版", {L"版本设置成功,程序重启后生效！"}, "1"},
      {true, "网络版", {}, nullptr},
      {true, "基础版", {L"版本设置成功,程序重启后生效！"}, "0"},
  };
  for (const Case& c : cases) {
    SetNetworkMode(c.running);
    const std::string before = ReadBytes(ConfigFile());
    auto page = Page();
    EXPECT_EQ(TextOf(*page, CDlgSet::IDC_COMBO_MODE), c.running ? "网络版" : "基础版");
    Choose(*page, CDlgSet::IDC_COMBO_MODE, c.chosen);
    Press(*page, CDlgSet::IDC_BUTTON_MODE);
    EXPECT_EQ(TakeMessages(), c.messages) << c.chosen.toStdString();
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(CGlobalData::GetInstance()->IsNetVersion(), c.running);
    if (c.versinNet) {
      EXPECT_NE(SectionKeys(ConfigFile(), "VeltoVMI_Config")
                    .find(std::string(" versinNet=") + c.versinNet + "\n"),
                std::string::npos);
    } else {
      EXPECT_EQ(ReadBytes(ConfigFile()), before);
    }
  }
}

// The root moves to the card and back: the three paths with their type
// in one file, the live root, the tile cache and the page's choice.
TEST_F(SettingsPageTest, StorageChangeMovesTheRootAndItsPaths) {
  InsertCard();
  struct Case {
    QString chosen;
    fs::path root;
    int type;
  } cases[] = {{kCardName, card / "VMapData", 1}, {kMemory, folder / "VMapData", 0}};
  for (const Case& c : cases) {
    auto page = Page();
    Choose(*page, CDlgSet::IDC_COMBO_STORAGE, c.chosen);
    Press(*page, CDlgSet::IDC_BUTTON_STORAGE);
    EXPECT_EQ(TakeMessages(), Messages{L"存储路径设置成功！"});
    EXPECT_EQ(SectionKeys(ConfigFile(), "VeltoData_Config"), DataKeys(c.root, c.type));
    // A root made here gets its three folders; one that exists is taken as it is.
    if (c.type == 1) {
      for (const char* sub : {"Project", "Map", "NetProject"})
        EXPECT_TRUE(fs::is_directory(c.root / sub)) << sub;
    }
    EXPECT_EQ(Root(), c.root.string() + "|" + std::to_string(c.type));
    EXPECT_EQ(Utf8(web->GetCacheDir()), (c.root / "GMap").string() + "/");
    EXPECT_EQ(TextOf(*Page(), CDlgSet::IDC_COMBO_STORAGE), c.chosen);
  }
}

// A root that cannot be made, or a file that cannot be written, changes
// nothing but says so; the tile cache stays with the configured root.
TEST_F(SettingsPageTest, FailedStorageChangeLeavesEverythingAsItWas) {
  InsertCard();
  const std::string root = Root();
  const std::string cache = (folder / "VMapData" / "GMap").string() + "/";
  {
    SCOPED_TRACE("a file where the root would be");
    WriteBytes(card / "VMapData", "not a folder");
    const std::string before = ReadBytes(ConfigFile());
    auto page = Page();
    Choose(*page, CDlgSet::IDC_COMBO_STORAGE, kCardName);
    Press(*page, CDlgSet::IDC_BUTTON_STORAGE);
    EXPECT_EQ(TakeMessages(), Messages{L"创建默认路径失败！"});
    EXPECT_EQ(ReadBytes(ConfigFile()), before);
    EXPECT_EQ(Root(), root);
    EXPECT_EQ(Utf8(web->GetCacheDir()), cache);
    fs::remove(card / "VMapData");
  }
  {
    SCOPED_TRACE("the configuration replaced by a folder");
    fs::remove(ConfigFile());
    fs::create_directory(ConfigFile());
    auto page = Page();
    Choose(*page, CDlgSet::IDC_COMBO_STORAGE, kCardName);
    Press(*page, CDlgSet::IDC_BUTTON_STORAGE);
    EXPECT_EQ(TakeMessages(), Messages{L"创建默认路径失败！"});
    EXPECT_EQ(Root(), root);
    Choose(*page, CDlgSet::IDC_COMBO_MODE, "网络版");
    Press(*page, CDlgSet::IDC_BUTTON_MODE);
    EXPECT_EQ(TakeMessages(), Messages{L"版本设置失败！"});
    EXPECT_FALSE(CGlobalData::GetInstance()->IsNetVersion());
  }
}

// The card's root, in use by another program (util-linux flock holds it
// here): the change is refused with the root named, and the program stays
// on its own root. Once it is free, the change is made and this program
// holds the card's root.
TEST_F(SettingsPageTest, ARootInUseByAnotherProgramIsRefused) {
  InsertCard();
  const fs::path root = card / "VMapData";
  fs::create_directory(root);
  const std::string before = ReadBytes(ConfigFile());
  const std::string live = Root();
  ombrix_test::FolderLockHolder peer(root.string());
  auto page = Page();
  Choose(*page, CDlgSet::IDC_COMBO_STORAGE, kCardName);
  Press(*page, CDlgSet::IDC_BUTTON_STORAGE);
  EXPECT_EQ(TakeMessages(),
            Messages{L"数据目录已被另一个程序使用，同一数据目录不能同时运行两个程序！\n" +
                     Geo_PathFromNative(root.string()).toWString()});
  EXPECT_EQ(ReadBytes(ConfigFile()), before);
  EXPECT_EQ(Root(), live);
  EXPECT_EQ(Utf8(web->GetCacheDir()), (folder / "VMapData" / "GMap").string() + "/");
  peer.End();

  Press(*page, CDlgSet::IDC_BUTTON_STORAGE);
  EXPECT_EQ(TakeMessages(), Messages{L"存储路径设置成功！"});
  EXPECT_EQ(Root(), root.string() + "|1");
  EXPECT_FALSE(ombrix_test::FreeForAnotherProcess(root.string()));
}

TEST_F(SettingsPageTest, Pictures) {
  InsertCard();
  for (bool hiRes : {false, true}) {
    ScreenMode screen(hiRes);
    auto page = Page();
    const QRect content(0, TitleStripHeight(), page->width(), page->height() - TitleStripHeight());
    for (int id : {CDlgSet::IDC_COMBO_MODE, int(CDlgSet::IDC_BUTTON_MODE),
                   CDlgSet::IDC_COMBO_STORAGE, CDlgSet::IDC_BUTTON_STORAGE}) {
      QWidget* control = page->GetDlgItem(id);
      EXPECT_TRUE(
          content.contains(QRect(control->mapTo(page.get(), QPoint(0, 0)), control->size())))
          << id;
    }
    SaveUiPicture(page->grab().toImage(), hiRes ? "settings-480x640" : "settings-240x320");
  }
}

}  // namespace
}  // namespace launcher_test
