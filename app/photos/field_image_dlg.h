#pragma once
// The feature photo dialog "照相" (IDD_FIELD_IMAGE): takes a photo for one
// photo field through the camera helper "Capture.exe", shows it, and can
// mark it to be stamped with the GNSS time and the feature's coordinates.
// The attribute page gets it from the factory registered for the template
// (dialog_registry.h), sets what the photo is taken for, runs it and, after
// IDOK with a new photo, writes GetFileName() into the field:
//   auto dialog = MakeDialog(CFieldImageDlg::IDD, nullptr);
//   if (auto* photo = dynamic_cast<CFieldImageDlg*>(dialog.get())) { ... }
// Photos marked for stamping go to the frame's photo queue on OK.

#include <map>
#include <string>
#include <vector>

#include "geo_string.h"
#include "itf_vector_feature.h"
#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"

class CPicStatic;
class IPhotoStamping;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CFieldImageDlg : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_FIELD_IMAGE;
  static constexpr int IDC_PICTURE = 1208;
  static constexpr int IDC_EDIT_NAME = 1053;
  static constexpr int IDC_COMBO_FORMAT = 1209;
  static constexpr int IDC_BUTTON_TAKE = 1205;
  static constexpr int IDC_CHECK_STAMP = 1343;
  static constexpr int IDC_BUTTON_SETTINGS = 1288;
  using Feature = korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature>;
  // Full photo path -> stamp texts (the time, then the coordinates).
  using StampList = std::map<std::wstring, std::vector<std::wstring>>;

  // Without `stamping` nothing is queued and no photo counts as pending.
  explicit CFieldImageDlg(QWidget* parent, IPhotoStamping* stamping = nullptr);

  void SetFeature(const Feature& feature) { m_feature = feature; }
  void SetPhotoFolder(const Geo_string& folder) { m_photoFolder = folder; }
  void SetLayerName(const Geo_string& name) { m_layerName = name; }
  // The coordinate and time texts stamped onto the photo.
  void SetStampTexts(const Geo_string& coordinates, const Geo_string& time) {
    m_coordText = coordinates;
    m_timeText = time;
  }
  // One plain file name inside the photo folder; after a photo, the name
  // it was saved under.
  void SetFileName(const Geo_string& name) { m_fileName = name; }

  const Feature& GetFeature() const { return m_feature; }
  const Geo_string& GetPhotoFolder() const { return m_photoFolder; }
  const Geo_string& GetLayerName() const { return m_layerName; }
  const Geo_string& GetCoordText() const { return m_coordText; }
  const Geo_string& GetTimeText() const { return m_timeText; }
  const Geo_string& GetFileName() const { return m_fileName; }
  // A new photo was saved under the file name; meaningful after IDOK.
  bool HasNewPhoto() const { return m_newPhoto; }
  const StampList& GetStampList() const { return m_stampList; }
  CPicStatic* GetPicture() const { return m_picture; }

  // The file name a typed name and a format make: the format's extension
  // appended to a name without ".", else in place of the name's own.
  static Geo_string PhotoFileName(const Geo_string& name, const Geo_string& extension);

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  void OnOK() override;

 protected:
  bool m_newPhoto = false;

 private:
  void OnTakePhoto();
  void ShowPhoto(const Geo_string& fileName);

  IPhotoStamping* m_stamping;
  Feature m_feature;
  Geo_string m_photoFolder;
  Geo_string m_layerName;
  Geo_string m_coordText;
  Geo_string m_timeText;
  Geo_string m_fileName;
  StampList m_stampList;
  CPicStatic* m_picture;
  QLineEdit* m_nameEdit;
  QComboBox* m_formatBox;
  QCheckBox* m_stampBox;
};
