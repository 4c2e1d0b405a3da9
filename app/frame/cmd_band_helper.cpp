#include "frame/cmd_band_helper.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>
#include <iterator>

#include "frame/button_strip.h"
#include "gdi/font_objects.h"
#include "resources/resource_ids.h"
#include "resources/resource_picture.h"
#include "ui/scoped_gdi.h"
#include "ui/screen_metrics.h"

namespace {

// One image each: a band asking for image 2, as the status band does,
// shows none.
constexpr int kBandImageSize = 16;

// A tap on the status text reports its command as a button press would.
class StatusText : public QLabel {
 public:
  using QLabel::QLabel;
  // `tap` is the action that holds the text in `bar`.
  void SetTapAction(QToolBar* bar, QAction* tap) {
    m_bar = bar;
    m_tap = tap;
  }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    if (m_bar && m_tap) emit m_bar->actionTriggered(m_tap);
  }

 private:
  QPointer<QToolBar> m_bar;
  QPointer<QAction> m_tap;
};

// The band's small text: the status text's two short lines, and a label
// too long for the combo box.
QFont BandSmallFont() {
  QFont font = DialogFont();
  font.setPixelSize(10 * AssumedScreenScale());
  return font;
}

// The combo box tells its owner before its list drops down, so that the
// owner can refill it first. A text too long for the box that holds a ':'
// shows in two lines of the band's small text, broken after its last ':':
// a pole's label reads whole, its line above the pole with the id that
// tells two poles of a line apart. A line still too long, or a long text
// without ':', loses its middle, keeping that id in sight.
class BandCombo : public QComboBox {
 public:
  std::function<void()> droppingDown;

  struct Shown {
    QStringList lines;
    QFont font;
  };
  Shown ShownText() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = Field(option);
    const QString text = option.currentText;
    if (text.isEmpty()) return {{}, font()};
    if (fontMetrics().horizontalAdvance(text) <= field.width()) return {{text}, font()};
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon < 0)
      return {{fontMetrics().elidedText(text, Qt::ElideMiddle, field.width())}, font()};
    // As large as the status text, but both lines within the box.
    QFont small = BandSmallFont();
    while (small.pixelSize() > 1 && 2 * QFontMetrics(small).height() > field.height())
      small.setPixelSize(small.pixelSize() - 1);
    const QFontMetrics metrics(small);
    return {{metrics.elidedText(text.left(colon + 1), Qt::ElideMiddle, field.width()),
             metrics.elidedText(text.mid(colon + 1), Qt::ElideMiddle, field.width())},
            small};
  }

  void showPopup() override {
    if (droppingDown) droppingDown();
    QComboBox::showPopup();
    // The list stays on the program's screen, however long its entries:
    // they lose their middle instead.
    QWidget* list = view()->window();
    const QRect screen(window()->mapToGlobal(QPoint(0, 0)), window()->size());
    const int listFrame = list->width() - view()->width();
    view()->setMinimumWidth(std::min(view()->minimumWidth(), screen.width() - listFrame));
    if (QLayout* layout = list->layout()) layout->activate();
    QRect placed = list->geometry();
    placed.setWidth(std::min(placed.width(), screen.width()));
    if (placed.right() > screen.right()) placed.moveRight(screen.right());
    list->setGeometry(placed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const Shown shown = ShownText();
    if (shown.lines.size() < 2) {
      option.currentText = shown.lines.value(0);
      painter.drawControl(QStyle::CE_ComboBoxLabel, option);
      return;
    }
    // Where the box's own label goes, between the same margins.
    painter.setFont(shown.font);
    style()->drawItemText(&painter, Field(option).adjusted(1, 0, -1, 0),
                          Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                          shown.lines.join(u'\n'));
  }

 private:
  QRect Field(const QStyleOptionComboBox& option) const {
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                   this);
  }
};

std::vector<QPixmap> BandImages() {
  std::vector<QPixmap> images = LoadButtonStrip(IDB_BAND_IMAGES_FIRST, kBandImageSize);
  for (QPixmap& image : LoadButtonStrip(IDB_BAND_IMAGES_SECOND, kBandImageSize))
    images.push_back(std::move(image));
  return images;
}

}  // namespace

void CCmdBandHelper::Create(QMainWindow* frame, const CommandTable& table) {
  const int scale = AssumedScreenScale();
  // A cell of 19 pixels, as the handheld's font request means it: the
  // letters fit the box with their ascenders and descenders.
  const HFONT comboFont = MakeFont(FontRequest{L"Arial", 19 * scale});
  m_comboFont = GdiResolvedFont(comboFont);
  DeleteObject(comboFont);
  const std::vector<QPixmap> images = BandImages();
  AddBand(frame, 0, images, 1);
  AddBand(frame, 1, images, 2);
  frame->addToolBarBreak();
  AddBand(frame, 2, images, 1);
  AddBand(frame, 3, images, -1);

  auto* status = new StatusText(QStringLiteral("1.0"));
  status->setObjectName(QString::number(ID_BAND_STATUS_TEXT));
  // Two short lines (accuracy, then satellites) in the narrow band, which
  // leaves "0.500" too little room in the dialogs' font.
  status->setFont(BandSmallFont());
  QAction* tap = m_bands[1]->addWidget(status);
  tap->setData(ID_BAND_STATUS_TEXT);
  status->SetTapAction(m_bands[1], tap);
  m_statusText = status;
  FillBand0(table);
  FillBand2(table);
  // Only now: filling a bar lays it out anew, which resets its minimum. The
  // last band of a row stretches to the row's end. Band 0 keeps its width
  // so that the status text has the rest of the row; the editing buttons
  // take more than their band's width when they need it, from the empty
  // band beside them.
  m_bands[0]->setFixedWidth(207 * scale);
  m_bands[1]->setMinimumWidth(25 * scale);
  m_bands[2]->setMinimumWidth(170 * scale);
}

void CCmdBandHelper::AddBand(QMainWindow* frame, int band, const std::vector<QPixmap>& images,
                             int image) {
  auto* bar = new CTrueColorCommandBar(frame);
  bar->setObjectName(QString::number(ID_BAND_FIRST + UINT(band)));
  bar->SetBackground(QPixmap::fromImage(
      ResourcePicture(ProgramInstance(), ResourceKind::Bitmap, IDB_BAND_BACKGROUND)));
  if (image >= 0 && size_t(image) < images.size()) {
    auto* label = new QLabel;
    label->setPixmap(images[size_t(image)]);
    bar->addWidget(label);
  }
  frame->addToolBar(Qt::TopToolBarArea, bar);
  m_bands[size_t(band)] = bar;
}

void CCmdBandHelper::FillBand0(const CommandTable& table) {
  CTrueColorCommandBar* bar = m_bands[0];
  const bool hiRes = AssumedScreenHiRes();
  bar->SetImages(LoadButtonStrip(hiRes ? IDB_BAND_COLLECT_HIRES : IDB_BAND_COLLECT,
                                 16 * AssumedScreenScale()));

  m_combo = new BandCombo;
  m_combo->setObjectName(QString::number(kComboId));
  m_combo->setFixedWidth(hiRes ? 190 : 92);
  // The box stays as tall as a line of a 19-pixel (38) em needs, so the
  // bands keep their rows; the text's cell fits inside it.
  QFont emFont(QStringLiteral("Arial"));
  emFont.setPixelSize(19 * AssumedScreenScale());
  m_combo->setFont(emFont);
  m_combo->setFixedHeight(m_combo->sizeHint().height());
  m_combo->setFont(m_comboFont);
  m_combo->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_combo->view()->setTextElideMode(Qt::ElideMiddle);
  bar->addWidget(m_combo);

  // The buttons' pictures show states (the collection mode, collecting,
  // the work, the receiver); these are the ones they start with.
  constexpr int kFirstImages[] = {1, 2, 3, 4};
  std::vector<BarButton> buttons;
  std::vector<std::wstring> tips;
  size_t next = 0;
  for (const UINT command : CollectBandLayout().groups.front().commands) {
    if (!command || next == std::size(kFirstImages)) {
      buttons.push_back({0, 0});
      continue;
    }
    buttons.push_back({kFirstImages[next++], command});
    const wchar_t* tip = table.Tip(command, false);
    tips.push_back(tip ? tip : L"");
  }
  bar->AddButtons(buttons);
  bar->AddToolTips(tips);
}

void CCmdBandHelper::FillBand2(const CommandTable& table) {
  CTrueColorCommandBar* bar = m_bands[2];
  bar->SetImages(LoadButtonStrip(AssumedScreenHiRes() ? IDB_BAND_EDIT_HIRES : IDB_BAND_EDIT,
                                 16 * AssumedScreenScale()));
  bar->AddCommands(EditBandLayout(), table, false);
}

CTrueColorCommandBar* CCmdBandHelper::GetCommandBar(int band) const {
  return band >= 0 && band < kBandCount ? m_bands[size_t(band)].data() : nullptr;
}

std::vector<std::wstring> CCmdBandHelper::GetComboLines() const {
  std::vector<std::wstring> lines;
  if (m_combo)
    for (const QString& line : static_cast<BandCombo*>(m_combo.data())->ShownText().lines)
      lines.push_back(line.toStdWString());
  return lines;
}

std::wstring CCmdBandHelper::GetComboText() const {
  if (!m_combo) return {};
  const int selected = m_combo->currentIndex();
  if (selected < 0 || selected >= m_combo->count()) return {};
  return m_combo->itemText(selected).toStdWString();
}

void CCmdBandHelper::FillCombo(const std::vector<std::wstring>& names,
                               const std::wstring& current) {
  if (!m_combo) return;
  m_combo->clear();
  const QFontMetrics metrics(m_comboFont);
  int widest = 0;
  int selected = names.empty() ? -1 : 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const QString name = QString::fromStdWString(names[i]);
    m_combo->addItem(name);
    widest = std::max(widest, metrics.horizontalAdvance(name));
    if (names[i] == current) selected = int(i);
  }
  const int scrollBar = m_combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  m_combo->view()->setMinimumWidth(std::max(widest + scrollBar, scrollBar));
  m_combo->setCurrentIndex(selected);
  for (CTrueColorCommandBar* bar : m_bands)
    if (bar) bar->update();
}

void CCmdBandHelper::SetComboHandlers(std::function<void()> picked,
                                      std::function<void()> droppingDown) {
  if (!m_combo) return;
  static_cast<BandCombo*>(m_combo.data())->droppingDown = std::move(droppingDown);
  QObject::disconnect(m_combo, &QComboBox::activated, nullptr, nullptr);
  QObject::connect(m_combo, &QComboBox::activated, m_combo, [picked = std::move(picked)] {
    if (picked) picked();
  });
}

void CCmdBandHelper::SetButtonImage(int band, UINT command, int image) {
  CTrueColorCommandBar* bar = GetCommandBar(band);
  if (bar && bar->GetButtonImage(command) != image) bar->SetButtonImage(command, image);
}

void CCmdBandHelper::SetStatusText(const std::wstring& text) {
  const QString shown = QString::fromStdWString(text);
  if (m_statusText && m_statusText->text() != shown) m_statusText->setText(shown);
}

void CCmdBandHelper::EnableButton(int band, UINT command, BOOL enable) {
  if (command == kComboId) {
    if (m_combo) m_combo->setEnabled(enable);
    return;
  }
  CTrueColorCommandBar* bar = GetCommandBar(band);
  QAction* button = bar ? bar->GetButton(command) : nullptr;
  if (button && button->isEnabled() != bool(enable)) button->setEnabled(enable);
}

void CCmdBandHelper::CheckButton(int band, UINT command, BOOL check) {
  CTrueColorCommandBar* bar = GetCommandBar(band);
  QAction* button = bar ? bar->GetButton(command) : nullptr;
  if (!button || button->isChecked() == bool(check)) return;
  button->setCheckable(true);
  button->setChecked(check);
}
