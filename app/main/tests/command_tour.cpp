// The command tour: the program itself on a virtual display, walking
// through its main window's commands. It taps the program's own buttons,
// menu titles and menu entries as a stylus would, saves a picture of each
// dialog and popup they open, closes it again, then taps every command the
// bars and menus enable in the project it made, leaving each dialog, popup
// and mode it opens, and ends the program through the menu's "退出" and the
// exit question. A step that does not come true within 20 s ends the
// process with status 3 and says which; a text shown cut, with status 4.
//
// Usage: command_tour <pictures folder> [program arguments...]
// (tests/command_tour.sh runs it at both screens).
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frame/true_color_command_bar.h"
#include "main/frame_menu_bar.h"
#include "main/kel_mapper_app.h"
#include "main/main_frame.h"
#include "main/run_program.h"
#include "resources/command_table.h"
#include "resources/resource_ids.h"
#include "tour_cut_check.h"
#include "view/kel_mapper_view.h"

namespace {

constexpr int kTickMs = 50;
constexpr auto kStepBound = std::chrono::seconds(20);

// Where a tap lands: a widget and a point in it.
struct TapPoint {
  QWidget* widget;
  QPoint at;
};
using Finder = std::function<std::optional<TapPoint>()>;

// One step: `run` answers false until it could do its work.
struct Step {
  std::string what;
  std::function<bool()> run;
};

QWidget* Visible(QWidget* widget) {
  return widget && widget->isVisible() && widget->isEnabled() ? widget : nullptr;
}

std::optional<TapPoint> Centre(QWidget* widget) {
  if (!Visible(widget)) return std::nullopt;
  return TapPoint{widget, widget->rect().center()};
}

// A stylus tap, delivered by the event loop as the display's would be.
void Tap(const TapPoint& tap) {
  const QPointF local(tap.at);
  const QPointF global(tap.widget->mapToGlobal(tap.at));
  // The stylus touches down where it taps: a menu takes the entry under it.
  QCoreApplication::postEvent(
      tap.widget, new QMouseEvent(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton,
                                  Qt::NoModifier));
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QCoreApplication::postEvent(
        tap.widget, new QMouseEvent(type, local, global, Qt::LeftButton, held, Qt::NoModifier));
  }
}

Finder MenuTitle(const CKel_MapperApp& app, int index) {
  return [&app, index]() -> std::optional<TapPoint> {
    const CMainFrame* frame = app.GetMainWnd();
    if (!frame || !frame->GetMenuBar()) return std::nullopt;
    return Centre(frame->GetMenuBar()->GetTitle(index));
  };
}

Finder MenuEntry(UINT command) {
  return [command]() -> std::optional<TapPoint> {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return std::nullopt;
    for (QAction* action : menu->actions())
      if (action->data().toUInt() == command && action->isEnabled())
        return TapPoint{menu, menu->actionGeometry(action).center()};
    return std::nullopt;
  };
}

// The button of `command` on any bar of the main window; with `arrow`, the
// strip of its drop-down arrow.
Finder BarButton(const CKel_MapperApp& app, UINT command, bool arrow = false) {
  return [&app, command, arrow]() -> std::optional<TapPoint> {
    const CMainFrame* frame = app.GetMainWnd();
    if (!frame) return std::nullopt;
    // The menu bar is a tool bar too: the bars are told apart by their class.
    for (QToolBar* toolBar : frame->findChildren<QToolBar*>()) {
      auto* bar = dynamic_cast<CTrueColorCommandBar*>(toolBar);
      QAction* action = bar && bar->isVisible() ? bar->GetButton(command) : nullptr;
      QWidget* button = action ? Visible(bar->widgetForAction(action)) : nullptr;
      if (!button) continue;
      if (!arrow) return Centre(button);
      return TapPoint{button, QPoint(button->width() - 3, button->height() / 2)};
    }
    return std::nullopt;
  };
}

// Near the left end, where a check box's mark and text are.
Finder DialogControl(int id) {
  return [id]() -> std::optional<TapPoint> {
    QWidget* dialog = QApplication::activeModalWidget();
    QWidget* control = dialog ? Visible(dialog->findChild<QWidget*>(QString::number(id))) : nullptr;
    if (!control) return std::nullopt;
    return TapPoint{control, QPoint(std::min(8, control->width() / 2), control->height() / 2)};
  };
}

Finder DialogButton(const QString& text) {
  return [text]() -> std::optional<TapPoint> {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return std::nullopt;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      if (button->text() == text) return Centre(button);
    return std::nullopt;
  };
}

CKel_MapperApp theApp;

class CommandTour : public QObject {
 public:
  CommandTour(const CKel_MapperApp& app, const QString& folder)
      : QObject(qApp), m_app(app), m_folder(folder) {
    QDir().mkpath(folder);
    Build();
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
    m_timer.start(kTickMs);
    m_stepStart = std::chrono::steady_clock::now();
  }

 private:
  void Tick() {
    if (m_next >= m_steps.size()) return;  // the program is ending
    if (m_steps[m_next].run()) {
      m_next += 1 + m_skip;
      m_skip = 0;
      m_stepStart = std::chrono::steady_clock::now();
      return;
    }
    if (std::chrono::steady_clock::now() - m_stepStart < kStepBound) return;
    std::fprintf(stderr, "tour: step %zu (%s) did not come true\n", m_next,
                 m_steps[m_next].what.c_str());
    Picture("failed");
    std::_Exit(3);
  }

  void Add(std::string what, std::function<bool()> run) {
    m_steps.push_back({std::move(what), std::move(run)});
  }

  // With `skipWhenMissing`, a button that no bar carries is reported and
  // the tap and that many steps after it are left out.
  void AddTap(const std::string& what, Finder finder, size_t skipWhenMissing = 0) {
    Add("tap " + what, [this, what, finder, skipWhenMissing] {
      const std::optional<TapPoint> tap = finder();
      if (!tap && skipWhenMissing) {
        std::fprintf(stderr, "tour: no %s on the bars\n", what.c_str());
        m_skip = skipWhenMissing;
        return true;
      }
      if (!tap) return false;
      m_modalBefore = QApplication::activeModalWidget();
      Tap(*tap);
      return true;
    });
  }

  // What the screen shows: the main window, its dialogs, then its popups,
  // each drawn by Qt itself, so the picture never catches a half-painted
  // window.
  void Picture(const std::string& name) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    QImage image(screen->geometry().size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    std::vector<QWidget*> windows{Frame()};
    std::vector<QWidget*> popups;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window == Frame() || !window->isVisible()) continue;
      (window->windowType() == Qt::Popup ? popups : windows).push_back(window);
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
      std::erase(windows, modal);
      windows.push_back(modal);
    }
    windows.insert(windows.end(), popups.begin(), popups.end());
    for (QWidget* window : windows)
      if (window) painter.drawPixmap(window->geometry().topLeft(), window->grab());
    painter.end();
    const QString file = QStringLiteral("%1/%2-%3.png")
                             .arg(m_folder)
                             .arg(++m_pictures, 2, 10, QLatin1Char('0'))
                             .arg(QString::fromStdString(name));
    if (!image.save(file)) {
      std::fprintf(stderr, "tour: cannot save %s\n", file.toLocal8Bit().constData());
      std::_Exit(3);
    }
    m_cutCheck.Look(windows, name);
  }

  // Every further page of the dialog's tab rows, pictured, then the first
  // page again.
  void PicturePages(QWidget* dialog, const std::string& name) {
    for (QTabBar* tabs : dialog->findChildren<QTabBar*>()) {
      if (!tabs->isVisible()) continue;
      const int shown = tabs->currentIndex();
      for (int page = 0; page < tabs->count(); ++page) {
        if (page == shown) continue;
        tabs->setCurrentIndex(page);
        Picture(name + "-page-" + std::to_string(page));
      }
      tabs->setCurrentIndex(shown);
    }
  }

  void ExpectModal(const std::string& name) {
    Add("a dialog: " + name, [this, name] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == m_modalBefore || !modal->isVisible()) return false;
      Picture(name);
      PicturePages(modal, name);
      return true;
    });
  }
  void CloseModal() {
    Add("close the dialog", [] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return false;
      QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
      return true;
    });
    Add("back to the main window", [] { return QApplication::activeModalWidget() == nullptr; });
  }
  void ExpectPopup(const std::string& name) {
    Add("a popup: " + name, [this, name] {
      QWidget* popup = QApplication::activePopupWidget();
      if (!popup || !popup->isVisible()) return false;
      if (!name.empty()) Picture(name);
      return true;
    });
  }
  void ClosePopup() {
    Add("close the popup", [] {
      QWidget* popup = QApplication::activePopupWidget();
      if (!popup) return false;
      popup->close();
      return true;
    });
    Add("the popup gone", [] { return QApplication::activePopupWidget() == nullptr; });
  }
  // The main window alone, once `shows` holds.
  void ExpectMain(const std::string& name, std::function<bool()> shows) {
    Add("the main window: " + name, [this, name, shows] {
      if (!Frame() || QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
          !shows())
        return false;
      Picture(name);
      return true;
    });
  }
  // Notices that come up on the way (a layer the new project could not
  // make) are pictured and confirmed until the main window is alone.
  void ConfirmNoticesUntilMain(const std::string& name) {
    Add("notices confirmed", [this, name] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        if (box != m_confirmed) {
          m_confirmed = box;
          Picture(name);
          if (const std::optional<TapPoint> ok = DialogButton(QStringLiteral("确定"))()) Tap(*ok);
        }
        return false;
      }
      return Frame() && !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
    });
  }
  void ChooseFromMenu(int title, UINT command) {
    AddTap("menu title " + std::to_string(title), MenuTitle(m_app, title));
    ExpectPopup("");
    AddTap("menu entry " + std::to_string(command), MenuEntry(command));
  }
  // A command of the menu that opens a dialog.
  void MenuDialog(int title, UINT command, const std::string& name) {
    ChooseFromMenu(title, command);
    ExpectModal(name);
    CloseModal();
  }
  // A command of the menu that changes the main window; the same command
  // again changes it back.
  void MenuToggle(int title, UINT command, const std::string& name) {
    ChooseFromMenu(title, command);
    ExpectMain(name, [this, command] { return Frame()->IsCommandChecked(command); });
    ChooseFromMenu(title, command);
    ExpectMain(name + "-off", [this, command] { return !Frame()->IsCommandChecked(command); });
  }
  // A bar button, or the arrow beside it, that opens a popup; left out
  // when `optional` and no bar carries the button.
  void BarPopup(UINT command, bool arrow, const std::string& name, bool optional = false) {
    AddTap(name, BarButton(m_app, command, arrow), optional ? 3 : 0);
    ExpectPopup(name);
    ClosePopup();
  }

  // Every enabled command of the bars and menus, tapped where it shows:
  // on its bar when one shows it, else through its menu. What it opens is
  // pictured and closed, and a mode it enters is left again, as the user
  // would leave it, before the next. The receiver stays closed: opening it
  // would start the GNSS bridge, and the exit is the tour's last step.
  void WalkEveryCommand() {
    const std::set<UINT> leftOut = {ID_GPS_OPEN_CLOSE, ID_GPS_BUTTON, ID_APP_EXIT};
    std::vector<UINT> commands;
    for (const CommandLayout* layout : AllCommandLayouts())
      for (const CommandGroup& group : layout->groups)
        for (const UINT command : group.commands)
          if (command && !leftOut.count(command) &&
              std::find(commands.begin(), commands.end(), command) == commands.end())
            commands.push_back(command);
    for (const UINT command : commands) WalkOne(command);
  }

  // The title of the frame menu's popup that holds `command`; -1 for none.
  static int MenuTitleOf(UINT command) {
    const std::vector<CommandGroup>& popups = FrameMenuLayout().groups;
    for (size_t title = 0; title < popups.size(); ++title)
      for (const UINT entry : popups[title].commands)
        if (entry == command) return int(title);
    return -1;
  }

  std::string PictureName(UINT command) const {
    const CommandTable& table = ProgramCommands();
    const CMainFrame* frame = Frame();
    const bool network =
        frame && frame->GetMenuBar() && frame->GetMenuBar()->GetMenuId() == IDR_MENU_NETWORK;
    const wchar_t* name = table.Caption(command, network);
    if (!name || !*name) name = table.Tip(command, network);
    std::string text = "walk-" + std::to_string(command);
    // A caption's "/" would name a folder. Appended in two steps: GCC 12
    // inlines "-" + std::string&& into a copy it wrongly flags as
    // overlapping (-Wrestrict).
    if (name && *name) {
      text += '-';
      text += QString::fromWCharArray(name).replace('/', '-').toStdString();
    }
    return text;
  }

  // Five steps a command; a command its rules disable leaves out the four
  // after the first, a button on a bar the menu entry's.
  void WalkOne(UINT command) {
    const std::string what = "walk " + std::to_string(command);
    Add(what + ": tap", [this, command] {
      if (!Frame()->IsCommandEnabled(command)) {
        m_skip = 4;
        return true;
      }
      m_walkBefore = Frame()->GetCommandState();
      if (const std::optional<TapPoint> button = BarButton(m_app, command)()) {
        Tap(*button);
        m_skip = 1;
        return true;
      }
      const int title = MenuTitleOf(command);
      const std::optional<TapPoint> menu = title < 0 ? std::nullopt : MenuTitle(m_app, title)();
      if (!menu) {
        m_skip = 4;
        return true;
      }
      Tap(*menu);
      return true;
    });
    Add(what + ": menu entry", [command] {
      const std::optional<TapPoint> entry = MenuEntry(command)();
      if (!entry) return false;
      Tap(*entry);
      return true;
    });
    Add(what + ": settle", [this, command] {
      // What the tap opens, or the main window once nothing has opened
      // for a few ticks; a dialog slower than that is closed by the next
      // step all the same.
      const bool opened = QApplication::activeModalWidget() || QApplication::activePopupWidget();
      if (!opened && ++m_walkTicks < 8) return false;
      m_walkTicks = 0;
      Picture(PictureName(command));
      return true;
    });
    Add(what + ": back to the main window", [this] {
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return QApplication::activePopupWidget() == nullptr;
      if (modal == m_confirmed) return false;  // answered, not yet gone
      m_confirmed = modal;
      // A question is declined, a notice confirmed, a dialog cancelled.
      if (qobject_cast<QMessageBox*>(modal)) {
        for (const char* answer : {"否", "取消", "确定"})
          if (const std::optional<TapPoint> button = DialogButton(QString::fromUtf8(answer))()) {
            Tap(*button);
            return false;
          }
      }
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
      return false;
    });
    Add(what + ": leave", [this, command] {
      CMainFrame* frame = Frame();
      CKel_MapperView* view = frame->GetView();
      auto changed = [&] {
        const CommandState now = frame->GetCommandState();
        return now.toolCommand != m_walkBefore.toolCommand ||
               now.vertexSubMode != m_walkBefore.vertexSubMode ||
               now.fullScreen != m_walkBefore.fullScreen ||
               now.editToolBarShown != m_walkBefore.editToolBarShown ||
               now.coordBarShown != m_walkBefore.coordBarShown ||
               now.tracking != m_walkBefore.tracking ||
               now.measureArea != m_walkBefore.measureArea ||
               now.measurePerimeter != m_walkBefore.measurePerimeter ||
               now.measureAngle != m_walkBefore.measureAngle;
      };
      // The same command again leaves what it entered.
      if (changed() && frame->IsCommandEnabled(command)) frame->OnCommand(command);
      // A one-shot tool waits for a tap: another tool, chosen and left,
      // takes its place.
      if (changed() && view->GetCurrentTool() != ToolNone) {
        view->OnCommand(ID_TOOL_PAN);
        if (view->GetCurrentTool() == ToolPan) view->OnCommand(ID_TOOL_PAN);
      }
      if (frame->GetCommandState().navigating && !m_walkBefore.navigating)
        frame->OnCommand(ID_NAVI_END);
      if (m_walkBefore.gpsMode && !frame->GetCommandState().gpsMode)
        frame->OnCommand(ID_COLLECT_GPS);
      return true;
    });
  }

  void Build() {
    // The first screen: a new project, so that the project's commands work.
    ExpectModal("startup");
    AddTap("new project", DialogControl(1255));
    AddTap("完成", DialogButton(QStringLiteral("完成")));
    ConfirmNoticesUntilMain("startup-notice");
    ExpectMain("main", [] { return true; });

    for (int title = 0; title < 5; ++title) {
      AddTap("menu title " + std::to_string(title), MenuTitle(m_app, title));
      ExpectPopup("menu-" + std::to_string(title));
      ClosePopup();
    }
    MenuDialog(0, ID_GPS_SETTINGS, "gps-settings");
    MenuDialog(0, ID_GPS_SAT_STATUS, "satellites");
    MenuDialog(0, ID_GPS_COMPASS, "compass");
    MenuDialog(0, ID_GPS_COORDINATE_SYSTEM, "coordinate-system");
    MenuDialog(3, ID_NAVI_WAYPOINTS, "waypoints");
    MenuDialog(3, ID_NAVI_OBJECT, "object-navigation");
    MenuDialog(4, ID_SYSTEM_LOGIN, "login");
    MenuDialog(4, ID_APP_ABOUT, "about");
    MenuToggle(2, ID_VIEW_FULL_SCREEN, "full-screen");
    MenuToggle(2, ID_VIEW_EDIT_TOOL_BAR, "edit-tool-bar");
    MenuToggle(2, ID_VIEW_COORD_BAR, "coordinate-bar");
    MenuToggle(2, ID_MEASURE_AREA, "measure-area");
    MenuToggle(2, ID_MEASURE_PERIMETER, "measure-length");
    MenuToggle(2, ID_MEASURE_ANGLE, "measure-angle");

    // A target tapped on the map with the receiver closed: the target
    // shows at once, and the navigation menu offers its compass and end
    // only while it runs.
    AddTap("menu title 3", MenuTitle(m_app, 3));
    ExpectPopup("navigation-menu-idle");
    AddTap("menu entry " + std::to_string(ID_NAVI_MAP_TARGET), MenuEntry(ID_NAVI_MAP_TARGET));
    AddTap("the map", [this] { return Centre(Frame() ? Frame()->GetView() : nullptr); });
    ExpectMain("map-target-without-fix", [this] { return Frame()->IsCommandEnabled(ID_NAVI_END); });
    AddTap("menu title 3", MenuTitle(m_app, 3));
    ExpectPopup("navigation-menu-navigating");
    AddTap("menu entry " + std::to_string(ID_NAVI_END), MenuEntry(ID_NAVI_END));
    ExpectMain("navigation-ended", [this] { return !Frame()->IsCommandEnabled(ID_NAVI_END); });

    // The bars' own popups and the launcher.
    BarPopup(ID_VIEW_NAVI_POPUP, false, "navigation-popup", true);
    BarPopup(ID_VIEW_TOOL_BAR_POPUP, false, "tool-bar-popup", true);
    BarPopup(ID_TOOL_PICK_COORDINATE, true, "measure-drop-down");
    BarPopup(ID_WORK_BUTTON, true, "sketch-drop-down");
    BarPopup(ID_WORK_COLLECT_MODE, false, "collect-mode-popup");
    AddTap("launcher", BarButton(m_app, ID_VIEW_LAUNCHER));
    ExpectModal("launcher");
    CloseModal();

    // Every command the idle project offers, each tapped once.
    WalkEveryCommand();

    Add("nothing cut", [this] {
      if (!m_cutCheck.Report()) std::_Exit(4);
      return true;
    });
    // The way out: the question, then the end of the process.
    ChooseFromMenu(4, ID_APP_EXIT);
    ExpectModal("exit-question");
    AddTap("是", DialogButton(QStringLiteral("是")));
    Add("the program ends", [] { return false; });
  }

  // The main window while the program has one.
  CMainFrame* Frame() const { return m_app.GetMainWnd(); }

  const CKel_MapperApp& m_app;
  QString m_folder;
  std::vector<Step> m_steps;
  size_t m_next = 0;
  size_t m_skip = 0;  // steps the one running leaves out
  int m_pictures = 0;
  QWidget* m_modalBefore = nullptr;
  QPointer<QWidget> m_confirmed;  // the last notice or dialog answered, while it lasts
  CommandState m_walkBefore;      // before the command the walk taps
  int m_walkTicks = 0;            // ticks the walk has waited for a tap to settle
  TourCutCheck m_cutCheck;
  QTimer m_timer;
  std::chrono::steady_clock::time_point m_stepStart;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: command_tour <pictures folder> [program arguments...]\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // The program reads the arguments after the folder as its own.
  argv[1] = argv[0];
  // The tour lives as long as the Qt application, which the application
  // object outlives.
  return RunProgram(theApp, argc - 1, argv + 1, [&folder] { new CommandTour(theApp, folder); });
}
