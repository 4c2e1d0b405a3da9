#include "photos/field_image_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <vector>

#include "frame/dlg_process_msg.h"
#include "geo_path.h"
#include "photos/capture_run.h"
#include "photos/photo_stamp_style.h"
#include "photos/photo_stamping.h"
#include "photos/pic_static.h"
#include "ui/message_box.h"

namespace {

constexpr int IDC_STATIC = -1;
constexpr DWORD kQueuedMessageMs = 6000;

// The format box's items, in item order.
constexpr const wchar_t* kFormats[] = {L"jpg", L"bmp"};

// A name the project's files and the upload can carry: one plain path
// component that the system code page holds whole.
bool IsUsablePhotoName(const Geo_string& name) {
  if (!Geo_IsPlainName(name)) return false;
  const std::string utf8 = Geo_ToUTF8(name);
  return Geo_GB2312ToUTF8(Geo_UTF8ToGB2312(utf8)) == utf8;
}

}  // namespace

CFieldImageDlg::CFieldImageDlg(QWidget* parent, IPhotoStamping* stamping)
    : CAdScreenDlg(IDD, parent),
      m_stamping(stamping),
      m_picture(new CPicStatic),
      m_nameEdit(new QLineEdit),
      m_formatBox(new QComboBox),
      m_stampBox(new QCheckBox(QStringLiteral("是否标记坐标"))) {
  setWindowTitle(QStringLiteral("照相"));
  PlaceControl(m_picture, IDC_PICTURE, QRect(6, 4, 148, 96));
  PlaceControl(new QLabel(QStringLiteral("照片名称：")), IDC_STATIC, QRect(6, 108, 46, 10));
  PlaceControl(m_nameEdit, IDC_EDIT_NAME, QRect(52, 106, 102, 14));
  PlaceControl(new QLabel(QStringLiteral("格式：")), IDC_STATIC, QRect(6, 126, 46, 10));
  PlaceControl(m_formatBox, IDC_COMBO_FORMAT, QRect(52, 124, 102, 14));
  PlaceControl(m_stampBox, IDC_CHECK_STAMP, QRect(6, 142, 148, 12));
  AddButton(IDC_BUTTON_TAKE, QStringLiteral("拍照"), QRect(6, 158, 70, 16));
  // Camera settings belong to the camera helper's own dialog; the button is
  // kept where the user knows it, without an action.
  AddButton(IDC_BUTTON_SETTINGS, QStringLiteral("拍照设置"), QRect(84, 158, 70, 16));
  if (m_stamping) {
    m_picture->SetPendingCheck(
        [this](const Geo_string& path) { return m_stamping->IsPhotoPending(path.toWString()); });
  }
}

Geo_string CFieldImageDlg::PhotoFileName(const Geo_string& name, const Geo_string& extension) {
  const Geo_string stem = name.find(L'.') == Geo_string::npos ? name : Geo_RemoveExtension(name);
  return stem + L"." + extension;
}

BOOL CFieldImageDlg::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  ShowPhoto(m_fileName);
  m_formatBox->clear();
  for (const wchar_t* format : kFormats) m_formatBox->addItem(QString::fromWCharArray(format));
  m_formatBox->setCurrentIndex(0);
  m_nameEdit->setText(QString::fromStdWString(m_fileName));
  return TRUE;
}

BOOL CFieldImageDlg::OnCommand(UINT id) {
  switch (id) {
    case IDC_BUTTON_TAKE:
      OnTakePhoto();
      return TRUE;
    case IDC_BUTTON_SETTINGS:
      return TRUE;
    default:
      return CAdScreenDlg::OnCommand(id);
  }
}

void CFieldImageDlg::ShowPhoto(const Geo_string& fileName) {
  const Geo_string path = Geo_JoinPath(m_photoFolder, fileName);
  const auto stamp = m_stampList.find(path.toWString());
  Geo_string coordinates, time;
  if (stamp != m_stampList.end()) {
    coordinates = m_coordText;
    time = m_timeText;
  }
  m_picture->SetPhoto(fileName.empty() ? Geo_string() : path, PhotoFormatOfName(fileName),
                      coordinates, time);
}

void CFieldImageDlg::OnTakePhoto() {
  // The typed name becomes part of a path and goes to the camera helper:
  // anything but one plain name is refused before a file is touched.
  const Geo_string name = m_nameEdit->text().toStdWString();
  if (!IsUsablePhotoName(name)) {
    MessageBox(this, L"请输入照片名称！", nullptr, MB_OK);
    return;
  }
  const Geo_string fileName = PhotoFileName(name, m_formatBox->currentText().toStdWString());
  // The helper replaces the file only with a whole new photo, so an old
  // photo of that name survives a cancelled or failed camera.
  const int exitCode = RunCapture(m_photoFolder, fileName);
  const Geo_string path = Geo_JoinPath(m_photoFolder, fileName);
  if (exitCode != 0 || !Geo_FileExists(path)) {
    if (exitCode != 1) MessageBox(this, L"拍照失败！", nullptr, MB_OK);
    return;
  }
  m_fileName = fileName;
  m_nameEdit->setText(QString::fromStdWString(m_fileName));
  m_newPhoto = true;
  if (m_stampBox->isChecked()) {
    m_stampList.emplace(path.toWString(),
                        std::vector<std::wstring>{m_timeText.toWString(), m_coordText.toWString()});
  }
  ShowPhoto(m_fileName);
}

void CFieldImageDlg::OnOK() {
  if (!m_stampList.empty() && m_stamping) {
    if (CDlgProcessMsg* message = m_stamping->GetProcessMsg())
      message->ShowMessage(L"正在处理照片，请稍后！", kQueuedMessageMs);
    m_stamping->QueuePhotos(m_stampList);
  }
  CAdScreenDlg::OnOK();
}
