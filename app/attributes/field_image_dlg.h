#pragma once
// The feature photo dialog (template 347) as the attribute page drives it.
// The page gets the dialog from the factory registered for the template
// (dialog_registry.h), sets what the photo is taken for before running it
// and, after IDOK, asks whether a new photo was taken and saved under the
// given file name in the given folder:
//   auto dialog = MakeDialog(CFieldImageDlg::IDD, nullptr);
//   if (auto* photo = dynamic_cast<CFieldImageDlg*>(dialog.get())) { ... }
// The class holds the inputs and the answer; the dialog that registers
// itself adds the camera.

#include "dialog.h"
#include "geo_string.h"
#include "itf_vector_feature.h"

class CFieldImageDlg : public CDialog {
 public:
  static constexpr UINT IDD = 347;
  using Feature = korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature>;

  explicit CFieldImageDlg(QWidget* parent) : CDialog(IDD, parent) {}

  void SetFeature(const Feature& feature) { m_feature = feature; }
  void SetPhotoFolder(const Geo_string& folder) { m_photoFolder = folder; }
  void SetLayerName(const Geo_string& name) { m_layerName = name; }
  // The coordinate and time texts stamped onto the photo.
  void SetStampTexts(const Geo_string& coordinates, const Geo_string& time) {
    m_coordText = coordinates;
    m_timeText = time;
  }
  // One plain file name inside the photo folder.
  void SetFileName(const Geo_string& name) { m_fileName = name; }

  const Feature& GetFeature() const { return m_feature; }
  const Geo_string& GetPhotoFolder() const { return m_photoFolder; }
  const Geo_string& GetLayerName() const { return m_layerName; }
  const Geo_string& GetCoordText() const { return m_coordText; }
  const Geo_string& GetTimeText() const { return m_timeText; }
  const Geo_string& GetFileName() const { return m_fileName; }
  // A new photo was saved under the file name; meaningful after IDOK.
  bool HasNewPhoto() const { return m_newPhoto; }

 protected:
  bool m_newPhoto = false;

 private:
  Feature m_feature;
  Geo_string m_photoFolder;
  Geo_string m_layerName;
  Geo_string m_coordText;
  Geo_string m_timeText;
  Geo_string m_fileName;
};
