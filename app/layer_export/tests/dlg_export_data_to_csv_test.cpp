// The layer export dialog run by the view's command 32885: its layer list
// and defaults, the messages of each way "转换" can end, file names that
// are refused, a write cut short, and its pictures on both screens.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <functional>

#include "dialog_tidiness.h"
#include "layer_export/dlg_export_data_to_csv.h"
#include "layer_export/layer_export_dialogs.h"
#include "layer_export_fixture.h"
#include "resources/resource_ids.h"
#include "ui_pictures.h"

namespace view_test {
namespace {

using Dlg = CDlgExportDataToCSV;

// Gives null both for an unknown id and for a control of another type; most callers use the result
// directly, so a wrong id stops the test at once.
template <class T>
T* Control(CDialog& dialog, int id) {
  return dynamic_cast<T*>(dialog.GetDlgItem(id));
}

class ExportDialogTest : public LayerExportTest {
 protected:
  // The tests rely on this order: row 0 is the layer without features, row 1 the one holding a
  // single point.
  void OpenTwoLayers(QSize screen = QSize(480, 640)) {
    using workspace_test::Field;
    StartView(screen);
    OpenExportProject({workspace_test::Item(L"道路", 3, {Field(L"名称", L"字符型")}),
                       workspace_test::Item(L"井盖", 1, {Field(L"编号", L"字符型")})});
    AddFeature(L"井盖", {{500100, 3480000, 1}}, {L"J1"});
  }
  // The dialog as the view's command opens it, with `work` done on it.
  void Run(const std::function<void(CDialog&)>& work) {
    RegisterLayerExportDialog();
    // The script has to be in place before the command, since the command runs the dialog and
    // `work` is done while it is open.
    ScriptDialog(Dlg::IDD, [&work](CDialog& dialog) { work(dialog); });
    view->OnCommand(ID_LAYER_EXPORT);
    EXPECT_EQ(RunDialogIds(), std::vector<UINT>{Dlg::IDD});
  }
  static void Pick(CDialog& dialog, int row) {
    Control<QListWidget>(dialog, Dlg::IDC_LIST_LAYERS)->setCurrentRow(row);
  }
  static void SetFileName(CDialog& dialog, const wchar_t* name) {
    Control<QLineEdit>(dialog, Dlg::IDC_EDIT_FILE_NAME)->setText(QString::fromWCharArray(name));
  }
  // "转换": the texts of the message boxes it showed.
  static std::vector<std::wstring> Convert(CDialog& dialog) {
    // The record of shown boxes keeps growing, so only those added after this position belong to
    // the present conversion.
    const std::size_t before = ShownMessageBoxes().size();
    dialog.OnCommand(Dlg::IDC_BUTTON_CONVERT);
    std::vector<std::wstring> texts;
    for (std::size_t i = before; i < ShownMessageBoxes().size(); ++i)
      texts.push_back(ShownMessageBoxes()[i].text);
    return texts;
  }
  using Texts = std::vector<std::wstring>;
};

TEST_F(ExportDialogTest, ItListsTheWorkLayersAndNamesTheFileAfterThePickedOne) {
  OpenTwoLayers();
  Run([&](CDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("数据转换"));
    auto* list = Control<QListWidget>(dialog, Dlg::IDC_LIST_LAYERS);
    // Fatal because the items are used right below; inside the lambda it leaves only the lambda,
    // and the dialog run still finishes.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("道路"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("井盖"));
    auto* extension = Control<QComboBox>(dialog, Dlg::IDC_COMBO_EXTENSION);
    EXPECT_EQ(extension->currentText(), QStringLiteral(".csv"));
    EXPECT_EQ(Control<QComboBox>(dialog, Dlg::IDC_COMBO_LENGTH_UNIT)->currentText(),
              QStringLiteral("米"));
    EXPECT_EQ(Control<QComboBox>(dialog, Dlg::IDC_COMBO_AREA_UNIT)->currentText(),
              QStringLiteral("平方米"));
    Pick(dialog, 1);
    EXPECT_EQ(Control<QLineEdit>(dialog, Dlg::IDC_EDIT_FILE_NAME)->text(), QStringLiteral("井盖"));
    auto* dms = Control<QCheckBox>(dialog, Dlg::IDC_CHECK_DMS);
    // Ticked first, so that the change of extension has something to clear.
    dms->setChecked(true);
    extension->setCurrentIndex(1);
    EXPECT_FALSE(dms->isChecked());
  });
}

// The steps share one open dialog and build on each other: the picked layer, the file name and the
// files written so far carry over to the next step.
TEST_F(ExportDialogTest, EachWayConvertCanEndShowsItsMessage) {
  OpenTwoLayers();
  const fs::path target = ProjectFolder() / (U8(L"井盖") + ".csv");
  Run([&](CDialog& dialog) {
    EXPECT_EQ(Convert(dialog), Texts{L"请选择要转换的图层!"});
    Pick(dialog, 1);
    // Emptied after the pick, because picking a layer fills in its name. Without a picked layer
    // the other message would come first.
    SetFileName(dialog, L"");
    EXPECT_EQ(Convert(dialog), Texts{L"文件名不能为空！"});
    // A name must stay one file of the project folder, and not one the
    // project keeps for itself.
    for (const wchar_t* name : {L"../x", L"a/b", L"P1", L"taskrecord", L"a\tb"}) {
      SetFileName(dialog, name);
      EXPECT_EQ(Convert(dialog), Texts{L"文件名无效！"}) << Geo_ToUTF8(name);
    }
    EXPECT_FALSE(fs::exists(ProjectFolder().parent_path() / "x.csv"));

    // Only the name needs restoring; the refused attempts left the picked layer as it was.
    SetFileName(dialog, L"井盖");
    auto* dms = Control<QCheckBox>(dialog, Dlg::IDC_CHECK_DMS);
    dms->setChecked(true);
    EXPECT_EQ(Convert(dialog), Texts{L"数据转出完成"});
    EXPECT_FALSE(dms->isChecked());
    EXPECT_TRUE(dialog.GetDlgItem(Dlg::IDC_BUTTON_CONVERT)->isEnabled());
    ASSERT_TRUE(fs::exists(target));
    // Kept to show that answering no leaves every byte of the file in place.
    const std::string old = FileBytes(target);

    // Queued beforehand because Convert returns only after the question has been answered. The
    // question is the sole text expected, as a declined export reports nothing.
    QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(Convert(dialog), Texts{L"当前工程目录下已经存在一个同名的文件，是否覆盖？"});
    EXPECT_EQ(FileBytes(target), old);

    // A write cut short by the file size limit.
    for (const int extension : {0, 1}) {
      // Both extensions are tried because the two formats reach the target by different ways.
      Control<QComboBox>(dialog, Dlg::IDC_COMBO_EXTENSION)->setCurrentIndex(extension);
      const fs::path file = ProjectFolder() / (U8(L"井盖") + (extension ? ".xls" : ".csv"));
      // The temporary stream closes at the end of the statement, so the old content is on disk
      // before the limit applies. The existing file also brings up the overwrite question.
      std::ofstream(file) << "old";
      rlimit saved{};
      getrlimit(RLIMIT_FSIZE, &saved);
      // Only the soft limit is lowered, to 40 bytes; keeping the hard limit lets the process raise
      // it again afterwards.
      const rlimit small{40, saved.rlim_max};
      // By default this signal ends the process. When it is ignored, the write itself fails and
      // the exporter can report it.
      signal(SIGXFSZ, SIG_IGN);
      setrlimit(RLIMIT_FSIZE, &small);
      QueueMessageBoxAnswer(IDYES);
      const Texts shown = Convert(dialog);
      // The limit holds for the whole process, so it is lifted before the checks, whose own output
      // might go to a file.
      setrlimit(RLIMIT_FSIZE, &saved);
      signal(SIGXFSZ, SIG_DFL);
      EXPECT_EQ(shown,
                (Texts{L"当前工程目录下已经存在一个同名的文件，是否覆盖？", L"数据转出失败！"}));
      // The old content must survive whole, neither shortened nor replaced by a partial file.
      EXPECT_EQ(FileBytes(file), "old");
    }

    // The picked layer gone from the map.
    ASSERT_TRUE(Workspace().RemoveLayer(L"井盖"));
    // The dialog still holds the layer's name, but the lookup fails before the exporter starts.
    // That is why no overwrite question appears, although the file exists.
    EXPECT_EQ(Convert(dialog), Texts{L"数据转出失败！"});
  });
}

// The parameter picks the screen: true for 480 by 640, false for 240 by 320.
class ExportDialogPictures : public ExportDialogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ExportDialogPictures, EveryControlFitsTheScreen) {
  OpenTwoLayers(GetParam() ? QSize(480, 640) : QSize(240, 320));
  Run([](CDialog& dialog) {
    EXPECT_EQ(dialog.size(), AssumedScreenSize());
    // Picking a layer fills the file name box, so the layout is checked and pictured with text in
    // it.
    Pick(dialog, 0);
    ExpectTidy(dialog, Dlg::IDC_LIST_LAYERS);
    SaveUiPicture(OnScreen(dialog), "export-data-" + Resolution(GetParam()));
  });
}

INSTANTIATE_TEST_SUITE_P(BothScreens, ExportDialogPictures, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
}  // namespace view_test
