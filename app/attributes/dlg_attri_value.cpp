/*
 * Shows a feature's field values as a paged list and sends a tap on a row's button to the value
 * editor or the photo dialog. FillPage copies values from m_feature into the cells, and both
 * dialogs start from the cell texts instead of asking the feature again. A row number means
 * something only together with m_currentPage, which ties it to an index in m_fields. Results come
 * back through WriteValue, which updates the cell, the feature and the modified flag. OnInitDialog
 * works out the page count and creates the buttons once, so the owner's inputs have to be in place
 * by then.
 */
#include "attributes/dlg_attri_value.h"

#include <QLineEdit>
#include <algorithm>
#include <memory>

#include "attributes/dlg_edit_value.h"
#include "geo_path.h"
#include "geodesy/coord_transform.h"
#include "photos/field_image_dlg.h"
#include "settings/field_type.h"
#include "settings/global_data.h"
#include "settings/task_type.h"
#include "ui/dialog_registry.h"
#include "ui/geo_qstring.h"
#include "ui/list_ctrl_cl.h"
#include "ui/list_pages.h"
#include "ui/message_box.h"
#include "ui/page_fit.h"
#include "ui/spin_button_ctrl.h"
#include "win/window_messages.h"
#include "workspace/photo_extension.h"
#include "workspace/photo_file_name.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

// Only the second row button acts; the first is never made.
constexpr LPARAM kEditButton = 1;
// The extended list styles of the page's list.
constexpr DWORD kListStyles = 0x221;
// EditValue and TakePhoto read their starting value back from this column, so it must stay the one
// FillPage and WriteValue fill.
constexpr int kValueColumn = 2;

// The up-down control that turns the pages; its position moves freely.
class PageSpin : public CSpinButtonCtrl {
 public:
  explicit PageSpin(std::function<void(int)> onStep) : m_onStep(std::move(onStep)) {}

 protected:
  BOOL OnDeltaPos(int delta) override {
    m_onStep(delta);
    return FALSE;
  }

 private:
  std::function<void(int)> m_onStep;
};

// Template places, in dialog units.
constexpr QRect kListPlace(0, 0, 156, 156);
constexpr QRect kPageTextPlace(34, 160, 72, 14);
constexpr QRect kSpinPlace(108, 160, 14, 14);

CListCtrlCl::RowButtons RowButtonsOf(FieldEditor editor) {
  switch (editor) {
    case FieldEditor::Value:
      return CListCtrlCl::RowButtons::Standard;
    case FieldEditor::Camera:
      return CListCtrlCl::RowButtons::Camera;
    case FieldEditor::None:
      break;
  }
  return CListCtrlCl::RowButtons::None;
}

}  // namespace

CDlgAttriValue::CDlgAttriValue(QWidget* parent)
    : CDialog(IDD, parent),
      m_list(new CListCtrlCl),
      m_pageText(new QLineEdit),
      m_spin(new PageSpin([this](int delta) { OnPageStep(delta); })) {
  SetPageStyle();
  // The list ends at 156, and the page row runs from 160 to 174, two units short of the bottom.
  SetTemplateSize(156, 176);
  PlaceControl(m_list, IDC_LIST, kListPlace);
  PlaceControl(m_pageText, IDC_EDIT_PAGE, kPageTextPlace);
  PlaceControl(m_spin, IDC_SPIN_PAGE, kSpinPlace);
  m_pageText->setReadOnly(true);
  m_pageText->setAlignment(Qt::AlignCenter);
}

CDlgAttriValue::~CDlgAttriValue() {
  // The list outlives this part of the page while QDialog deletes its
  // children, and its rule reads this page's fields.
  if (m_list) m_list->SetRowButtonRule({});
}

void CDlgAttriValue::resizeEvent(QResizeEvent* event) {
  CDialog::resizeEvent(event);
  // The template places go in, not the current geometry, so a resize does not build on the result
  // of the one before.
  FitListAboveBottomRow({m_list, kListPlace}, {{m_pageText, kPageTextPlace}, {m_spin, kSpinPlace}},
                        GetContentArea()->height());
}

BOOL CDlgAttriValue::OnInitDialog() {
  CDialog::OnInitDialog();
  // Nothing of a base-map layer can be edited.
  if (!m_workspace || m_workspace->IsBaseLayerName(m_layerName)) {
    m_list->m_suppressRowButtons = TRUE;
  }
  // The order matters: the first page follows from the count, and FillPage needs the columns that
  // SetUpList inserts. Thirteen fields make three pages, the last with a single row.
  m_pageCount = PageCount(int(m_fields.size()), kRowsPerPage);
  m_currentPage = FirstPage(m_pageCount);
  ShowPageText();
  SetUpList();
  FillPage();
  return TRUE;
}

void CDlgAttriValue::SetUpList() {
  m_list->ApplyDefaultStyle();
  // Values are edited in collection projects only.
  if (m_workspace && m_workspace->GetTaskKind().collects)
    m_list->CreateRowButtons(CListCtrlCl::RowButtonSet::SecondOnly);
  // The rule receives a row of the page in view and looks up its field through m_currentPage, so
  // it needs no renewal when the page turns.
  m_list->SetRowButtonRule([this](int row) { return RowButtonsOf(FieldTypeOfRow(row).editor); });
  m_list->AddExtendedStyle(kListStyles);
  // A list 300 pixels wide gives w = 60 and columns of 60, 79 and 180.
  const int w = m_list->width() / 5;
  m_list->InsertColumn(0, L"字段名", LVCFMT_CENTER, w);
  m_list->InsertColumn(1, L"字段类型", LVCFMT_CENTER, int(w * 1.33));
  m_list->InsertColumn(kValueColumn, L"字段值", LVCFMT_LEFT, 3 * w);
}

void CDlgAttriValue::FillPage() {
  m_list->DeleteAllItems();
  const int first = FirstRowOfPage(m_currentPage, kRowsPerPage);
  const int end = EndRowOfPage(m_currentPage, kRowsPerPage, int(m_fields.size()));
  for (int index = first; index < end; ++index) {
    const FieldDef& field = m_fields[size_t(index)];
    // Subtracting first is the inverse of FieldIndexOfRow: on page 2 index 8 becomes row 2, and (2
    // - 1) * 6 + 2 gives 8 again.
    const int row = m_list->InsertItem(index - first, field.name.c_str());
    m_list->SetItemText(row, 1, field.typeName.c_str());
    Gis_ObjPtr<ITF_FieldValue> value;
    ITF_FieldValue* raw = nullptr;
    // When there is no feature or GetValue fails, value stays null and the row still appears, with
    // an empty value cell.
    if (m_feature && m_feature->GetValue(uint32_t(index), &raw)) value.Adopt(raw);
    std::string text;
    if (value) value->ToString(text);
    m_list->SetItemText(row, kValueColumn, Geo_string(text).c_str());
  }
}

void CDlgAttriValue::OnPageStep(int delta) {
  // StepPage changes m_currentPage itself. The refill has to follow, because the old rows would
  // otherwise be taken for fields of the new page.
  if (!StepPage(m_currentPage, m_pageCount, delta)) return;
  ShowPageText();
  FillPage();
}

void CDlgAttriValue::ShowPageText() {
  m_pageText->setText(ToQ(PageText(m_currentPage, m_pageCount)));
}

LRESULT CDlgAttriValue::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_LIST_ROW_BUTTON || wParam != IDC_LIST) {
    return CDialog::WindowProc(message, wParam, lParam);
  }
  // The message tells which button was tapped but not the row, so the row is the list's selection;
  // with nothing selected the tap is dropped.
  const int row = m_list->GetSelectedRow();
  if (lParam != kEditButton || row < 0) return 0;
  if (FieldTypeOfRow(row).editor == FieldEditor::Camera) {
    TakePhoto(row);
  } else {
    EditValue(row);
  }
  return 0;
}

// The editor writes a confirmed value into the feature itself. WriteValue then sets the same text
// again, and is needed to update the cell and mark the page modified.
void CDlgAttriValue::EditValue(int row) {
  const int index = FieldIndexOfRow(row);
  CDlgEditValue editor(this);
  editor.SetWorkspace(m_workspace);
  editor.SetField(m_list->GetItemText(row, 0), m_list->GetItemText(row, 1),
                  m_list->GetItemText(row, kValueColumn), index);
  editor.SetLayerName(FeatureLayerName());
  editor.SetFeature(m_feature);
  editor.SetNumeric(FieldTypeOfRow(row).number != FieldNumber::None);
  if (editor.DoModal() == IDOK) WriteValue(row, index, editor.GetValue());
}

void CDlgAttriValue::TakePhoto(int row) {
  const int index = FieldIndexOfRow(row);
  Geo_string fileName;
  if (!ChoosePhotoName(m_list->GetItemText(row, kValueColumn), index, fileName)) return;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The time is read before the dialog opens, so the stamp shows when the button was tapped, not
  // the moment of the shot. Seconds are fetched but not shown, and nothing is padded: 9:03 reads
  // "9时 3分".
  CGlobalData::GetInstance()->GetGnssTime(year, month, day, hour, minute, second);
  Geo_string time;
  time.format(L"%d年 %d月 %d日 %d时 %d分", year, month, day, hour, minute);
  // Needs the final file name, hence its place after ChoosePhotoName. Without a check set by the
  // owner no photo counts as pending.
  if (m_photoPending && m_photoPending(Geo_JoinPath(m_photoFolder, fileName))) {
    MessageBox(this, L"照片正在处理中，请稍后！", nullptr, MB_OK);
    return;
  }
  const std::unique_ptr<CDialog> dialog = MakeDialog(CFieldImageDlg::IDD, nullptr);
  auto* photo = dynamic_cast<CFieldImageDlg*>(dialog.get());
  // Covers both a missing dialog and one of another class. The photo pointer only borrows; the
  // unique_ptr keeps the dialog alive until its file name has been read.
  if (!photo) return;
  photo->SetFeature(m_feature);
  photo->SetPhotoFolder(m_photoFolder);
  photo->SetLayerName(FeatureLayerName());
  photo->SetStampTexts(CoordinateStamp(), time);
  photo->SetFileName(fileName);
  if (photo->DoModal() != IDOK || !photo->HasNewPhoto()) return;
  // The user may have typed another name or chosen another format.
  WriteValue(row, index, photo->GetFileName());
}

bool CDlgAttriValue::ChoosePhotoName(const Geo_string& value, int fieldIndex,
                                     Geo_string& name) const {
  // The value comes from the layer's data and becomes part of a path: only
  // one plain photo file name is taken as it is.
  if (Geo_IsPlainName(value) && HasPhotoExtension(value, {L"jpg", L"bmp", L"png"})) {
    name = value;
    return true;
  }
  // An empty cell ends up here as well, so a field without a photo gets a generated name.
  return m_workspace && MakePhotoFileName(*m_workspace, m_feature, fieldIndex, name);
}

Geo_string CDlgAttriValue::CoordinateStamp() const {
  double x = 0, y = 0, h = 0;
  Gis_ObjPtr<ITF_Geometry> geometry;
  ITF_Geometry* raw = nullptr;
  if (m_feature && m_feature->GetGeometry(&raw)) geometry.Adopt(raw);
  Gis_EnvelopeRect envelope{};
  if (geometry && geometry->GetEnvelope(&envelope)) {
    // The stamp uses the middle of the envelope: edges at 100 and 300 give 200. For a point both
    // edges coincide and the middle is the point itself.
    x = (envelope.left + envelope.right) / 2;
    y = (envelope.top + envelope.bottom) / 2;
  }
  // Projects of type 1 draw on the web base map in Mercator metres; the
  // stamp shows the project's own plane coordinates.
  if (m_workspace && m_workspace->IsWebMapProject()) {
    Geo_string spatialReference, transPara;
    m_workspace->GetSpatialReference(spatialReference);
    m_workspace->GetTransPara(transPara);
    CCoordTransform transform;
    transform.SetSpatialReference(spatialReference);
    transform.SetTransPara(transPara);
    transform.MercatorToPlane(x, y, h);
  }
  Geo_string text;
  text.format(L"坐标:\n横坐标:%.7f\n纵坐标:%.7f", x, y);
  return text;
}

void CDlgAttriValue::WriteValue(int row, int fieldIndex, const Geo_string& value) {
  // Nothing in the class clears the flag, so one write marks the page for the rest of its life.
  m_modified = true;
  m_list->SetItemText(row, kValueColumn, value.c_str());
  if (m_feature) m_feature->SetValueText(uint32_t(fieldIndex), value.toMultiByte().c_str());
}

const FieldTypeRow& CDlgAttriValue::FieldTypeOfRow(int row) const {
  // A negative index turns into a huge unsigned one and fails the bound below. With no page, row 0
  // gives (0 - 1) * 6 = -6 and is looked up with an empty type name.
  const std::size_t index = std::size_t(FieldIndexOfRow(row));
  return FieldTypeNamed(index < m_fields.size() ? m_fields[index].typeName : Geo_string());
}

// Asks the feature for its layer; m_layerName serves only the base-layer test in OnInitDialog. The
// result is empty when the feature or its layer is missing.
Geo_string CDlgAttriValue::FeatureLayerName() const {
  Gis_ObjPtr<ITF_Layer> layer;
  ITF_Layer* raw = nullptr;
  if (m_feature && m_feature->GetLayer(&raw)) layer.Adopt(raw);
  return layer ? Geo_string(layer->GetName()) : Geo_string();
}
