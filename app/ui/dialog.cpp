/*
 * Runs a dialog's life from first showing to result. DoModal and setVisible both pass through
 * InitialiseOnce, which calls OnInitDialog a single time and reports whether the dialog survived
 * it. Button clicks go through the virtual OnCommand to OnOK or OnCancel, and EndDialog ends in
 * done, which records the end.
 */
#include "ui/dialog.h"

#include <QEvent>
#include <QFrame>
#include <QPushButton>

#include "ui/modal_run.h"
#include "ui/screen_metrics.h"
#include "ui/title_strip.h"

CDialog::CDialog(UINT templateId, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_templateId(templateId) {
  // Before the children: the title strip's style sheet fixes its button's
  // font when it is made.
  setFont(DialogFont());
  m_titleStrip = new CTitleStrip(this, [this] { OnCommand(IDOK); });
  m_content = new QFrame(this);
}

// If OnInitDialog ended the dialog, the modal run is skipped and the result it gave to EndDialog
// is returned.
int CDialog::DoModal() { return InitialiseOnce() ? RunModal(*this) : result(); }

void CDialog::EndDialog(int result) { done(result); }

QWidget* CDialog::GetDlgItem(int id) const { return findChild<QWidget*>(QString::number(id)); }

BOOL CDialog::OnInitDialog() {
  if (m_bFullScreen) {
    setGeometry(QRect(AssumedScreenOrigin(), AssumedScreenSize()));
  } else if (!m_page) {
    // A floating dialog needs an edge to stand out from the map below it.
    m_content->setFrameShape(QFrame::Box);
  }
  return TRUE;
}

BOOL CDialog::OnCommand(UINT id) {
  switch (id) {
    case IDOK:
      OnOK();
      return TRUE;
    case IDCANCEL:
      OnCancel();
      return TRUE;
    default:
      return FALSE;
  }
}

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::setVisible(bool visible) {
  if (visible && !InitialiseOnce()) {
    return;
  }
  QDialog::setVisible(visible);
}

void CDialog::done(int result) {
  m_ended = true;
  QDialog::done(result);
}

// Going through OnCancel lets a derived class step in and makes the result IDCANCEL instead of
// Qt's own rejected code.
void CDialog::reject() { OnCancel(); }

QWidget* CDialog::GetContentArea() const { return m_content; }

void CDialog::SetTemplateSize(int cx, int cy) {
  resize(MapDialogRect(QRect(0, 0, cx, cy)).size() + QSize(0, StripHeight()));
}

void CDialog::SetPageStyle() {
  m_page = true;
  // With both flags set this way OnInitDialog neither resizes the page nor frames its content.
  m_bFullScreen = FALSE;
  m_titleStrip->hide();
  m_content->setGeometry(rect());
}

int CDialog::StripHeight() const { return m_page ? 0 : TitleStripHeight(); }

void CDialog::PlaceControl(QWidget* control, int id, const QRect& dialogUnits) {
  control->setParent(m_content);
  // GetDlgItem finds the control by this name.
  control->setObjectName(QString::number(id));
  control->setGeometry(MapDialogRect(dialogUnits));
}

QPushButton* CDialog::AddButton(int id, const QString& text, const QRect& dialogUnits) {
  auto* button = new QPushButton(text);
  PlaceControl(button, id, dialogUnits);
  button->setDefault(id == IDOK);
  connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
  return button;
}

void CDialog::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowTitleChange) {
    m_titleStrip->SetCaption(windowTitle());
  }
  QDialog::changeEvent(event);
}

void CDialog::resizeEvent(QResizeEvent* event) {
  const int stripHeight = StripHeight();
  m_titleStrip->setGeometry(0, 0, width(), stripHeight);
  m_content->setGeometry(0, stripHeight, width(), height() - stripHeight);
  QDialog::resizeEvent(event);
}

bool CDialog::InitialiseOnce() {
  if (m_initialised) {
    return true;
  }
  // Set before OnInitDialog runs, so showing the dialog from inside it does not initialise it
  // again. Clearing m_ended makes the return value reflect only an end during this call.
  m_initialised = true;
  m_ended = false;
  OnInitDialog();
  return !m_ended;
}
