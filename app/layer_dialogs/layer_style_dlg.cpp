/*
 * Edits a layer's colour or fill and its label field in a modal dialog. SetLayer fetches the
 * symbol and OnInitDialog copies its values into the members and controls; the handlers carry each
 * change back into the members and, for a polygon layer, straight into m_pSymbol. The preview
 * draws from that symbol, so it follows every step, while the layer itself is written in OnOK.
 * SetLayer must be called and m_nGeomKind set before the dialog runs, because initialisation
 * depends on both. Code that sets a combo box does so silently, so that only the user's choices
 * reach the handlers.
 */
#include "layer_dialogs/layer_style_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "engine_binding/engine_binding.h"
#include "engine_binding/engine_out.h"
#include "gdi/owner_draw.h"
#include "geometry/measure_routines.h"
#include "itf_multi_symbols.h"
#include "layer_dialogs/layer_dialogs_host.h"
#include "ui/colour_picker.h"
#include "ui/geo_qstring.h"
#include "ui/message_box.h"
#include "ui/num_spin_ctrl.h"
#include "ui/owner_drawn.h"
#include "ui/rich_list_ctrl.h"
#include "ui/screen_metrics.h"
#include "win/window_messages.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

// Shared by the group boxes, which are never looked up by their id.
constexpr int IDC_STATIC = -1;
// How the preview's symbol draws: flags of Prepare.
constexpr int32_t kPreviewDrawFlags = 13;
// The preview's ring stands this far inside its rectangle.
constexpr int kPreviewInset = 8;
// The border width's spin.
constexpr double kWidthMinimum = 0.1;
constexpr double kWidthMaximum = 1.0;
constexpr double kWidthStep = 0.1;
constexpr double kWidthShown = 0.3;

// The order matters: the index in the combo is passed to the symbol as its fill style, and
// kSolidFill (0) and kHatchFill (2) refer to these places.
const char16_t* const kFillStyles[] = {u"填充", u"镂空", u"HATCH"};
// The standard hatch codes 0 to 5, then none.
const char16_t* const kHatches[] = {u"HS_HORIZONTAL", u"HS_VERTICAL", u"HS_FDIAGONAL",
                                    u"HS_BDIAGONAL",  u"HS_CROSS",    u"HS_DIAGCROSS",
                                    u"None"};

// Filling an empty combo chooses its first entry: no handler hears it.
void AddTexts(QComboBox* combo, const auto& texts) {
  const QSignalBlocker quiet(combo);
  for (const char16_t* text : texts) combo->addItem(QString::fromUtf16(text));
}

// Sets the combo's entry without telling its handler.
void Select(QComboBox* combo, int index) {
  const QSignalBlocker quiet(combo);
  combo->setCurrentIndex(index);
}

}  // namespace

// The spin of the border width, telling the dialog of every step.
class LayerWidthSpin : public CNumSpinCtrl {
 public:
  explicit LayerWidthSpin(CLayerStyleDlg* dialog) : m_dialog(dialog) {}

 protected:
  BOOL OnDeltaPos(int delta) override {
    // The base class takes the step first, since OnWidthSpun reads the new position from the spin.
    // A refused step changes nothing and is not reported.
    const BOOL refused = CNumSpinCtrl::OnDeltaPos(delta);
    if (!refused) m_dialog->OnWidthSpun();
    return refused;
  }

 private:
  CLayerStyleDlg* m_dialog;
};

// Where the dialog paints its preview: a static with its text, which the
// picture of a fill covers.
class LayerStylePreview : public QLabel {
 public:
  explicit LayerStylePreview(const CLayerStyleDlg* dialog)
      : QLabel(QStringLiteral("符号预览")), m_dialog(dialog) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

 protected:
  // The picture is rendered anew at every paint, so a call of update() is enough to show a changed
  // symbol. A null picture leaves the label's own text in view.
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    const QImage picture = m_dialog->RenderPreview();
    if (!picture.isNull()) QPainter(this).drawImage(0, 0, picture);
  }

 private:
  const CLayerStyleDlg* m_dialog;
};

CLayerStyleDlg::CLayerStyleDlg(ILayerDialogsHost* view, QWidget* parent)
    : CAdScreenDlg(IDD, parent),
      m_view(view),
      m_colourGroup(new QGroupBox),
      m_pickerA(new CColourPicker),
      m_pickerB(new CColourPicker),
      m_fillStyle(new QComboBox),
      m_hatch(new QComboBox),
      m_widthEdit(new QLineEdit),
      m_widthSpin(new LayerWidthSpin(this)),
      m_members(new CRichListCtrl),
      m_preview(new LayerStylePreview(this)),
      m_labelCheck(new QCheckBox(QStringLiteral("是否标注"))),
      m_fieldCombo(new QComboBox) {
  setWindowTitle(QStringLiteral("图层风格设置"));
  PlaceControl(m_colourGroup, IDC_GROUP_COLOUR, QRect(4, 0, 80, 27));
  PlaceControl(m_pickerA, IDC_PICKER_A, QRect(10, 10, 68, 13));
  PlaceControl(new QGroupBox(QStringLiteral("填充颜色")), IDC_STATIC, QRect(4, 28, 80, 27));
  PlaceControl(m_pickerB, IDC_PICKER_B, QRect(10, 38, 68, 13));
  PlaceControl(new QGroupBox(QStringLiteral("填充样式")), IDC_STATIC, QRect(4, 56, 152, 27));
  PlaceControl(m_fillStyle, IDC_FILL_STYLE, QRect(10, 66, 58, 14));
  PlaceControl(m_hatch, IDC_HATCH, QRect(72, 66, 80, 14));
  PlaceControl(new QGroupBox(QStringLiteral("线宽")), IDC_STATIC, QRect(4, 84, 80, 27));
  PlaceControl(m_widthEdit, IDC_WIDTH_EDIT, QRect(10, 94, 50, 14));
  PlaceControl(m_widthSpin, IDC_WIDTH_SPIN, QRect(62, 94, 14, 14));
  AddButton(IDCANCEL, QStringLiteral("取消"), QRect(108, 94, 48, 14));
  PlaceControl(m_members, IDC_MEMBER_LIST, QRect(4, 113, 152, 34));
  PlaceControl(new QGroupBox(QStringLiteral("图层标注")), IDC_STATIC, QRect(4, 149, 152, 27));
  PlaceControl(m_labelCheck, IDC_LABEL_CHECK, QRect(10, 160, 52, 12));
  PlaceControl(m_fieldCombo, IDC_LABEL_FIELD, QRect(64, 159, 86, 14));
  // The pickers show no text; their height is the arrow's, whatever the
  // dialog font, so they take a font that fits it.
  for (CColourPicker* picker : {m_pickerA, m_pickerB}) {
    QFont fitted = picker->font();
    // Two thirds of the picker's height, so a picker 24 pixels high gets a 16-pixel font.
    fitted.setPixelSize(picker->height() * 2 / 3);
    picker->setFont(fitted);
  }
  // PreviewRect is given in pixels of the content area, so the preview is made a child of that
  // area and placed directly; its id becomes the object name.
  m_preview->setParent(GetContentArea());
  m_preview->setObjectName(QString::number(IDC_PREVIEW));
  m_preview->setGeometry(PreviewRect());
  m_widthSpin->SetBuddy(m_widthEdit);
  connect(m_fillStyle, &QComboBox::currentIndexChanged, this, [this] { OnFillStyleChanged(); });
  connect(m_hatch, &QComboBox::currentIndexChanged, this, [this] { OnHatchChanged(); });
  // clicked is sent for the user's taps only. ReadLabels can thus set the check box without
  // OnLabelClicked changing the field it has chosen.
  connect(m_labelCheck, &QCheckBox::clicked, this, [this] { OnLabelClicked(); });
}

CLayerStyleDlg::~CLayerStyleDlg() = default;

// A QRect made of two points includes both corners: the normal one is 234 - 130 + 1 = 105 pixels
// wide and 69 - 12 + 1 = 58 high, the large one 215 x 87. RenderPreview draws a picture of exactly
// this size.
QRect CLayerStyleDlg::PreviewRect() {
  if (AssumedScreenHiRes()) return QRect(QPoint(260, 37), QPoint(474, 123));
  return QRect(QPoint(130, 12), QPoint(234, 69));
}

bool CLayerStyleDlg::SetLayer(const Geo_string& name) {
  m_strLayerName = name;
  CWorkspaceMgr* workspace = m_view ? m_view->GetWorkspaceMgr() : nullptr;
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (!workspace || !workspace->AttachLayerByName(name, agent)) return false;
  // The symbol may come back null and the layer is still accepted, so each later use of m_pSymbol
  // tests it.
  m_pSymbol = TakeOut<ITF_Symbol>([&](ITF_Symbol** out) { agent->GetLayerSymbol(out); });
  return true;
}

// The controls first get defaults, which stay in place where the symbol offers nothing to read.
// For a polygon layer ReadMember then replaces the colours, fill style and hatch; for the other
// kinds only colour A is read from the symbol.
BOOL CLayerStyleDlg::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  m_widthSpin->SetDecimalPlaces(1);
  m_widthSpin->SetRangeAndDelta(kWidthMinimum, kWidthMaximum, kWidthStep);
  m_widthSpin->SetPos(kWidthShown);
  m_pickerB->SetColour(m_crColorB);
  m_pickerA->SetColour(m_crColorA);
  AddTexts(m_fillStyle, kFillStyles);
  AddTexts(m_hatch, kHatches);
  Select(m_fillStyle, kSolidFill);
  Select(m_hatch, 0);
  m_hatch->setEnabled(false);
  m_dWidth = 1.0;
  // Fill colour and fill style exist for polygons only. The hatch is enabled later, by ReadMember
  // or OnFillStyleChanged, when the style is the hatched one.
  m_pickerB->setEnabled(IsPolygon());
  m_fillStyle->setEnabled(IsPolygon());
  if (m_nGeomKind == FeatureKindPoint) m_colourGroup->setTitle(QStringLiteral("点颜色"));
  if (m_nGeomKind == FeatureKindLine) m_colourGroup->setTitle(QStringLiteral("线颜色"));
  if (IsPolygon()) m_colourGroup->setTitle(QStringLiteral("边界颜色"));
  ListMembers();
  if (IsPolygon()) {
    ReadMember();
  } else if (m_pSymbol) {
    m_pSymbol->GetColor(&m_crColorA);
    m_pickerA->SetColour(m_crColorA);
  }
  ReadLabels();
  return TRUE;
}

// Gives null when there is no symbol, when it is no composite, when m_nMember lies outside it or
// when the member is no simple fill; callers must test the result.
Gis_ObjPtr<ITF_SimpleFillSymbol> CLayerStyleDlg::Member() const {
  Gis_ObjPtr<ITF_MultiFillSymbol> composite;
  if (!m_pSymbol || !composite.QueryFrom(m_pSymbol.get(), L"ITF_MultiFillSymbol")) return {};
  // The cast also catches a negative index: -1 becomes 4294967295, which no longer lies below the
  // count.
  if (uint32_t(m_nMember) >= composite->GetSymbolCount()) return {};
  const auto member = TakeOut<ITF_FillSymbol>(
      [&](ITF_FillSymbol** out) { composite->GetSymbolAt(out, uint32_t(m_nMember)); });
  Gis_ObjPtr<ITF_SimpleFillSymbol> simple;
  simple.QueryFrom(member.get(), L"ITF_SimpleFillSymbol");
  return simple;
}

void CLayerStyleDlg::ListMembers() {
  m_members->DeleteAllItems();
  // The heading and the row height are set up once, as deleting the items leaves the column in
  // place.
  if (m_members->columnCount() == 0) {
    m_members->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_members->InsertColumn(0, L"字段名");
    m_members->horizontalHeader()->setStretchLastSection(true);
    m_members->verticalHeader()->setDefaultSectionSize(m_members->fontMetrics().height() + 4);
  }
  Gis_ObjPtr<ITF_MultiFillSymbol> composite;
  if (!IsPolygon() || !m_pSymbol || !composite.QueryFrom(m_pSymbol.get(), L"ITF_MultiFillSymbol"))
    return;
  for (uint32_t i = 0; i < composite->GetSymbolCount(); ++i) {
    const auto member =
        TakeOut<ITF_FillSymbol>([&](ITF_FillSymbol** out) { composite->GetSymbolAt(out, i); });
    Gis_ObjPtr<ITF_SimpleFillSymbol> simple;
    // Stopping here rather than skipping keeps each row number equal to the member's index in the
    // composite.
    if (!simple.QueryFrom(member.get(), L"ITF_SimpleFillSymbol")) break;
    const wchar_t* name = simple->GetName();
    m_members->InsertItem(int(i), name ? name : L"");
  }
}

// Goes from the symbol to the members and controls, the reverse of ApplyToMember. The combos are
// set through Select, because OnFillStyleChanged would reset the hatch and write it back into the
// symbol being read.
void CLayerStyleDlg::ReadMember() {
  const Gis_ObjPtr<ITF_SimpleFillSymbol> member = Member();
  if (!member) return;
  int32_t style = 0, hatch = 0;
  member->GetColor(&m_crColorB);
  member->GetOutlineColor(&m_crColorA);
  member->GetOutlineWidth(&m_dWidth);
  member->GetFillStyle(&style);
  member->GetHatchStyle(&hatch);
  Select(m_fillStyle, style);
  const bool hatched = style == kHatchFill;
  // The hatch counts only for a hatched fill and as a code from 0 to 5: style 2 with hatch 4 shows
  // HS_CROSS, while style 0 with hatch 4, or style 2 with hatch 9, shows "None".
  Select(m_hatch, hatched && hatch >= 0 && hatch < kNoHatch ? hatch : kNoHatch);
  m_hatch->setEnabled(hatched);
  m_pickerA->SetColour(m_crColorA);
  m_pickerB->SetColour(m_crColorB);
}

// Writes all values at once, whichever control changed, into the dialog's symbol; the layer sees
// them when OnOK hands the symbol over.
void CLayerStyleDlg::ApplyToMember() {
  const Gis_ObjPtr<ITF_SimpleFillSymbol> member = Member();
  if (!member) return;
  member->SetFillStyle(m_fillStyle->currentIndex());
  const int hatch = m_hatch->currentIndex();
  // "None" (6) is an entry of the combo and no hatch code, so the member then keeps the hatch it
  // has.
  if (hatch >= 0 && hatch < kNoHatch) member->SetHatchStyle(hatch);
  member->SetOutlineColor(m_crColorA);
  member->SetOutlineWidth(&m_dWidth);
  member->SetColor(m_crColorB);
  m_preview->update();
}

LRESULT CLayerStyleDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COLOUR_CHANGED) {
    OnColourChanged();
    return 0;
  }
  return CAdScreenDlg::WindowProc(message, wParam, lParam);
}

// The message is not asked which picker sent it: both are read again. For a point or line layer
// the colour just waits in m_crColorA until OnOK.
void CLayerStyleDlg::OnColourChanged() {
  m_crColorA = m_pickerA->GetColour();
  m_crColorB = m_pickerB->GetColour();
  if (IsPolygon()) ApplyToMember();
}

void CLayerStyleDlg::OnFillStyleChanged() {
  const bool hatched = m_fillStyle->currentIndex() == kHatchFill;
  // Set silently, as "None" would otherwise reach OnHatchChanged and bring up its message although
  // the user chose no hatch. A hatched fill starts with entry 0.
  Select(m_hatch, hatched ? 0 : kNoHatch);
  m_hatch->setEnabled(hatched);
  ApplyToMember();
}

void CLayerStyleDlg::OnHatchChanged() {
  if (m_hatch->currentIndex() == kNoHatch) {
    AfxMessageBox(L"请选择有效的填充样式！");
    Select(m_hatch, 0);
    return;
  }
  ApplyToMember();
}

void CLayerStyleDlg::OnWidthSpun() {
  m_dWidth = m_widthSpin->GetPos();
  if (IsPolygon()) ApplyToMember();
}

void CLayerStyleDlg::OnLabelClicked() {
  const bool labelled = m_labelCheck->isChecked();
  m_fieldCombo->setEnabled(labelled);
  // Entry 1 is the first field, after "无标注" at 0. It exists whenever this runs, since ReadLabels
  // disables the check box for a layer without fields.
  if (labelled) m_fieldCombo->setCurrentIndex(1);
}

// Fills the combo with "无标注" at entry 0 and field i at entry i + 1, then chooses the layer's
// present label field. Without a workspace, an agent or any field, labelling is switched off
// altogether.
void CLayerStyleDlg::ReadLabels() {
  m_labelCheck->setChecked(true);
  m_fieldCombo->clear();
  m_fieldCombo->addItem(QStringLiteral("无标注"));
  std::vector<FieldDef> fields;
  CWorkspaceMgr* workspace = m_view ? m_view->GetWorkspaceMgr() : nullptr;
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (workspace && workspace->AttachLayerByName(m_strLayerName, agent)) {
    const wchar_t* label = agent->GetLabelField();
    // Kept as it was at opening, so that OnOK can tell whether the choice differs.
    m_layerLabel = label ? label : L"";
    const auto engineFields = TakeOut<ITF_Fields>([&](ITF_Fields** out) { agent->GetFields(out); });
    workspace->ReadFieldDefs(engineFields.get(), fields);
  }
  if (fields.empty()) {
    m_labelCheck->setChecked(false);
    m_labelCheck->setEnabled(false);
    m_fieldCombo->setCurrentIndex(0);
    m_fieldCombo->setEnabled(false);
    return;
  }
  int labelIndex = 0;
  for (int i = 0; i < int(fields.size()); ++i) {
    m_fieldCombo->addItem(ToQ(fields[size_t(i)].name));
    if (fields[size_t(i)].name == m_layerLabel) labelIndex = i;
  }
  if (m_layerLabel.empty()) {
    m_labelCheck->setChecked(false);
    m_fieldCombo->setCurrentIndex(labelIndex);
    m_fieldCombo->setEnabled(false);
  } else {
    // One further on for the "无标注" entry: with fields A, B and C and the label B, labelIndex is 1
    // and entry 2 is chosen.
    m_fieldCombo->setCurrentIndex(labelIndex + 1);
  }
}

Geo_string CLayerStyleDlg::ChosenLabelField() const {
  // "无标注" names no field: checked with it chosen means no labels too.
  if (!m_labelCheck->isChecked() || m_fieldCombo->currentIndex() <= 0) return Geo_string();
  // The entry's text is the field's name as ReadLabels added it, so it can serve as the label
  // field directly.
  return Geo_string(m_fieldCombo->currentText().toStdWString());
}

// The layer is attached again by its name. If that fails, nothing is written, yet the base class's
// OnOK still runs.
void CLayerStyleDlg::OnOK() {
  CWorkspaceMgr* workspace = m_view ? m_view->GetWorkspaceMgr() : nullptr;
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (workspace && workspace->AttachLayerByName(m_strLayerName, agent)) {
    if (m_nGeomKind == FeatureKindPoint || m_nGeomKind == FeatureKindLine) {
      // For these kinds the chosen colour lives in m_crColorA and was never put into m_pSymbol, so
      // it goes through the view instead of SetLayerSymbol.
      m_view->SetLayerSymbolColor(m_strLayerName, m_crColorA);
    } else if (IsPolygon() && m_pSymbol) {
      agent->SetLayerSymbol(m_pSymbol.get());
    }
    const Geo_string label = ChosenLabelField();
    // An unchanged label is not written again; an empty one takes the labels away.
    if (label != m_layerLabel) agent->SetLabelField(label.c_str());
  }
  CAdScreenDlg::OnOK();
}

QImage CLayerStyleDlg::RenderPreview() const {
  if (!IsPolygon()) return {};
  QImage picture;
  DrawOnImage(&picture, PreviewRect().size(), font(),
              [this](HDC dc, const RECT& rect) { DrawPreview(dc, rect); });
  return picture;
}

// Draws the symbol on a rectangle that fills the preview up to the inset. The symbol draws in map
// coordinates, so the inner device rectangle is first turned into an envelope whose corners form
// the polygon.
void CLayerStyleDlg::DrawPreview(HDC dc, const RECT& rect) const {
  Gis_ObjPtr<ITF_DisplayTrans> trans;
  if (!m_view || !CreateEngineObjectAs(L"Gis_DisplayTrans", L"ITF_DisplayTrans", trans)) return;
  // The frame has to be set before DeviceRectToEnvelope, which converts by it.
  trans->SetDeviceFrame(&rect);
  // The inset is taken off on both sides: a rectangle of 105 x 58 pixels leaves 89 x 42 for the
  // polygon.
  const RECT inner{rect.left + kPreviewInset, rect.top + kPreviewInset, rect.right - kPreviewInset,
                   rect.bottom - kPreviewInset};
  Gis_EnvelopeRect envelope{};
  trans->DeviceRectToEnvelope(&inner, &envelope);
  const Gis_ObjPtr<ITF_Display> display = m_view->GetScreenDisplay();
  // Painted before the symbol is tested, so that without one the preview still shows the map's
  // background, or white when there is no display.
  FillSolidRect(dc, rect, display ? display->GetBackColor() : RGB(255, 255, 255));
  const auto polygon = BuildPolygon({{envelope.left, envelope.top, 0},
                                     {envelope.right, envelope.top, 0},
                                     {envelope.right, envelope.bottom, 0},
                                     {envelope.left, envelope.bottom, 0}});
  if (!polygon || !m_pSymbol) return;
  // Prepare gives the symbol its device context and transformation, so it must come before Draw.
  m_pSymbol->Prepare(dc, trans.get(), kPreviewDrawFlags);
  m_pSymbol->Draw(Gis_ObjPtr<ITF_Geometry>(polygon.get()));
}
