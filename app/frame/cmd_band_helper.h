#pragma once
// The command bands across the top of the main window: a row of tool bars,
// one per band, in band order. Band 0 holds the layer combo box and the
// collection buttons, band 1 the GNSS status text, band 2 (on a row of its
// own) the editing buttons; band 3 is empty. Widths are the handheld's,
// doubled in high resolution. Button presses and taps on the status text
// report their commands through QToolBar::actionTriggered, the command as
// the action's data. The buttons are the command table's (command_table.h):
// the editing band shows its commands' cells of the command pictures, the
// collection band pictures of states from a strip of its own.

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "frame/true_color_command_bar.h"
#include "gdi/gdi_types.h"
#include "resources/command_table.h"
#include "resources/resource_ids.h"

class QComboBox;
class QLabel;
class QMainWindow;

class CCmdBandHelper {
 public:
  static constexpr int kBandCount = 4;
  static constexpr int kEditBand = 2;  // the editing buttons
  static constexpr UINT kComboId = 3;

  // Builds the bands on `frame`, which owns them, with the buttons,
  // pictures and tips that `table` gives their commands.
  void Create(QMainWindow* frame, const CommandTable& table = ProgramCommands());

  // Null for a band out of range or before Create.
  CTrueColorCommandBar* GetCommandBar(int band) const;

  // The selected entry's text; empty when nothing is selected.
  std::wstring GetComboText() const;
  // The combo box holds `names`, its drop-down list as wide as the widest
  // of them plus a scroll bar (at most the window's width), and selects the
  // last entry equal to `current`, else the first; an empty list selects
  // nothing. The list shows a name too long for it without its middle; the
  // box shows a pole's label too long for it ("10kV城关线:101号杆塔(1)")
  // whole in two lines of the band's small text, broken after its last
  // ':', and any other name too long without its middle. GetComboText
  // gives the name whole.
  void FillCombo(const std::vector<std::wstring>& names, const std::wstring& current);
  // The lines the box shows of the selected entry: one, or the two of a
  // long pole label; none when nothing is selected.
  std::vector<std::wstring> GetComboLines() const;
  // `picked` runs when the user picks an entry of the combo box,
  // `droppingDown` just before its list opens; filling it runs neither.
  void SetComboHandlers(std::function<void()> picked, std::function<void()> droppingDown);

  void SetButtonImage(int band, UINT command, int image);
  // Touches the status text only when `text` differs from what it shows.
  void SetStatusText(const std::wstring& text);
  // Command 3 is the combo box itself.
  void EnableButton(int band, UINT command, BOOL enable);
  void CheckButton(int band, UINT command, BOOL check);

 private:
  // `image` indexes the bands' images; none shows for one out of range.
  void AddBand(QMainWindow* frame, int band, const std::vector<QPixmap>& images, int image);
  void FillBand0(const CommandTable& table);
  void FillBand2(const CommandTable& table);

  std::array<QPointer<CTrueColorCommandBar>, kBandCount> m_bands;
  QPointer<QLabel> m_statusText;
  QPointer<QComboBox> m_combo;
  QFont m_comboFont;  // "Arial", a cell of 19 pixels (38 in high resolution)
};
