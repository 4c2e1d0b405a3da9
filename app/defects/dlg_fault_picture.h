#pragma once
// The photo page "照片" of the defect tab (IDD_FAULT_PICTURE): the defect's
// photo in the picture control and its file name, and "拍       照", which
// takes a new photo through the camera helper into the project folder
// (fault_work.h), named after the page's prefix and the GNSS time.

#include "geo_string.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

class CPicStatic;
class QLineEdit;
class QPushButton;

class CDlgFaultPicture : public CDialog {
 public:
  static constexpr UINT IDD = IDD_FAULT_PICTURE;
  static constexpr int IDC_PICTURE = 50049;
  static constexpr int IDC_FILE_NAME = 50050;
  static constexpr int IDC_TAKE_PHOTO = 50051;

  explicit CDlgFaultPicture(QWidget* parent);

  // The defect tab names photos after the pole or tower's id.
  void SetPrefix(const Geo_string& prefix) { m_prefix = prefix; }
  void SetFileName(const Geo_string& name) { m_fileName = name; }
  const Geo_string& GetFileName() const { return m_fileName; }
  // The file name shown and the photo drawn from the project folder.
  void ShowPhoto();
  void EnableTakePhoto(bool enabled);

  CPicStatic* GetPicture() const { return m_picture; }

  // prefix "_" seconds ".jpg", the seconds counted from 1970-01-01 00:00
  // of the date and time as given, without a time-zone shift.
  static Geo_string PhotoName(const Geo_string& prefix, int year, int month, int day, int hour,
                              int minute, int second);

  BOOL OnCommand(UINT id) override;

 private:
  // The earlier photo stays until the camera has saved a new one.
  void OnTakePhoto();
  Geo_string PhotoFolder() const;

  Geo_string m_prefix;
  Geo_string m_fileName;
  CPicStatic* m_picture;
  QLineEdit* m_nameBox;
  QPushButton* m_takeButton;
};
