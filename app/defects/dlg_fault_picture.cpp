/*
 * Shows a defect's photo and replaces it with a newly taken one. The file name is the page's
 * state: SetFileName merely stores it, and ShowPhoto must follow to bring the name box and picture
 * in line. A capture changes that name only after the file is found in the project folder, so
 * GetFileName keeps returning the earlier photo until then.
 */
#include "defects/dlg_fault_picture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "defects/fault_work.h"
#include "geo_datetime.h"
#include "geo_path.h"
#include "meters/meter_page_size.h"
#include "photos/capture_run.h"
#include "photos/pic_static.h"
#include "settings/global_data.h"
#include "ui/message_box.h"

namespace {

constexpr int kStatic = -1;
// The picture control draws the photo scaled into its box.
constexpr int kFitToBox = 3;
// The one nonzero exit code that ends a capture without an error message.
constexpr int kCameraCancelled = 1;

}  // namespace

CDlgFaultPicture::CDlgFaultPicture(QWidget* parent)
    : CDialog(IDD, parent),
      m_picture(new CPicStatic),
      m_nameBox(new QLineEdit),
      m_takeButton(nullptr) {
  SetPageStyle();
  SetTemplateSize(kMeterPageWidth, kMeterPageHeight);
  PlaceControl(m_picture, IDC_PICTURE, QRect(4, 4, kMeterPageWidth - 8, 78));
  PlaceControl(new QLabel(QStringLiteral("照片名：")), kStatic, QRect(4, 88, 36, 14));
  PlaceControl(m_nameBox, IDC_FILE_NAME, QRect(40, 86, kMeterPageWidth - 44, 14));
  m_nameBox->setReadOnly(true);
  m_takeButton = AddButton(IDC_TAKE_PHOTO, QStringLiteral("拍       照"), QRect(40, 104, 76, 16));
}

// With prefix 12 and 1970-01-02 00:00:00 the name is 12_86400.jpg. Two photos with the same prefix
// within one second get the same name.
Geo_string CDlgFaultPicture::PhotoName(const Geo_string& prefix, int year, int month, int day,
                                       int hour, int minute, int second) {
  const std::uint32_t seconds = Geo_DateToSeconds(year, month, day, hour, minute, second);
  return prefix + L"_" + Geo_string(std::to_wstring(seconds)) + L".jpg";
}

// An empty result stands for no fault work or no workspace; both callers test for it.
Geo_string CDlgFaultPicture::PhotoFolder() const {
  CWorkspaceMgr* workspace = FaultWork() ? FaultWork()->GetFaultWorkspace() : nullptr;
  return workspace ? FaultPhotoFolder(*workspace) : Geo_string();
}

void CDlgFaultPicture::ShowPhoto() {
  m_nameBox->setText(QString::fromStdWString(m_fileName));
  const Geo_string folder = PhotoFolder();
  const bool shown = !m_fileName.empty() && !folder.empty();
  // An empty path goes to the picture control when the name or folder is missing, so an earlier
  // photo's path is not kept; the name box still shows the name.
  m_picture->SetPhoto(shown ? Geo_JoinPath(folder, m_fileName) : Geo_string(), kFitToBox, L"", L"");
}

void CDlgFaultPicture::EnableTakePhoto(bool enabled) { m_takeButton->setEnabled(enabled); }

BOOL CDlgFaultPicture::OnCommand(UINT id) {
  if (id != IDC_TAKE_PHOTO) return CDialog::OnCommand(id);
  OnTakePhoto();
  return TRUE;
}

void CDlgFaultPicture::OnTakePhoto() {
  const Geo_string folder = PhotoFolder();
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  CGlobalData::GetInstance()->GetGnssTime(year, month, day, hour, minute, second);
  const Geo_string name = PhotoName(m_prefix, year, month, day, hour, minute, second);
  // Without a folder the camera is not started, and -1 leads to the failure message.
  const int exitCode = folder.empty() ? -1 : RunCapture(folder, name);
  // Exit code 0 is not enough: the file must also exist.
  if (exitCode != 0 || !Geo_FileExists(Geo_JoinPath(folder, name))) {
    if (exitCode != kCameraCancelled) MessageBox(this, L"拍照失败！", nullptr, MB_OK);
    return;
  }
  m_fileName = name;
  ShowPhoto();
}
