/*
 * Keeps the program's commands in one table and says which of them appear on which bar or menu. A
 * row joins a command id to its texts, its picture cell and two optional rules, one for enabled
 * and one for checked. The rules are plain functions of a CommandState passed in by the caller, so
 * the table holds no live state and gives the same answer for the same state. Layouts hold ids
 * alone; a query with an id goes through Find to the row. Table and layouts are built at first use
 * and then shared as constants.
 */
#include "resources/command_table.h"

#include <algorithm>

namespace {

// The rules, named for what they read. Commands nothing handles are never
// enabled.
bool Never(const CommandState&) { return false; }
// Enables the query command: with layers on the map but a collection under way it stays off.
bool HasLayersAndIdle(const CommandState& s) { return s.mapHasLayers && !s.collectBusy; }
// Enables loading a base map. Unlike ProjectOpen, which the coordinate picking tool uses, it also
// turns the command off while a collection is busy.
bool ProjectOpenAndIdle(const CommandState& s) { return s.projectOpen && !s.collectBusy; }
bool ProjectOpen(const CommandState& s) { return s.projectOpen; }
bool Navigating(const CommandState& s) { return s.navigating; }
// The exact opposite of Navigating, so a row under one rule is enabled just when a row under the
// other is not.
bool NotNavigating(const CommandState& s) { return !s.navigating; }
// A checked rule shared by two rows, the menu's open/close command and the command bar's GPS
// button, which therefore show the same state.
bool GnssOpen(const CommandState& s) { return s.gnssOpen; }
// Shared by the tracking menu command and its button on the command bar, to keep both marks in
// step.
bool Tracking(const CommandState& s) { return s.tracking; }
bool FullScreen(const CommandState& s) { return s.fullScreen; }
bool EditToolBarShown(const CommandState& s) { return s.editToolBarShown; }
bool CoordBarShown(const CommandState& s) { return s.coordBarShown; }
bool MeasuringArea(const CommandState& s) { return s.measureArea; }
bool MeasuringPerimeter(const CommandState& s) { return s.measurePerimeter; }
bool MeasuringAngle(const CommandState& s) { return s.measureAngle; }
// Marks the GPS collection command. GpsCollectEnabled reads the same flag as a condition for
// starting.
bool GpsMode(const CommandState& s) { return s.gpsMode; }
// Manual collection counts only once a stylus tool for it is chosen.
bool ManualCollecting(const CommandState& s) { return s.manualMode && s.manualToolChosen; }

// The tool buttons show the current tool.
template <unsigned int kCommand>
bool ToolChosen(const CommandState& s) {
  // The id is a template argument so that each tool's row gets its own rule with the one-parameter
  // form the table calls. toolCommand holds a single id, so choosing another tool clears the
  // former one's mark without further work.
  return s.toolCommand == kCommand;
}

// In collection work the mode button needs an idle collection and layers;
// in other work it opens the statistics of the defect store's layer.
bool CollectModeEnabled(const CommandState& s) {
  // The kind of work picks the condition, and the other branch's fields are not looked at: in
  // collection work an open defect store does not help, and in other work a busy collection does
  // not hinder.
  return s.collectionWork ? !s.collectBusy && s.mapHasLayers : s.faultStoreOpen;
}

// Starting or pausing: not while a point is being taken, and only in GPS
// mode with the receiver open and layers to collect into.
bool GpsCollectEnabled(const CommandState& s) {
  // Outside collection work the button is enabled whatever the receiver, the mode or the layers
  // are; the conditions below hold for collection work alone.
  if (!s.collectionWork) return true;
  // Blocks only a point layer. On another kind of layer a running collection falls through to the
  // next test, so the same button can still pause it.
  if (s.collecting && s.pointLayer) return false;
  // All four must hold. With layers, an open receiver and GPS mode the button is on; once
  // inserting is set it goes off until the insertion ends.
  return !s.inserting && s.mapHasLayers && s.gnssOpen && s.gpsMode;
}

// In inspection work the work button opens the defects of a pole near the
// position, so it waits for one.
bool WorkButtonEnabled(const CommandState& s) { return !s.inspectionWork || s.nearbyPole; }

// Needs the receiver but not GPS mode, so a point can be inserted in manual mode too. A second
// insertion cannot begin while one is running.
bool InsertPointEnabled(const CommandState& s) { return !s.inserting && s.gnssOpen; }

// Moving and deleting features need an edit layer, layers and an idle
// collection; the vertex sub-modes also need vertices, which points lack.
bool FeatureEditEnabled(const CommandState& s) {
  // The shared base of the editing rules: VertexEditEnabled calls it, so a condition added here
  // also limits the four vertex sub-modes.
  return s.hasEditLayer && s.mapHasLayers && !s.collectBusy;
}
// On a point layer moving and deleting whole features stay enabled while the vertex buttons go
// off, because only this rule looks at pointKindLayer.
bool VertexEditEnabled(const CommandState& s) { return FeatureEditEnabled(s) && !s.pointKindLayer; }
// Checks a sub-mode's button while its sub-mode is chosen.
template <unsigned int kCommand>
bool SubModeChosen(const CommandState& s) {
  // Compares sub-modes, not command ids: the button's id is first translated by
  // VertexSubModeOfCommand. A new sub-mode button therefore needs an entry there as well as a row
  // in the table.
  return s.vertexSubMode == VertexSubModeOfCommand(kCommand);
}
// Does not build on FeatureEditEnabled: an edit already held can be finished even while a
// collection is busy.
bool FinishVertexEditEnabled(const CommandState& s) { return s.mapHasLayers && s.vertexEditHeld; }

// Cells of the command pictures (artwork.txt, the palette "commands").
enum Picture : int {
  // The values count up from 0 and serve as cell numbers, so their order must match the order of
  // the pictures: kPictureTracking is 6 and kPictureUndoOne is 29. A name put in the middle shifts
  // every later one; add new pictures at the end.
  kPictureGps,
  kPictureSelect,
  kPictureZoomIn,
  kPictureZoomOut,
  kPicturePan,
  kPictureFullScreen,
  kPictureTracking,
  kPictureLauncher,
  kPictureFullExtent,
  kPictureGpsSettings,
  kPictureSatellites,
  kPictureCompass,
  kPictureNavigation,
  kPictureQuery,
  kPictureCoordinateSystem,
  kPictureExport,
  kPictureToolBars,
  kPictureLogin,
  kPictureMeasureArea,
  kPictureMeasurePerimeter,
  kPictureMeasureAngle,
  kPictureMoveFeature,
  kPictureDeleteFeature,
  kPictureInsertVertex,
  kPictureExtendLine,
  kPictureMoveVertex,
  kPictureDeleteVertex,
  kPictureFinishVertexEdit,
  kPicturePickPoint,
  kPictureUndoOne,
};

// The order of the rows matters only for a repeated id, where Find stops at the first. A null
// enabled rule means enabled at all times, a null checked rule means never checked. A row may lack
// a caption, a tip or both, and Caption and Tip can then return null.
std::vector<Command> Rows() {
  return {
      // The map tools.
      {ID_TOOL_SELECT, nullptr, L"捕获", kPictureSelect, true, nullptr, ToolChosen<ID_TOOL_SELECT>},
      {ID_TOOL_ZOOM_IN, nullptr, L"放大", kPictureZoomIn, true, nullptr,
       ToolChosen<ID_TOOL_ZOOM_IN>},
      {ID_TOOL_ZOOM_OUT, nullptr, L"缩小", kPictureZoomOut, true, nullptr,
       ToolChosen<ID_TOOL_ZOOM_OUT>},
      {ID_TOOL_PAN, nullptr, L"平移", kPicturePan, true, nullptr, ToolChosen<ID_TOOL_PAN>},
      {ID_TOOL_PICK_COORDINATE, nullptr, L"地图刺点", kPicturePickPoint, false, ProjectOpen,
       nullptr, nullptr, true},
      {ID_VIEW_FULL_SCREEN, L"全屏", nullptr, kPictureFullScreen, true, nullptr, FullScreen},
      {ID_VIEW_FULL_EXTENT, nullptr, L"显示", kPictureFullExtent, false, nullptr, nullptr},
      {ID_MEASURE_AREA, L"面积", nullptr, kPictureMeasureArea, true, nullptr, MeasuringArea},
      {ID_MEASURE_PERIMETER, L"周长", nullptr, kPictureMeasurePerimeter, true, nullptr,
       MeasuringPerimeter},
      {ID_MEASURE_ANGLE, L"角度", nullptr, kPictureMeasureAngle, true, nullptr, MeasuringAngle},

      // The receiver.
      {ID_GPS_OPEN_CLOSE, L"打开/关闭GPS", L"GPS状态", kNoPicture, true, nullptr, GnssOpen},
      {ID_GPS_BUTTON, nullptr, L"", kPictureGps, true, nullptr, GnssOpen},
      {ID_GPS_SETTINGS, L"GPS 设置", nullptr, kPictureGpsSettings, false, nullptr, nullptr},
      {ID_GPS_SAT_STATUS, L"显示星历状态", nullptr, kPictureSatellites, false, nullptr, nullptr},
      {ID_BAND_STATUS_TEXT, nullptr, nullptr, kNoPicture, false, nullptr, nullptr},
      {ID_GPS_COMPASS, L"罗经", nullptr, kPictureCompass, false, nullptr, nullptr},
      {ID_GPS_TRACKING, L"打开/关闭追踪", nullptr, kNoPicture, true, nullptr, Tracking},
      {ID_GPS_TRACKING_BUTTON, nullptr, L"导航", kPictureTracking, true, nullptr, Tracking},
      {ID_GPS_COORDINATE_SYSTEM, L"坐标系统", nullptr, kPictureCoordinateSystem, false, nullptr,
       nullptr},

      // Collection.
      {ID_COLLECT_GPS, L"GPS采集", nullptr, kNoPicture, true, nullptr, GpsMode},
      {ID_COLLECT_MANUAL, L"手动采集", nullptr, kNoPicture, true, nullptr, ManualCollecting},
      {ID_COLLECT_SAVE, L"保存采集", nullptr, kNoPicture, false, nullptr, nullptr},
      {ID_COLLECT_UNDO_ALL, L"全部撤销", nullptr, kNoPicture, false, nullptr, nullptr},
      {ID_COLLECT_UNDO_ONE, L"单步撤销", nullptr, kPictureUndoOne, false, nullptr, nullptr},
      {ID_WORK_COLLECT_MODE, nullptr, L"采集方式", kNoPicture, false, CollectModeEnabled, nullptr},
      {ID_WORK_GPS_COLLECT, nullptr, L"采集开关", kNoPicture, false, GpsCollectEnabled, nullptr},
      {ID_WORK_BUTTON, nullptr, L"编辑采集点", kNoPicture, false, WorkButtonEnabled, nullptr},
      {ID_WORK_INSERT_POINT, nullptr, L"插点", kNoPicture, false, InsertPointEnabled, nullptr},

      // Vertex editing.
      {ID_VERTEX_MOVE_FEATURE, nullptr, L"平移", kPictureMoveFeature, true, FeatureEditEnabled,
       SubModeChosen<ID_VERTEX_MOVE_FEATURE>},
      {ID_VERTEX_DELETE_FEATURE, nullptr, L"删除", kPictureDeleteFeature, true, FeatureEditEnabled,
       SubModeChosen<ID_VERTEX_DELETE_FEATURE>},
      {ID_VERTEX_INSERT, nullptr, L"插入节点", kPictureInsertVertex, true, VertexEditEnabled,
       SubModeChosen<ID_VERTEX_INSERT>},
      {ID_VERTEX_EXTEND, nullptr, L"添加节点", kPictureExtendLine, true, VertexEditEnabled,
       SubModeChosen<ID_VERTEX_EXTEND>},
      {ID_VERTEX_MOVE, nullptr, L"平移节点", kPictureMoveVertex, true, VertexEditEnabled,
       SubModeChosen<ID_VERTEX_MOVE>},
      {ID_VERTEX_DELETE, nullptr, L"删除节点", kPictureDeleteVertex, true, VertexEditEnabled,
       SubModeChosen<ID_VERTEX_DELETE>},
      {ID_VERTEX_FINISH, nullptr, L"保存", kPictureFinishVertexEdit, false, FinishVertexEditEnabled,
       nullptr},

      // The view's buttons and popups.
      {ID_VIEW_LAUNCHER, nullptr, L"主菜单", kPictureLauncher, false, nullptr, nullptr},
      {ID_VIEW_NAVI_POPUP, nullptr, L"导航", kPictureNavigation, false, nullptr, nullptr},
      {ID_VIEW_TOOL_BAR_POPUP, nullptr, L"工具栏", kPictureToolBars, false, nullptr, nullptr},
      {ID_VIEW_EDIT_TOOL_BAR, L"编辑工具栏", nullptr, kNoPicture, true, nullptr, EditToolBarShown},
      {ID_VIEW_COORD_BAR, L"显示坐标", nullptr, kNoPicture, true, nullptr, CoordBarShown},
      {ID_VIEW_TOGGLE_EDIT_BAND, nullptr, nullptr, kNoPicture, false, nullptr, nullptr},
      {ID_VIEW_EDIT_BAND_BUTTON, nullptr, nullptr, kNoPicture, false, nullptr, nullptr},
      {ID_VIEW_GPS_POSITION, nullptr, nullptr, kNoPicture, false, nullptr, nullptr},
      {ID_VIEW_ONLINE_STATUS, nullptr, nullptr, kNoPicture, false, nullptr, nullptr},
      {ID_VIEW_EXIT, nullptr, nullptr, kNoPicture, false, nullptr, nullptr},
      {ID_QUERY, nullptr, L"查询", kPictureQuery, false, HasLayersAndIdle, nullptr},
      {ID_TASK_COMPLETION, nullptr, nullptr, kNoPicture, false, nullptr, nullptr},

      // Layers.
      {ID_LAYER_EXPORT, nullptr, L"数据转换", kPictureExport, false, nullptr, nullptr},
      {ID_LAYER_NEW, L"新建图层", nullptr, kNoPicture, false, Never, nullptr},
      {ID_LAYER_LOAD, L"加载图层", nullptr, kNoPicture, false, Never, nullptr},
      {ID_LAYER_WEB_BASE_MAP, L"网络底图", nullptr, kNoPicture, false, Never, nullptr},
      {ID_LAYER_LOAD_BASE_MAP, nullptr, nullptr, kNoPicture, false, ProjectOpenAndIdle, nullptr},
      {ID_LAYER_ROAD_TILES, nullptr, nullptr, kNoPicture, false, nullptr, nullptr},
      {ID_LAYER_SATELLITE_TILES, nullptr, nullptr, kNoPicture, false, nullptr, nullptr},

      // Navigation: a target is started while there is none, and the
      // compass and the end are there while there is one.
      {ID_NAVI_MAP_TARGET, L"地图刺点", nullptr, kNoPicture, false, NotNavigating, nullptr},
      {ID_NAVI_WAYPOINTS, L"航点导航", nullptr, kNoPicture, false, NotNavigating, nullptr},
      {ID_NAVI_OBJECT, L"对象导航", nullptr, kNoPicture, false, NotNavigating, nullptr},
      {ID_NAVI_COMPASS, L"罗经", nullptr, kNoPicture, false, Navigating, nullptr},
      {ID_NAVI_END, L"结束导航", nullptr, kNoPicture, false, Navigating, nullptr},
      {ID_NAVI_MENU, L"导航", nullptr, kNoPicture, false, Never, nullptr},

      // The system and the application.
      {ID_SYSTEM_LOGIN, L"登录", nullptr, kPictureLogin, false, nullptr, nullptr, L"网络连接"},
      {ID_SYSTEM_PROJECTS, L"项目", nullptr, kNoPicture, false, Never, nullptr},
      {ID_SYSTEM_WEB_PROJECTS, L"网络项目", nullptr, kNoPicture, false, Never, nullptr},
      {ID_SYSTEM_TASK_DOWNLOAD, L"任务下载", nullptr, kNoPicture, false, Never, nullptr},
      {ID_SYSTEM_STORAGE_SETTINGS, L"存储设置", nullptr, kNoPicture, false, nullptr, nullptr},
      {ID_SYSTEM_VERSION_SETTINGS, L"版本设置", nullptr, kNoPicture, false, nullptr, nullptr},
      {ID_APP_ABOUT, L"关于", nullptr, kNoPicture, false, nullptr, nullptr},
      {ID_APP_EXIT, L"退出", nullptr, kNoPicture, false, nullptr, nullptr},
      {ID_FILE_NEW, nullptr, nullptr, kNoPicture, false, nullptr, nullptr},
      {ID_FILE_OPEN, nullptr, nullptr, kNoPicture, false, nullptr, nullptr},
  };
}

}  // namespace

// Every other query goes through here, directly or by way of Caption. The result points into the
// table's own vector, so it must not be kept longer than the table.
const Command* CommandTable::Find(unsigned int id) const {
  // A linear search: the table is short, and the rows can stay grouped by subject instead of being
  // sorted by id.
  const auto row = std::find_if(m_commands.begin(), m_commands.end(),
                                [id](const Command& command) { return command.id == id; });
  // The end iterator must not be dereferenced, so an unknown id becomes null, which each caller
  // tests before reading the row.
  return row == m_commands.end() ? nullptr : &*row;
}

// Returns null both for an unknown id and for a row without a caption; callers must be ready for
// it.
const wchar_t* CommandTable::Caption(unsigned int id, bool networkMode) const {
  const Command* row = Find(id);
  if (!row) return nullptr;
  // The network caption replaces the ordinary one only where a row has one. ID_SYSTEM_LOGIN reads
  // 网络连接 in network mode and 登录 otherwise; ID_APP_ABOUT reads 关于 in both.
  return networkMode && row->networkCaption ? row->networkCaption : row->caption;
}

// A row's own tip wins and ignores the network mode. ID_GPS_OPEN_CLOSE gives GPS状态 in either mode.
const wchar_t* CommandTable::Tip(unsigned int id, bool networkMode) const {
  const Command* row = Find(id);
  if (row && row->tip) return row->tip;
  // Without a tip the caption stands in, and the mode is passed on so that the login command's tip
  // changes along with its caption. An unknown id ends here too and yields null.
  return Caption(id, networkMode);
}

int CommandTable::Picture(unsigned int id) const {
  const Command* row = Find(id);
  // An unknown id looks the same as a row without a picture, so callers have one case to handle.
  return row ? row->picture : kNoPicture;
}

bool CommandTable::IsCheckable(unsigned int id) const {
  const Command* row = Find(id);
  return row && row->checkable;
}

// Defaults to enabled, the opposite of IsChecked.
bool CommandTable::IsEnabled(unsigned int id, const CommandState& state) const {
  const Command* row = Find(id);
  // The order of the tests matters: the row is tested before its rule is read, and the rule before
  // it is called. An id outside the table is enabled, so a command that must stay off needs a row
  // with the Never rule.
  return !row || !row->enabled || row->enabled(state);
}

// Defaults to unchecked: an unknown id, a row that is not checkable or one without a rule all give
// false.
bool CommandTable::IsChecked(unsigned int id, const CommandState& state) const {
  const Command* row = Find(id);
  // The checkable flag comes before the rule, so a checked rule on a row with that flag false has
  // no effect.
  return row && row->checkable && row->checked && row->checked(state);
}

const CommandTable& ProgramCommands() {
  // Rows runs once, on the first call, and the language makes that first call safe across threads.
  // The table is constant afterwards, so the pointers Find hands out stay good while the program
  // runs.
  static const CommandTable table(Rows());
  return table;
}

const CommandLayout& CommandBarLayout() {
  // A bar is a layout of a single group with a null title; the menus further down use several
  // titled groups. The ids appear in the order they are listed.
  static const CommandLayout layout{
      IDB_COMMAND_BAR,
      {{nullptr,
        {ID_GPS_BUTTON, ID_TOOL_SELECT, ID_TOOL_ZOOM_IN, ID_TOOL_ZOOM_OUT, ID_TOOL_PAN,
         ID_VIEW_FULL_SCREEN, ID_GPS_TRACKING_BUTTON, ID_VIEW_LAUNCHER, ID_VIEW_FULL_EXTENT}}}};
  return layout;
}

const CommandLayout& ToolBarLayout() {
  static const CommandLayout layout{
      IDR_TOOL_BAR,
      {{nullptr,
        {ID_GPS_SETTINGS, ID_GPS_SAT_STATUS, ID_GPS_COMPASS, ID_VIEW_NAVI_POPUP, ID_QUERY,
         ID_GPS_COORDINATE_SYSTEM, ID_LAYER_EXPORT, ID_VIEW_TOOL_BAR_POPUP, ID_SYSTEM_LOGIN}}}};
  return layout;
}

const CommandLayout& EditToolBarLayout() {
  // Measuring, vertex editing and undo share this bar. The same ids recur in the edit band and the
  // menus, and since each has one row in the table, its state agrees wherever it is shown.
  static const CommandLayout layout{IDR_EDIT_TOOL_BAR,
                                    {{nullptr,
                                      {ID_MEASURE_AREA, ID_MEASURE_PERIMETER, ID_MEASURE_ANGLE,
                                       ID_VERTEX_INSERT, ID_VERTEX_EXTEND, ID_VERTEX_MOVE,
                                       ID_VERTEX_DELETE, ID_VERTEX_FINISH, ID_COLLECT_UNDO_ONE}}}};
  return layout;
}

const CommandLayout& CollectBandLayout() {
  // An entry of 0 stands among the ids here and in the edit band. It has no row in the table, so
  // code that walks a layout must expect it.
  static const CommandLayout layout{
      IDB_BAND_COLLECT,
      {{nullptr,
        {ID_WORK_COLLECT_MODE, ID_WORK_GPS_COLLECT, ID_WORK_BUTTON, 0, ID_GPS_OPEN_CLOSE}}}};
  return layout;
}

const CommandLayout& EditBandLayout() {
  static const CommandLayout layout{
      IDB_BAND_EDIT,
      {{nullptr,
        {ID_VERTEX_MOVE_FEATURE, ID_VERTEX_DELETE_FEATURE, 0, ID_VERTEX_INSERT, ID_VERTEX_EXTEND,
         ID_VERTEX_MOVE, ID_VERTEX_DELETE, 0, ID_VERTEX_FINISH, ID_TOOL_PICK_COORDINATE}}}};
  return layout;
}

// Left to right: the receiver, collecting, the map's tools, navigation and
// the program itself, short titles so that five share the small screen.
const CommandLayout& FrameMenuLayout() {
  // An id listed here needs a row with a caption, since a menu item has no other text: Caption
  // returns null for a row that has only a tip.
  static const CommandLayout layout{
      IDR_MENU_BASIC,
      {
          {L"GPS",
           {ID_GPS_OPEN_CLOSE, ID_GPS_SETTINGS, ID_GPS_SAT_STATUS, ID_GPS_COMPASS, ID_GPS_TRACKING,
            ID_GPS_COORDINATE_SYSTEM}},
          {L"采集",
           {ID_COLLECT_GPS, ID_COLLECT_MANUAL, ID_COLLECT_SAVE, ID_COLLECT_UNDO_ALL,
            ID_COLLECT_UNDO_ONE}},
          {L"地图",
           {ID_VIEW_FULL_SCREEN, ID_MEASURE_AREA, ID_MEASURE_PERIMETER, ID_MEASURE_ANGLE,
            ID_VIEW_EDIT_TOOL_BAR, ID_VIEW_COORD_BAR, ID_LAYER_NEW, ID_LAYER_LOAD,
            ID_LAYER_WEB_BASE_MAP}},
          {L"导航",
           {ID_NAVI_MAP_TARGET, ID_NAVI_WAYPOINTS, ID_NAVI_OBJECT, ID_NAVI_COMPASS, ID_NAVI_END,
            ID_NAVI_MENU}},
          {L"系统",
           {ID_SYSTEM_LOGIN, ID_SYSTEM_PROJECTS, ID_SYSTEM_WEB_PROJECTS, ID_SYSTEM_TASK_DOWNLOAD,
            ID_SYSTEM_STORAGE_SETTINGS, ID_SYSTEM_VERSION_SETTINGS, ID_APP_ABOUT, ID_APP_EXIT}},
      }};
  return layout;
}

// The popups' titles show only where a menu bar shows the menu; opened
// alone, a popup shows its commands.
const CommandLayout& NavigationMenuLayout() {
  // The first two groups split by the navigation rules: before navigation the three starting
  // commands are enabled, during it the compass and the end.
  static const CommandLayout layout{
      IDR_MENU_NAVIGATION,
      {
          {L"开始导航", {ID_NAVI_MAP_TARGET, ID_NAVI_WAYPOINTS, ID_NAVI_OBJECT}},
          {L"结束导航", {ID_NAVI_COMPASS, ID_NAVI_END}},
          {L"工具栏", {ID_VIEW_EDIT_TOOL_BAR, ID_VIEW_COORD_BAR}},
      }};
  return layout;
}

const CommandLayout& CollectionMenuLayout() {
  // Regroups commands that the frame menu also lists, so a change to one of their rows shows in
  // both menus.
  static const CommandLayout layout{
      IDR_MENU_COLLECTION,
      {
          {L"GPS采点编辑", {ID_COLLECT_SAVE, ID_COLLECT_UNDO_ALL, ID_COLLECT_UNDO_ONE}},
          {L"测量", {ID_MEASURE_AREA, ID_MEASURE_PERIMETER, ID_MEASURE_ANGLE}},
          {L"采集状态", {ID_COLLECT_GPS, ID_COLLECT_MANUAL}},
      }};
  return layout;
}

// Gathers every layout defined above, for code that has to go through all of them. The list is
// kept by hand: a new layout has to be added here too. The pointers refer to the shared static
// layouts, so the caller must not delete them and may keep them while the program runs.
std::vector<const CommandLayout*> AllCommandLayouts() {
  return {&CommandBarLayout(),     &ToolBarLayout(),       &EditToolBarLayout(),
          &CollectBandLayout(),    &EditBandLayout(),      &FrameMenuLayout(),
          &NavigationMenuLayout(), &CollectionMenuLayout()};
}
