/*
 * Creates the two labels once and repositions them whenever LayOut runs: at construction, on
 * initialisation and on each resize. LayOut goes by the assumed screen size, not the dialog's own,
 * and records its choice for GetLayoutTemplate.
 */
#include "main/about_dlg.h"

#include <QLabel>

#include "ui/screen_metrics.h"

namespace {

constexpr int kNameId = 1001;
constexpr int kVersionId = 1002;

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : CNonFSDialog(kPortraitTemplate, parent),
      m_name(new QLabel(QStringLiteral("Ombrix 野外数据采集"))),
      m_version(new QLabel(QStringLiteral("版本 1.0"))) {
  setWindowTitle(QStringLiteral("关于 Ombrix"));
  SetTemplateSize(140, 50);
  for (QLabel* label : {m_name, m_version}) {
    label->setFont(DialogFont());
    label->setAlignment(Qt::AlignCenter);
  }
  // The empty rectangles are placeholders; LayOut sets the real geometry.
  PlaceControl(m_name, kNameId, QRect());
  PlaceControl(m_version, kVersionId, QRect());
  LayOut();
}

BOOL CAboutDlg::OnInitDialog() {
  CNonFSDialog::OnInitDialog();
  LayOut();
  return TRUE;
}

void CAboutDlg::resizeEvent(QResizeEvent* event) {
  CNonFSDialog::resizeEvent(event);
  LayOut();
}

void CAboutDlg::LayOut() {
  const QSize screen = AssumedScreenSize();
  // A square screen counts as landscape, since the comparison is strict.
  m_layout = screen.height() > screen.width() ? kPortraitTemplate : kLandscapeTemplate;
  if (m_layout == kPortraitTemplate) {
    // Name above version.
    m_name->setGeometry(MapDialogRect(QRect(5, 8, 130, 14)));
    m_version->setGeometry(MapDialogRect(QRect(5, 26, 130, 14)));
  } else {
    // Side by side on a wide screen.
    m_name->setGeometry(MapDialogRect(QRect(2, 18, 80, 14)));
    // In template units the name ends at 2 + 80 = 82, leaving a gap of 2 before the version.
    m_version->setGeometry(MapDialogRect(QRect(84, 18, 54, 14)));
  }
}
