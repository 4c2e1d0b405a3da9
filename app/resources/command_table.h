#pragma once
// The program's commands, one row each: its id, the caption a menu shows,
// the tip a bar button shows, the cell of the command pictures its button
// shows, whether it can show a check mark, and the rules that enable and
// check it. Menus, tool bars, command bands and popups are built from these
// rows and show each command's state as its rules decide it, so a caption,
// a picture or a rule is changed in one place for every place the command
// shows. A command's handler stays with the part that owns the work.
//
// The rules read one snapshot of the program's state (CommandState), which
// the map view fills from itself and from its frame; they include nothing
// above this folder.

#include <utility>
#include <vector>

#include "resources/resource_ids.h"
#include "resources/vertex_sub_mode.h"

// What the rules read, taken when the states are refreshed.
struct CommandState {
  bool networkMode = false;  // the working mode that logs in to the server
  bool projectOpen = false;
  bool mapHasLayers = false;    // the map holds at least one layer
  bool collectionWork = false;  // the open project's work (collection when none is open)
  bool inspectionWork = false;
  bool faultStoreOpen = false;  // the defect store of inspection or repair work
  bool nearbyPole = false;      // inspection: a pole lies near the position
  bool collectBusy = false;     // collecting or inserting
  bool collecting = false;
  bool inserting = false;         // an averaged vertex is being taken
  bool gpsMode = true;            // collection mode 2: positions from the receiver
  bool manualMode = false;        // collection mode 0: positions from the stylus
  bool manualToolChosen = false;  // a stylus tool of manual collection is chosen
  unsigned int toolCommand = 0;   // the command whose tool is the current tool; 0 none
  bool measureArea = false;       // the measure tool's three flags
  bool measurePerimeter = false;
  bool measureAngle = false;
  bool navigating = false;  // navigation mode 1: a target is set
  bool gnssOpen = false;    // the frame's GNSS source
  bool tracking = false;    // the view's follow flag
  bool fullScreen = false;  // the frame's bars
  bool editToolBarShown = false;
  bool coordBarShown = false;
  bool hasEditLayer = false;
  bool pointLayer = false;      // the edit layer holds points
  bool pointKindLayer = false;  // the edit layer holds points or multipoints
  VertexSubMode vertexSubMode = VertexSubMode::None;
  bool vertexEditHeld = false;  // the vertex editor holds a picked feature
};

using CommandRule = bool (*)(const CommandState&);

// No picture: a menu entry only, or a button whose picture is a state of
// its band's own strip (the collection band).
inline constexpr int kNoPicture = -1;

struct Command {
  unsigned int id;
  const wchar_t* caption;  // in menus and popups; null where no menu shows it
  const wchar_t* tip;      // on bar buttons; null: the caption
  int picture;             // cell of the command pictures, or kNoPicture
  bool checkable;          // its button and entry can show a check mark
  CommandRule enabled;     // null: always enabled
  CommandRule checked;     // null: never checked
  // The network working mode's caption, where it differs (the login).
  const wchar_t* networkCaption = nullptr;
  // Its button has an arrow beside it that opens a popup of its own.
  bool dropDown = false;
};

class CommandTable {
 public:
  explicit CommandTable(std::vector<Command> commands) : m_commands(std::move(commands)) {}

  // The rows, to build a changed table from.
  const std::vector<Command>& All() const { return m_commands; }
  // Null for an id no row has.
  const Command* Find(unsigned int id) const;
  // The caption in the working mode; null where no menu shows the command.
  const wchar_t* Caption(unsigned int id, bool networkMode) const;
  // The caption where the row has no tip of its own; null for neither.
  const wchar_t* Tip(unsigned int id, bool networkMode) const;
  int Picture(unsigned int id) const;
  bool IsCheckable(unsigned int id) const;
  // An id without a row is enabled and never checked.
  bool IsEnabled(unsigned int id, const CommandState& state) const;
  bool IsChecked(unsigned int id, const CommandState& state) const;

 private:
  std::vector<Command> m_commands;
};

// The program's table.
const CommandTable& ProgramCommands();

// Where the commands show, in order, a 0 between groups of buttons. The
// menus name their popups' titles and list their commands.
struct CommandGroup {
  const wchar_t* title;
  std::vector<unsigned int> commands;
};
struct CommandLayout {
  unsigned int id;  // the menu or the bar's picture
  std::vector<CommandGroup> groups;
};

// The command bar along the bottom, the tool bar and the edit tool bar, and
// the two command bands with buttons (0 the collection band, 2 the editing
// band): one group each.
const CommandLayout& CommandBarLayout();
const CommandLayout& ToolBarLayout();
const CommandLayout& EditToolBarLayout();
const CommandLayout& CollectBandLayout();
const CommandLayout& EditBandLayout();
// The frame's menus 130 and 374 (the same commands), the navigation menu
// 314 and the collection menu 356, a group per popup.
const CommandLayout& FrameMenuLayout();
const CommandLayout& NavigationMenuLayout();
const CommandLayout& CollectionMenuLayout();
// Every bar and menu above.
std::vector<const CommandLayout*> AllCommandLayouts();
