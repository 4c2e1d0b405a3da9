// The layer style dialog opened from the layer lists over real layers: the
// controls by geometry kind, the composite fill symbol's first member
// edited with its preview drawn, the labels, and Cancel leaving the layer's
// files as they were while OK applies the edits.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <fstream>
#include <map>

#include "dialog_driving.h"
#include "dialog_tidiness.h"
#include "engine_binding/engine_binding.h"
#include "itf_multi_symbols.h"
#include "layer_dialog_fixture.h"
#include "layer_dialogs/layer_style_dlg.h"
#include "ui/colour_picker.h"
#include "ui/num_spin_ctrl.h"
#include "ui_pictures.h"
#include "win/window_messages.h"

namespace view_test {
namespace {

using Style = CLayerStyleDlg;
using Files = std::map<std::string, std::string>;

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
// The order counts: GiveParcelsThreeMembers adds the members in this order, and the member list is
// expected to show name i in row i.
const wchar_t* const kMemberNames[] = {L"甲", L"乙", L"丙"};

// Tests call OpenCollection first, as the helpers reach Parcels and the project's folder through
// the open workspace. Symbols and label fields are read back from the layer itself, not from the
// dialog, so the checks show what the dialog really applied. An ASSERT that fails inside a helper
// ends only that helper; the test goes on.
class LayerStyle : public LayerDialogTest {
 protected:
  // Parcels drawn with a composite of three simple fills named 甲, 乙, 丙,
  // labelled by 备注.
  void GiveParcelsThreeMembers() {
    Gis_ObjPtr<ITF_MultiFillSymbol> composite;
    ASSERT_TRUE(CreateEngineObjectAs(L"Gis_MultiFillSymbol", L"ITF_MultiFillSymbol", composite));
    for (const wchar_t* name : kMemberNames) {
      composite->AddSimpleSymbol(kYellow);
      // The new member is the last one, so its index is the count less one: after the second add
      // the count is 2 and member 1 is named 乙.
      Member(composite.get(), composite->GetSymbolCount() - 1)->SetName(name);
    }
    SetSymbol(kParcels, composite.get());
    Agent(kParcels)->SetLabelField(L"备注");
  }
  // The layer is attached by name on each call, so a test reads its present state after a dialog
  // has run instead of holding on to an earlier agent.
  Gis_ObjPtr<ITF_VectorLayerAgent> Agent(const wchar_t* layer) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    EXPECT_TRUE(Workspace().AttachLayerByName(layer, agent));
    return agent;
  }
  void SetSymbol(const wchar_t* layer, ITF_Obj* symbol) {
    Gis_ObjPtr<ITF_Symbol> plain;
    // Callers pass symbols of different kinds, a composite or a simple fill, while the layer is
    // given an ITF_Symbol; the query bridges the two.
    ASSERT_TRUE(plain.QueryFrom(symbol, L"ITF_Symbol"));
    ASSERT_TRUE(Agent(layer)->SetLayerSymbol(plain.get()));
  }
  // The composite hands out its members as ITF_FillSymbol. The name, colour, hatch and outline
  // width are reached through ITF_SimpleFillSymbol, hence the second step.
  static Gis_ObjPtr<ITF_SimpleFillSymbol> Member(ITF_MultiFillSymbol* composite, uint32_t i) {
    const auto member =
        TakeOut<ITF_FillSymbol>([&](ITF_FillSymbol** out) { composite->GetSymbolAt(out, i); });
    Gis_ObjPtr<ITF_SimpleFillSymbol> simple;
    simple.QueryFrom(member.get(), L"ITF_SimpleFillSymbol");
    return simple;
  }
  // Member i of the layer's symbol as the layer now keeps it.
  Gis_ObjPtr<ITF_SimpleFillSymbol> LayerMember(const wchar_t* layer, uint32_t i) {
    const auto symbol =
        TakeOut<ITF_Symbol>([&](ITF_Symbol** out) { Agent(layer)->GetLayerSymbol(out); });
    Gis_ObjPtr<ITF_MultiFillSymbol> composite;
    // A layer drawn with anything but a composite gives an empty pointer, so a test checks the
    // result before using it.
    if (!composite.QueryFrom(symbol.get(), L"ITF_MultiFillSymbol")) return {};
    return Member(composite.get(), i);
  }
  // The bytes of every file of the layer in the project's folder.
  Files LayerFiles(const wchar_t* layer) {
    Geo_string work, project;
    Workspace().GetWorkPath(work);
    Workspace().GetProjectName(project);
    Files files;
    for (const auto& entry : fs::directory_iterator(Geo_ToUTF8(work + L"/" + project))) {
      // Files are matched by name without the last extension, so the layer's files are taken
      // whatever their extensions are, and those of other layers are passed over.
      if (entry.path().stem().string() != Geo_ToUTF8(layer)) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Two empty maps compare equal, so without this check a wrong folder would let the Cancel test
    // pass with nothing compared.
    EXPECT_FALSE(files.empty());
    return files;
  }
  // Colour and hatch edits, one width step up, labels unchecked, as a
  // user makes them.
  static void EditEverything(CDialog& dialog) {
    auto& style = dynamic_cast<Style&>(dialog);
    Item<CColourPicker>(dialog, Style::IDC_PICKER_B)->SetColour(kBlue);
    // The message tells the dialog of the new colour: the colour goes in the first parameter and
    // the picker's id in the second.
    SendMessage(dialog.GetSafeHwnd(), WM_COLOUR_CHANGED, kBlue, Style::IDC_PICKER_B);
    // The fill style comes before the hatch, because the hatch box is disabled and stands at
    // "None" until HATCH is chosen.
    Choose(dialog, Style::IDC_FILL_STYLE, "HATCH");
    Choose(dialog, Style::IDC_HATCH, "HS_CROSS");
    auto* spin = Item<CNumSpinCtrl>(dialog, Style::IDC_WIDTH_SPIN);
    // Two pixels below the top edge is the upper half of the spin control, which steps up: the
    // width goes from 0.3 to 0.4.
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, 2));
    EXPECT_NEAR(style.m_dWidth, 0.4, 1e-9);
    // A click toggles the box, so this turns labelling off only where the layer already has a
    // label field, as GiveParcelsThreeMembers sets. On an unlabelled layer it would turn labelling
    // on.
    Item<QCheckBox>(dialog, Style::IDC_LABEL_CHECK)->click();
  }
  // The style column of the work page's row tapped with `driver` working
  // the dialog.
  void TapStyle(CDlgLayer& layers, int row, DialogDriver driver) {
    // The driver is registered before the tap, since the tap is what opens the dialog. The row
    // counts listed layers, not map positions: the pole layer is row 1 though it stands at
    // position 3 in the map.
    ScriptDialog(Style::IDD, std::move(driver));
    layers.GetWorkPage()->OnListClick(row, CDlgLayerManager::kStyleColumn);
  }
};

TEST_F(LayerStyle, APointLayerActsOnlyThroughItsColourAndLabels) {
  OpenCollection();
  const auto layers = OpenDialog();
  const COLORREF before = SymbolColour(kPoleLayer);
  TapStyle(*layers, 1, [&](CDialog& dialog) {
    auto& style = dynamic_cast<Style&>(dialog);
    EXPECT_EQ(Item<QGroupBox>(dialog, Style::IDC_GROUP_COLOUR)->title(), "点颜色");
    EXPECT_EQ(Item<CColourPicker>(dialog, Style::IDC_PICKER_A)->GetColour(), before);
    EXPECT_FALSE(Item<CColourPicker>(dialog, Style::IDC_PICKER_B)->isEnabled());
    EXPECT_FALSE(Item<QComboBox>(dialog, Style::IDC_FILL_STYLE)->isEnabled());
    EXPECT_FALSE(Item<QComboBox>(dialog, Style::IDC_HATCH)->isEnabled());
    EXPECT_EQ(style.RenderPreview(), QImage());
    // Without a fill to show, the preview's static shows its text.
    EXPECT_EQ(Item<QLabel>(dialog, Style::IDC_PREVIEW)->text(), "符号预览");
    EXPECT_EQ(Item<CRichListCtrl>(dialog, Style::IDC_MEMBER_LIST)->GetItemCount(), 0);
    // Five fields, none labelling.
    EXPECT_EQ(EntriesOf(dialog, Style::IDC_LABEL_FIELD).size(), 6);
    EXPECT_FALSE(Item<QCheckBox>(dialog, Style::IDC_LABEL_CHECK)->isChecked());
    Item<CColourPicker>(dialog, Style::IDC_PICKER_A)->SetColour(kBlue);
    SendMessage(dialog.GetSafeHwnd(), WM_COLOUR_CHANGED, kBlue, Style::IDC_PICKER_A);
    Item<QCheckBox>(dialog, Style::IDC_LABEL_CHECK)->click();
    // Ticking the box is enough to choose a field; nothing was picked by hand, and OK stores this
    // one as the layer's label field.
    EXPECT_EQ(TextOf(dialog, Style::IDC_LABEL_FIELD), "线路");
    style.OnOK();
  });
  EXPECT_EQ(SymbolColour(kPoleLayer), kBlue);
  EXPECT_EQ(Geo_string(Agent(kPoleLayer)->GetLabelField()), Geo_string(L"线路"));
  COLORREF text = 0, back = 0;
  // The list must show the new colour without being reopened. A point layer has one colour, so
  // text and background are the same.
  layers->GetWorkPage()->GetList()->GetCellColors(1, CDlgLayerManager::kStyleColumn, &text, &back);
  EXPECT_EQ(text, kBlue);
  EXPECT_EQ(back, kBlue);
}

TEST_F(LayerStyle, APolygonsEditsChangeTheFirstMemberAndItsPreview) {
  OpenCollection();
  GiveParcelsThreeMembers();
  const auto layers = OpenDialog();
  TapStyle(*layers, 0, [&](CDialog& dialog) {
    auto& style = dynamic_cast<Style&>(dialog);
    EXPECT_EQ(Item<QGroupBox>(dialog, Style::IDC_GROUP_COLOUR)->title(), "边界颜色");
    auto* members = Item<CRichListCtrl>(dialog, Style::IDC_MEMBER_LIST);
    ASSERT_EQ(members->GetItemCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(members->GetItemText(i, 0), kMemberNames[i]);
    // The first member's fill colour, read into the controls.
    EXPECT_EQ(Item<CColourPicker>(dialog, Style::IDC_PICKER_B)->GetColour(), kYellow);
    EXPECT_EQ(TextOf(dialog, Style::IDC_WIDTH_EDIT), "0.3");
    EXPECT_EQ(TextOf(dialog, Style::IDC_LABEL_FIELD), "备注");
    EXPECT_TRUE(Item<QCheckBox>(dialog, Style::IDC_LABEL_CHECK)->isChecked());

    // The hatch follows the fill style.
    auto* hatch = Item<QComboBox>(dialog, Style::IDC_HATCH);
    Choose(dialog, Style::IDC_FILL_STYLE, "HATCH");
    EXPECT_EQ(hatch->currentText(), "HS_HORIZONTAL");
    EXPECT_TRUE(hatch->isEnabled());
    Choose(dialog, Style::IDC_FILL_STYLE, "填充");
    EXPECT_EQ(hatch->currentText(), "None");
    EXPECT_FALSE(hatch->isEnabled());
    // The dialog itself put the hatch back to "None" here, and that must raise no message; only a
    // user choosing "None" under HATCH is refused, as BadInputLeavesTheLayerAsItWas shows.
    EXPECT_EQ(TakeMessages(), std::vector<std::wstring>{});

    // The fill style was just set back to 填充, so HATCH is chosen again; the hatch then stands at
    // its first entry, which is read back below as 0.
    Choose(dialog, Style::IDC_FILL_STYLE, "HATCH");
    Item<CColourPicker>(dialog, Style::IDC_PICKER_B)->SetColour(kRed);
    style.OnColourChanged();
    style.OnOK();
  });
  const auto first = LayerMember(kParcels, 0);
  ASSERT_TRUE(first);
  COLORREF colour = 0;
  // The hatch starts at -1 because 0 is the expected value: a getter that wrote nothing would
  // otherwise pass.
  int32_t style = 0, hatch = -1;
  first->GetColor(&colour);
  first->GetFillStyle(&style);
  first->GetHatchStyle(&hatch);
  EXPECT_EQ(colour, kRed);
  EXPECT_EQ(style, Style::kHatchFill);
  EXPECT_EQ(hatch, 0);
  // Only the first member may take the edits; the others keep the yellow they were made with.
  for (uint32_t i : {1u, 2u}) {
    LayerMember(kParcels, i)->GetColor(&colour);
    EXPECT_EQ(colour, kYellow) << i;
  }
}

// The layer's own symbol, one simple fill: a horizontal hatch in red inside
// a blue outline, on the view's background.
TEST_F(LayerStyle, ThePreviewDrawsTheMemberInsideItsRectangle) {
  OpenCollection();
  const auto layers = OpenDialog();
  TapStyle(*layers, 0, [&](CDialog& dialog) {
    auto& style = dynamic_cast<Style&>(dialog);
    Choose(dialog, Style::IDC_FILL_STYLE, "HATCH");
    // Picker A gives the outline colour and picker B the fill. Both are set before the one call
    // that makes the dialog take them up.
    Item<CColourPicker>(dialog, Style::IDC_PICKER_A)->SetColour(kBlue);
    Item<CColourPicker>(dialog, Style::IDC_PICKER_B)->SetColour(kRed);
    style.OnColourChanged();
    const QImage preview = style.RenderPreview();
    SaveUiPicture(preview, "layer-style-preview");
    ASSERT_EQ(preview.size(), Style::PreviewRect().size());
    const QRgb background = Rgb(view->GetScreenDisplay()->GetBackColor());
    const int middle = preview.height() / 2;
    // The samples mirror each other: x = 2 and width - 3 are both two pixels in from an edge and
    // lie outside the outline, while x = 8 and width - 9 are both eight pixels in and lie on it.
    EXPECT_EQ(preview.pixel(2, 2), background);
    EXPECT_EQ(preview.pixel(preview.width() - 3, middle), background);
    EXPECT_EQ(preview.pixel(8, middle), Rgb(kBlue));
    EXPECT_EQ(preview.pixel(preview.width() - 9, middle), Rgb(kBlue));
    // Lines of the fill colour with gaps between them.
    int red = 0, gaps = 0;
    // Starting and stopping 14 pixels from the edges keeps the blue outline out of the count. Each
    // row adds to either red or gaps, so a height of 100 would give 72 rows in all; a solid fill
    // would leave no gaps.
    for (int y = 14; y < preview.height() - 14; ++y) {
      const bool line = preview.pixel(preview.width() / 2, y) == Rgb(kRed);
      red += line;
      gaps += !line;
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(gaps, red) << "a hatch, not a solid fill";
  });
}

TEST_F(LayerStyle, CancelLeavesTheLayersFilesAsTheyWereAndOkAppliesTheEdits) {
  OpenCollection();
  GiveParcelsThreeMembers();
  const auto layers = OpenDialog();
  // Taken after the composite and the label field are set, so that any difference found later
  // comes from the dialog.
  const Files before = LayerFiles(kParcels);
  TapStyle(*layers, 0, [](CDialog& dialog) {
    EditEverything(dialog);
    dialog.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(LayerFiles(kParcels), before);
  EXPECT_EQ(Geo_string(Agent(kParcels)->GetLabelField()), Geo_string(L"备注"));

  COLORREF reportedA = 0, reportedB = 0;
  // The same edits run again from the start. EditEverything expects a width of 0.4 after one step,
  // so a width left behind by the cancelled run would show up here too.
  TapStyle(*layers, 0, [&](CDialog& dialog) {
    EditEverything(dialog);
    auto& style = dynamic_cast<Style&>(dialog);
    style.OnOK();
    // The colours are copied out while the driver runs, as the dialog is only reachable there.
    reportedA = style.m_crColorA;
    reportedB = style.m_crColorB;
  });
  EXPECT_NE(LayerFiles(kParcels), before);
  EXPECT_EQ(Geo_string(Agent(kParcels)->GetLabelField()), Geo_string());
  const auto first = LayerMember(kParcels, 0);
  COLORREF colour = 0;
  int32_t hatch = -1;
  double width = 0;
  first->GetColor(&colour);
  first->GetHatchStyle(&hatch);
  first->GetOutlineWidth(&width);
  EXPECT_EQ(colour, kBlue);
  EXPECT_EQ(hatch, 4);  // HS_CROSS
  EXPECT_NEAR(width, 0.4, 1e-9);
  COLORREF text = 0, back = 0;
  layers->GetWorkPage()->GetList()->GetCellColors(0, CDlgLayerManager::kStyleColumn, &text, &back);
  EXPECT_EQ(reportedB, kBlue);
  // For a polygon layer the style cell carries two colours: the outline as text and the fill as
  // background.
  EXPECT_EQ(text, reportedA);
  EXPECT_EQ(back, reportedB);
}

// "无标注" left chosen while labelling is checked names no field: OK
// clears the label field.
TEST_F(LayerStyle, NoLabelChosenWhileCheckedClearsTheLabelField) {
  OpenCollection();
  GiveParcelsThreeMembers();
  const auto layers = OpenDialog();
  TapStyle(*layers, 0, [](CDialog& dialog) {
    // The label box is already ticked when the dialog opens, because the layer is labelled by 备注;
    // only the field is changed.
    Choose(dialog, Style::IDC_LABEL_FIELD, "无标注");
    dynamic_cast<Style&>(dialog).OnOK();
  });
  EXPECT_EQ(Geo_string(Agent(kParcels)->GetLabelField()), Geo_string());
}

TEST_F(LayerStyle, BadInputLeavesTheLayerAsItWas) {
  OpenCollection();
  // A polygon layer drawn with a plain fill: no member to edit.
  Gis_ObjPtr<ITF_SimpleFillSymbol> plain;
  ASSERT_TRUE(CreateEngineObjectAs(L"Gis_SimpleFillSymbol", L"ITF_SimpleFillSymbol", plain));
  plain->SetColor(kYellow);
  SetSymbol(kParcels, plain.get());
  const auto layers = OpenDialog();
  TapStyle(*layers, 0, [](CDialog& dialog) {
    EXPECT_EQ(Item<CRichListCtrl>(dialog, Style::IDC_MEMBER_LIST)->GetItemCount(), 0);
    Choose(dialog, Style::IDC_FILL_STYLE, "HATCH");
    // "None" is refused and the hatch goes back to the first.
    Choose(dialog, Style::IDC_HATCH, "None");
    EXPECT_EQ(TakeMessages(), std::vector<std::wstring>{L"请选择有效的填充样式！"});
    EXPECT_EQ(TextOf(dialog, Style::IDC_HATCH), "HS_HORIZONTAL");
    dynamic_cast<Style&>(dialog).OnOK();
  });
  EXPECT_EQ(SymbolColour(kParcels), kYellow);

  // A layer gone before the dialog opens: OK changes nothing.
  Style gone(view, view);
  // The failure is reported by the return value, and the dialog can still be shown and closed with
  // OK afterwards.
  EXPECT_FALSE(gone.SetLayer(L"不存在"));
  // Without fields to label with, labelling is off and cannot be chosen.
  gone.show();
  EXPECT_FALSE(Item<QCheckBox>(gone, Style::IDC_LABEL_CHECK)->isChecked());
  EXPECT_FALSE(Item<QCheckBox>(gone, Style::IDC_LABEL_CHECK)->isEnabled());
  EXPECT_FALSE(Item<QComboBox>(gone, Style::IDC_LABEL_FIELD)->isEnabled());
  gone.OnOK();
  EXPECT_EQ(SymbolColour(kParcels), kYellow);
}

// The parameter chooses the screen: true is 480 by 640, false is 240 by 320.
class LayerStylePictures : public LayerStyle, public ::testing::WithParamInterface<bool> {};

TEST_P(LayerStylePictures, EveryControlFitsTheScreen) {
  OpenCollection(CKel_MapperView::kCollectionTask, GetParam() ? QSize(480, 640) : QSize(240, 320));
  GiveParcelsThreeMembers();
  Style style(view, view);
  // The layer is set before the dialog is shown, so that the controls are laid out with its
  // members and fields in them.
  ASSERT_TRUE(style.SetLayer(kParcels));
  style.show();
  EXPECT_EQ(style.size(), AssumedScreenSize());
  ExpectTidy(style, Style::IDC_HATCH);
  const QRect preview = style.GetDlgItem(Style::IDC_PREVIEW)->geometry();
  EXPECT_EQ(preview, Style::PreviewRect());
  // The preview has a fixed rectangle, so the controls around it must keep clear of it on both
  // screens.
  for (int id : {Style::IDC_PICKER_A, Style::IDC_WIDTH_EDIT, Style::IDC_MEMBER_LIST})
    EXPECT_FALSE(style.GetDlgItem(id)->geometry().intersects(preview)) << id;
  SaveUiPicture(OnScreen(style), "layer-style-" + Resolution(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, LayerStylePictures, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
}  // namespace view_test
