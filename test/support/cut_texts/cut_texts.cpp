#include "cut_texts.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <algorithm>

#include "ui/ce_button_st.h"
#include "ui/dialog.h"
#include "ui/header_ctrl_cl.h"
#include "ui/list_ctrl_cl.h"
#include "ui/owner_drawn.h"

namespace {

// The blank a line edit keeps on each side of its text, inside its frame.
constexpr int kLineEditMargin = 2;
// The edge a push button draws inside its rectangle.
constexpr int kButtonEdge = 2;

class CutFinder {
 public:
  std::vector<CutText> cuts;

  void Check(QWidget* control) {
    if (auto* list = dynamic_cast<CListCtrlCl*>(control)) CheckCells(list);
    if (auto* header = qobject_cast<QHeaderView*>(control)) return CheckHeader(header);
    if (auto* tabs = qobject_cast<QTabBar*>(control)) return CheckTabs(tabs);
    if (auto* label = qobject_cast<QLabel*>(control)) return CheckLabel(label);
    if (auto* button = dynamic_cast<CCeButtonST*>(control)) return CheckOwnerDrawn(button);
    if (auto* check = qobject_cast<QCheckBox*>(control))
      return CheckBox(check, QStyle::SE_CheckBoxContents);
    if (auto* radio = qobject_cast<QRadioButton*>(control))
      return CheckBox(radio, QStyle::SE_RadioButtonContents);
    if (auto* button = qobject_cast<QPushButton*>(control)) return CheckPushButton(button);
    if (auto* line = qobject_cast<QLineEdit*>(control)) return CheckLineEdit(line);
    if (auto* combo = qobject_cast<QComboBox*>(control)) return CheckCombo(combo);
    if (auto* group = qobject_cast<QGroupBox*>(control)) return CheckGroup(group);
  }

 private:
  // Cut when the text at its size does not fit the room.
  void Fit(QWidget* control, int part, const QString& text, QSize needed, QSize room) {
    if (needed.width() <= room.width() && needed.height() <= room.height()) return;
    cuts.push_back({control, part, text, needed, room});
  }
  // Cut when the text, placed where it is drawn, leaves the room.
  void Inside(QWidget* control, int part, const QString& text, const QRect& drawn,
              const QRect& room) {
    if (room.contains(drawn)) return;
    cuts.push_back({control, part, text, drawn.size(), room.intersected(drawn).size()});
  }

  static QSize TextSize(const QFontMetrics& metrics, const QString& text) {
    return metrics.size(Qt::TextShowMnemonic, text);
  }

  void CheckLabel(QLabel* label) {
    const QString text = label->text();
    if (text.isEmpty() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
      return;
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QFontMetrics metrics = label->fontMetrics();
    if (!label->wordWrap()) {
      // One line, centred on the label's height: what is cut above or
      // below is the ink, not the line's spacing round it.
      const QSize line = TextSize(metrics, text);
      const int ink = metrics.tightBoundingRect(text).height();
      return Fit(label, -1, text, QSize(line.width(), std::min(line.height(), ink)), room.size());
    }
    const QRect wrapped =
        metrics.boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, text);
    Fit(label, -1, text, wrapped.size(), room.size());
  }

  void CheckOwnerDrawn(CCeButtonST* button) {
    const QString text = button->text();
    if (text.isEmpty()) return;
    const QRect room = button->CaptionRoom();
    const QRect wrapped =
        button->fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text);
    Fit(button, -1, text, wrapped.size(), room.size());
  }

  void CheckBox(QAbstractButton* box, QStyle::SubElement contents) {
    const QString text = box->text();
    if (text.isEmpty()) return;
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = text;
    const QRect room = box->style()->subElementRect(contents, &option, box);
    Fit(box, -1, text, TextSize(box->fontMetrics(), text), room.size());
  }

  void CheckPushButton(QPushButton* button) {
    const QString text = button->text();
    if (text.isEmpty()) return;
    QSize needed = TextSize(button->fontMetrics(), text);
    if (!button->icon().isNull()) needed.rwidth() += button->iconSize().width() + kButtonEdge;
    // The text may reach over the edge's height, not its width.
    Fit(button, -1, text, needed, QSize(button->width() - 2 * kButtonEdge, button->height()));
  }

  // An edit box being typed in scrolls its text by design.
  void CheckLineEdit(QLineEdit* line) {
    const QString text = line->displayText();
    if (text.isEmpty() || (line->hasFocus() && !line->isReadOnly())) return;
    QStyleOptionFrame option;
    option.initFrom(line);
    option.rect = line->contentsRect();
    option.lineWidth = line->hasFrame()
                           ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, line)
                           : 0;
    const QMargins margins = line->textMargins();
    const QRect room = line->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, line)
                           .adjusted(margins.left() + kLineEditMargin, margins.top(),
                                     -margins.right() - kLineEditMargin, -margins.bottom());
    Fit(line, -1, text, TextSize(line->fontMetrics(), text), room.size());
  }

  // The entry shown; an editable box shows it in its own edit box.
  void CheckCombo(QComboBox* combo) {
    const QString text = combo->currentText();
    if (text.isEmpty() || combo->isEditable()) return;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.currentText = text;
    option.frame = combo->hasFrame();
    const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, combo);
    Fit(combo, -1, text, TextSize(combo->fontMetrics(), text), room.size());
  }

  void CheckGroup(QGroupBox* group) {
    const QString title = group->title();
    if (title.isEmpty()) return;
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = title;
    option.subControls = QStyle::SC_GroupBoxLabel;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    const QSize needed = TextSize(group->fontMetrics(), title);
    Inside(group, -1, title, QRect(label.topLeft(), needed), group->rect());
  }

  void CheckTabs(QTabBar* tabs) {
    const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
    for (int i = 0; i < tabs->count(); ++i) {
      const QString text = tabs->tabText(i);
      if (text.isEmpty() || !tabs->isTabVisible(i)) continue;
      const QRect shown = tabs->tabRect(i).intersected(tabs->rect());
      const QSize size = TextSize(tabs->fontMetrics(), text);
      Fit(tabs, i, text, QSize(size.width() + space, size.height()), shown.size());
    }
  }

  // A cell's text shows from its start: one wider than its column is cut
  // at its end, never at its beginning, as a centred or right-aligned
  // placement would cut it. Rows the list shows.
  void CheckCells(CListCtrlCl* list) {
    const QFontMetrics metrics(list->font());
    const int height = list->viewport()->height();
    const int first = std::max(list->rowAt(0), 0);
    int last = list->rowAt(height - 1);
    if (last < 0) last = list->rowCount() - 1;
    for (int row = first; row <= last; ++row)
      for (int column = 0; column < list->columnCount(); ++column) {
        if (list->isColumnHidden(column) || list->columnWidth(column) <= 0 ||
            list->CellTextAlignment(row, column) == DT_LEFT)
          continue;
        const QString text = QString::fromStdWString(list->GetItemText(row, column));
        const QRect box = list->CellTextBox(row, column);
        const QSize size = TextSize(metrics, text);
        if (text.isEmpty() || size.width() <= box.width()) continue;
        cuts.push_back({list, column, text, size, QSize(box.width(), size.height())});
      }
  }

  // A column title must lie in the part of its column the list shows; a
  // column wholly beyond the list's edge is one its scroll bar reaches.
  void CheckHeader(QHeaderView* header) {
    auto* list = qobject_cast<QAbstractScrollArea*>(header->parentWidget());
    const bool scrolls = list && list->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    auto* styled = dynamic_cast<CHeaderCtrlCl*>(header);
    const QFontMetrics metrics(styled ? styled->CaptionQFont() : header->font());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const Qt::Alignment alignment =
        styled ? styled->CaptionAlignment() : header->defaultAlignment();
    const QRect shown = header->viewport()->rect();
    for (int i = 0; i < header->count(); ++i) {
      if (header->isSectionHidden(i) || header->sectionSize(i) == 0) continue;
      const QString text = header->model()->headerData(i, header->orientation()).toString();
      if (text.isEmpty()) continue;
      const QRect box = styled ? styled->CaptionBox(i)
                               : QRect(header->sectionViewportPosition(i), 0,
                                       header->sectionSize(i), shown.height())
                                     .adjusted(margin, 0, -margin, 0);
      const QSize size = TextSize(metrics, text);
      // The caption is cut at its own box first (an ellipsis), then at the
      // list's edge.
      const QRect drawn =
          QStyle::alignedRect(Qt::LeftToRight, alignment | Qt::AlignVCenter, size, box);
      if (scrolls && !drawn.intersects(shown)) continue;
      // Named by its list, the control the dialog knows.
      Inside(list ? static_cast<QWidget*>(list) : header, i, text, drawn, box.intersected(shown));
    }
  }
};

// A text the screen's fixed sizes cut, on dialog `dialog` (0: the main
// window), control `control`, tab or column `part` (-1: any).
struct ForcedCut {
  unsigned dialog;
  int control;
  int part;
  const char* reason;
};

const ForcedCut kForcedCuts[] = {
    {0, 3, -1,
     "the layer combo box of the first command band is 92 pixels wide (190 on the large "
     "screen) beside the band's fixed buttons: a long layer name shows its beginning"},
};

}  // namespace

const char* ForcedCutReason(const CutText& cut) {
  for (const ForcedCut& forced : kForcedCuts)
    if (forced.reason && forced.dialog == DialogTemplateOf(cut.control) &&
        forced.control == ControlIdOf(cut.control) && (forced.part < 0 || forced.part == cut.part))
      return forced.reason;
  return nullptr;
}

std::vector<CutText> FindCutTexts(QWidget* window) {
  CutFinder finder;
  QList<QWidget*> controls = window->findChildren<QWidget*>();
  controls.prepend(window);
  for (QWidget* control : controls) {
    // A menu sizes itself to its entries.
    if (!control->isVisible() || control->width() <= 0 || control->height() <= 0 ||
        qobject_cast<QMenu*>(control))
      continue;
    finder.Check(control);
  }
  return std::move(finder.cuts);
}

unsigned DialogTemplateOf(const QWidget* control) {
  for (const QWidget* at = control; at; at = at->parentWidget())
    if (auto* dialog = dynamic_cast<const CDialog*>(at)) return dialog->GetTemplateId();
  return 0;
}

std::string DescribeCutText(const CutText& cut) {
  QString where = QStringLiteral("dialog %1, ").arg(DialogTemplateOf(cut.control));
  const int id = ControlIdOf(cut.control);
  where += id ? QStringLiteral("control %1").arg(id)
              : QString::fromLatin1(cut.control->metaObject()->className());
  if (cut.part >= 0) where += QStringLiteral(", part %1").arg(cut.part);
  return QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
      .arg(where, cut.text)
      .arg(cut.needed.width())
      .arg(cut.needed.height())
      .arg(cut.room.width())
      .arg(cut.room.height())
      .toStdString();
}
