#pragma once
// The attribute value page (IDD_ATTRI_VALUE): the attribute values of one
// feature, six fields a page, in the feature's attribute dialog. The row
// button of a row edits its value through the value editor, or for a photo
// field takes the photo through the feature photo dialog; either writes the
// new value into the feature at once and marks the page modified. Storing
// the feature in its layer is the owner's work.
//
// The owner sets the inputs before it makes the page a window:
//   CDlgAttriValue page(sheet);
//   page.SetFeature(feature);
//   page.SetFields(fields);          // the layer's fields, in field order
//   page.SetLayerName(layer);
//   page.SetPhotoFolder(folder);
//   page.SetWorkspace(workspace);    // the open project
//   page.SetPhotoPendingCheck([](const Geo_string& path) { ... });
// and reads IsModified once the user is done. Field i (from 0) is on page
// i / 6 + 1, in row i % 6.

#include <functional>
#include <vector>

#include "geo_string.h"
#include "itf_vector_feature.h"
#include "resources/resource_ids.h"
#include "settings/field_records.h"
#include "ui/dialog.h"

class CListCtrlCl;
class CWorkspaceMgr;
struct FieldTypeRow;
class QLineEdit;

class CDlgAttriValue : public CDialog {
 public:
  static constexpr UINT IDD = IDD_ATTRI_VALUE;
  static constexpr int IDC_LIST = 50060;
  static constexpr int IDC_EDIT_PAGE = 50063;
  static constexpr int IDC_SPIN_PAGE = 50064;
  static constexpr int kRowsPerPage = 6;

  using Feature = korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature>;
  // Whether the photo queue still works on the photo of that full path.
  using PhotoPendingCheck = std::function<bool(const Geo_string& path)>;

  explicit CDlgAttriValue(QWidget* parent);
  ~CDlgAttriValue() override;

  void SetFeature(const Feature& feature) { m_feature = feature; }
  void SetFields(std::vector<FieldDef> fields) { m_fields = std::move(fields); }
  void SetLayerName(const Geo_string& name) { m_layerName = name; }
  void SetPhotoFolder(const Geo_string& folder) { m_photoFolder = folder; }
  // Without a workspace the page shows no row buttons.
  void SetWorkspace(CWorkspaceMgr* workspace) { m_workspace = workspace; }
  void SetPhotoPendingCheck(PhotoPendingCheck check) { m_photoPending = std::move(check); }

  // A value was written into the feature.
  bool IsModified() const { return m_modified; }
  int GetPageCount() const { return m_pageCount; }
  int GetCurrentPage() const { return m_currentPage; }

  // The rows of the current page, with the feature's values.
  void FillPage();

  // The pages, the page text, the list and its rows.
  BOOL OnInitDialog() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // A sheet lower than the template keeps the page row in view.
  void resizeEvent(QResizeEvent* event) override;

 private:
  // An arrow of the up-down control: -1 (down) the next page, +1 (up) the
  // previous one.
  void OnPageStep(int delta);
  void ShowPageText();
  void SetUpList();
  int FieldIndexOfRow(int row) const { return (m_currentPage - 1) * kRowsPerPage + row; }
  // The row's field type; the text's for a row past the fields.
  const FieldTypeRow& FieldTypeOfRow(int row) const;
  void EditValue(int row);
  void TakePhoto(int row);
  // The row's value when it names a photo file, else the field's default
  // photo name; false when there is neither.
  bool ChoosePhotoName(const Geo_string& value, int fieldIndex, Geo_string& name) const;
  Geo_string CoordinateStamp() const;
  // The row's third cell and the feature get the value.
  void WriteValue(int row, int fieldIndex, const Geo_string& value);
  Geo_string FeatureLayerName() const;

  CListCtrlCl* m_list;
  QLineEdit* m_pageText;
  QWidget* m_spin;

  Feature m_feature;
  std::vector<FieldDef> m_fields;
  Geo_string m_layerName;
  Geo_string m_photoFolder;
  CWorkspaceMgr* m_workspace = nullptr;
  PhotoPendingCheck m_photoPending;
  bool m_modified = false;
  int m_pageCount = 0;
  int m_currentPage = 0;  // from 1; 0 while there is no page
};
