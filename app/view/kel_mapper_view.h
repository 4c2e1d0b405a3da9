#pragma once
// The map view: the window in the main frame's centre through which every
// layer is drawn. It owns the engine map and the workspace manager that
// opens projects, keeps the per-view state of map work (position, track,
// waypoints and navigation, measuring) and turns timers, commands and
// window messages into map operations. Exactly one exists; the main frame
// owns it, the dialogs below it reach it through the host interfaces it
// registers.
//
// The window shows an image of its own size; the engine's active view is
// attached to a device context over that image (the view's device context)
// and presents its picture there. The parts of the object live in several
// files: creation, size and paint (kel_mapper_view.cpp), the two timers
// (view_timers.cpp), the message map and its commands (view_commands.cpp),
// the idle-time button updates (view_idle.cpp), projects and map refreshes
// (view_project.cpp), the overlay sequence (view_overlay.cpp) and its
// figures (view_overlay_marks.cpp, view_overlay_figures.cpp).
//
// Until the first size change the view is not ready: paint and timer work
// do nothing.

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "defects/fault_store.h"
#include "defects/fault_store_host.h"
#include "devices/rfid_reader.h"
#include "frame/map_view_host.h"
#include "gdi/gdi_types.h"
#include "geo_string.h"
#include "geometry/measure_tool.h"
#include "itf_display.h"
#include "itf_map.h"
#include "itf_vector_feature.h"
#include "layer_dialogs/layer_dialogs_host.h"
#include "navigation/navigation_host.h"
#include "query/query_host.h"
#include "receiver/track_recorder.h"
#include "resources/command_table.h"
#include "resources/map_tool.h"
#include "resources/resource_ids.h"
#include "settings/field_records.h"
#include "settings/task_type.h"
#include "task_dialogs/task_view.h"
#include "view/reported_position.h"
#include "view/sketch_device_cache.h"
#include "view/vertex_editor.h"
#include "win/window_messages_qt.h"
#include "workspace/navi_point_db.h"

struct BannerRoom;
class CCeButtonST;
class CPopupMenu;
enum class PopupAlign;
class CCollectStatus;
class IMapFrame;
class IViewLayerDialogs;
class CGlobalData;
class CWorkspaceMgr;
class QPushButton;

// The buttons the application object refreshes when the event loop is about
// to wait, in the order it refreshes them; the editing band's are its
// layout's in the command table, each refreshed by its command.
enum class ViewButton {
  CollectMode,
  GpsCollect,
  LayerCombo,
  InsertPoint,
  EditBand,
};
inline constexpr ViewButton kIdleButtons[] = {
    ViewButton::CollectMode, ViewButton::GpsCollect, ViewButton::LayerCombo,
    ViewButton::InsertPoint, ViewButton::EditBand,
};

class CKel_MapperView : public QWidget,
                        public CWindowMessages,
                        public IFaultStoreHost,
                        public IMapViewHost,
                        public INavigationHost,
                        public ILayerDialogsHost,
                        public IQueryHost,
                        public ITaskView {
 public:
  template <class T>
  using ItfPtr = korvath_map::Gis_ObjPtr<T>;
  using ITF_VectorFeaturePtr = ItfPtr<korvath_map::ITF_VectorFeature>;

  static constexpr UINT_PTR kTimerGnss = 1;        // 1 s: the GNSS tick
  static constexpr UINT_PTR kTimerInspection = 2;  // 3 s: poles near the position
  // Search half-width round the position for nearby poles, in map units.
  static constexpr double kNearbyReach = 10.0;

  explicit CKel_MapperView(QWidget* parent);
  ~CKel_MapperView() override;

  // Engine objects of the map, each a new reference; empty without a map.
  CWorkspaceMgr* GetWorkspaceMgr() const override { return m_workspace.get(); }
  korvath_map::ITF_Map* GetMap() const override { return m_map.get(); }
  ItfPtr<korvath_map::ITF_ActiveView> GetActiveView() const;
  ItfPtr<korvath_map::ITF_Display> GetScreenDisplay() const override;
  ItfPtr<korvath_map::ITF_DisplayTrans> GetDisplayTrans() const;
  ItfPtr<korvath_map::ITF_DisplayCache> GetDisplayCache() const;
  // What the window shows; valid while the view exists.
  const QImage& GetImage() const { return m_image; }

  // Map refreshes (view_project.cpp). With an extent only that part of the
  // layers is drawn again, else the selection is redrawn and presented.
  void RefreshMap(const korvath_map::Gis_EnvelopeRect* extent = nullptr);
  // The layers, the selection and the overlay, all drawn afresh.
  void Refresh() override;
  void ZoomToFullExtent();
  // The feature's envelope becomes the visible extent; nothing without one.
  void ZoomToGeometry(korvath_map::ITF_VectorFeature* feature) override;
  // Moves the map so that the point lies in the middle, unless it is on
  // screen already and `force` is false.
  void CenterMapOn(const korvath_map::Gis_PointXYZ& point, bool force);

  // Everything drawn over the map, presented (view_overlay.cpp).
  void RefreshOverlay();
  void DrawGnssMarker(HDC dc, const POINT& gnss);
  void DrawCollectBanner(HDC dc);
  void DrawNaviMarks(HDC dc, const POINT& gnss);
  void DrawNaviBanner(HDC dc, const korvath_map::Gis_PointXYZ& position);
  // Where a banner's text may lie: from `shift` into its band, or further,
  // to begin clear of the GPS button in the view's top-left corner, up to
  // the "插点" button in its top-right corner while that shows.
  BannerRoom BannerTextRoom(const RECT& band, int shift) const;
  void DrawMeasureArea(HDC dc, const std::vector<korvath_map::Gis_PointXYZ>& points);
  void DrawMeasurePath(HDC dc, const std::vector<korvath_map::Gis_PointXYZ>& points);
  void DrawMeasureAngle(HDC dc, const std::vector<korvath_map::Gis_PointXYZ>& points);
  void DrawTrack(HDC dc, const POINT& gnss);
  // "<value 0>:<value 4>号杆塔(<id>)"; a value the feature lacks is empty.
  static Geo_string FormatTowerLabel(korvath_map::ITF_VectorFeature* feature);
  // "2024-03-05/07:08:09": every part after the year at least two digits.
  static Geo_string FormatDateTime(int year, int month, int day, int hour, int minute, int second);

  // Projects (view_project.cpp). OpenProject answers false and changes
  // nothing for an empty name; layers that failed to load are appended to
  // `errors`.
  bool OpenProject(const Geo_string& name, std::vector<Geo_string>& errors) override;
  // Basic-mode first screen: the start-up workspace dialog (IDD_WORK_INIT).
  void RunWorkspaceDialog();
  // False when no collection sketch holds vertices; otherwise the
  // collected-data dialog (IDD_GATHER_DATA) runs and this answers true
  // unless it was left with Cancel, and the caller goes no further.
  bool CheckPendingEdits() override;
  // The frame that holds the view; none in a view made alone.
  void SetFrame(IMapFrame* frame) { m_frame = frame; }

  // Tools and the stylus (view_tools.cpp). A tool command chooses or
  // leaves its tool; false for any other command.
  bool OnToolCommand(UINT command);
  int GetCurrentTool() const { return m_currentTool; }
  VertexSubMode GetVertexEditMode() const { return m_vertexEditor.subMode; }
  void SetVertexEditMode(VertexSubMode mode) { m_vertexEditor.subMode = mode; }

  // Identify (view_identify.cpp): the layers holding selected features,
  // chosen in a popup at the press point when there are several; the
  // attribute dialog (IDD_TAB_ATTRITUTE) shows the first selected feature
  // of the layer. While it runs, its feature and layer are these.
  void Identify(const POINT& press);
  // The attribute dialog (IDD_TAB_ATTRITUTE) of a feature of `layer`, over
  // `parent`; its result.
  int ShowFeatureAttributes(const Geo_string& layer, const ITF_VectorFeaturePtr& feature,
                            QWidget* parent) override;
  ITF_VectorFeaturePtr GetIdentifiedFeature() const { return m_identifiedFeature; }
  const Geo_string& GetIdentifiedLayer() const { return m_identifiedLayer; }

  // Layers (view_layers.cpp). The layer dialogs come from the program.
  void SetLayerDialogs(IViewLayerDialogs* dialogs) { m_layerDialogs = dialogs; }
  void LoadBaseMap() override;
  void LoadWorkLayers() override;
  // Work layers of chosen feature types; the caller refreshes.
  void CreateWorkLayers() override;
  // The feature's geometry as a new mark of the overlay layer of `kind`
  // (0 inspected in place, 1 defect reported); false, with nothing changed,
  // for another kind or without that layer.
  bool AddOverlayMarker(korvath_map::ITF_VectorFeature* feature, int kind);
  // The two overlay layers of an inspection task over `layer`, drawn in
  // their own colours; `layer` becomes the edit layer. False outside
  // inspection work, for a layer the project does not list, or when an
  // overlay layer cannot be made.
  bool SetupInspectionOverlays(const Geo_string& layer);

  // Layer symbol colours (view_layer_style.cpp): the layer's symbol is
  // handed out, its colour read or set, and handed back when set. False
  // for a layer that is no vector layer or has no symbol.
  bool GetLayerSymbolColor(const ItfPtr<korvath_map::ITF_Layer>& layer,
                           COLORREF& colour) const override;
  bool SetLayerSymbolColor(const Geo_string& name, COLORREF colour) override;

  // The zoom tool's rectangle from the press point to the stylus while it
  // drags; nothing otherwise.
  void DrawZoomRubber();

  // Vertex editing (view_vertex_edit.cpp, view_vertex_draw.cpp): the
  // sub-mode commands ID_VERTEX_MOVE_FEATURE, ID_VERTEX_DELETE_FEATURE,
  // ID_VERTEX_INSERT, ID_VERTEX_EXTEND, ID_VERTEX_MOVE, ID_VERTEX_DELETE
  // (sub-modes 1 to 6) and the finish ID_VERTEX_FINISH on the editing band;
  // false for another command. Cancelling discards the unfinished edit and
  // the edit layer's selection; the sub-mode stays.
  bool OnVertexCommand(UINT command);
  void OnVertexTool(VertexSubMode subMode);
  void OnFinishVertexEdit();
  void CancelVertexEdit();
  // False, after saying so, clearing the selection and dropping the edit,
  // when an edited line part has fewer than 2 vertices or a polygon's
  // fewer than 3.
  bool ValidateEditedGeometry();
  // The first id of the edit layer's selection.
  bool GetSelectedFeatureId(int& id) const;
  // Every selected feature of `layer` deleted, each deletion handed to the
  // upload queue with the ledger row it released; the count of ids.
  int DeleteSelectedFeatures(const ItfPtr<korvath_map::ITF_Layer>& layer);
  // ReleaseLedgerLink for a path and a layer name that are not empty.
  std::int64_t ReleaseLedgerUse(const Geo_string& ledgerPath, const Geo_string& layerName,
                                uint32_t featureId);
  // The edit layer holds points or multipoints.
  bool IsPointKindLayer() const;
  bool IsVertexEditActive() const override { return m_vertexEditor.subMode != VertexSubMode::None; }
  const CVertexEditor& GetVertexEditor() const { return m_vertexEditor; }
  void DrawVertexEdit(HDC dc);

  // Measuring, manual collection and vertex editing end; the tool stays.
  void ResetTools();

  // Band 0's work buttons and combo box (view_work_buttons.cpp,
  // view_layer_combo.cpp). The pictures of ID_WORK_COLLECT_MODE to
  // ID_WORK_BUTTON by task type; a collection project's combo lists its
  // work layers, an inspection or repair project's the poles near the
  // position, a meter project's nothing. ID_WORK_BUTTON opens the sketch
  // popup, the current pole's defect list, or the meter dialog of the
  // customer on a tag.
  void SetupTaskButtons(int taskType);
  // The pictures of ID_WORK_GPS_COLLECT and ID_WORK_COLLECT_MODE after a
  // change of the collection or of the edit layer.
  void RefreshModeImages();
  void OnWorkButton();
  // The combo lists the work layers and selects `name`, the edit layer's
  // when empty; the edit layer itself changes only when the user picks.
  void SelectEditLayer(const Geo_string& name);
  void OnLayerComboSelChange();
  void OnLayerComboDropDown();
  // The combo lists the features' pole labels and selects `current`, else
  // the first.
  void FillNearbyCombo(const std::vector<ITF_VectorFeaturePtr>& features,
                       const std::wstring& current = {});
  // Timer 2, after it found the nearby poles: the combo is refilled, and
  // its first pole made current, unless it shows one still nearby.
  void UpdateNearbyList();
  // The collection banner's text for the edit layer; while the receiver
  // has fallen silent it says so instead of collecting.
  Geo_string FormatCollectStatus(const Geo_string& layer, FeatureKind kind);

  // Collection (view_collect.cpp, view_sketch.cpp). Positions are map
  // coordinates of the open project; features go into the edit layer.
  void OnStartPauseCollect();
  void OnInsertPoint();
  void OnSaveCollect();
  void OnUndoAll();
  void OnUndoOne();
  void OnManualCollect();
  void OnCollectProgress(int samples);
  void OnCollectPosition(double x, double y, double z, bool valid);
  void AddGpsVertex(const korvath_map::Gis_PointXYZ& at);
  void AddPointAt(const korvath_map::Gis_PointXYZ& at);
  // A new feature of the edit layer from `points`, its measures and date
  // filled, offered in the attribute dialog and drawn at once when
  // confirmed; false, with nothing made, without an edit layer or a
  // geometry the points make.
  bool AddFeature(std::vector<korvath_map::Gis_PointXYZ> points);

  // Navigation to one target (view_navigation.cpp). A start replaces the
  // target; on the web base map it also replaces the route, asked from the
  // GNSS position when there is one. Ending clears both.
  void NavigateToPoint(double x, double y) override;
  void OnEndNavigation();
  // On the web base map the layer's result (0 without a web layer), else 1.
  int RequestRoute(double fromX, double fromY, double toX, double toY);
  NaviMeasure MeasureToTarget(const korvath_map::Gis_PointXYZ& from,
                              const korvath_map::Gis_PointXYZ& to) const override;
  // The banner's text for the position and the target. The first time the
  // target is within its radius the arrival question is posted, to be
  // asked after the paint that draws the banner.
  Geo_string FormatNaviText(double x, double y, double targetX, double targetY);
  // The route of the web base map to (x, y) in map units, from the GNSS
  // position; without a position the old route is cleared and none asked.
  // Other projects: nothing.
  void RouteFromPosition(double x, double y) override;
  // OnEndNavigation whether navigating or not: no target, and no route on
  // the web base map.
  void ClearNavigation() override;
  // The frame's GNSS source is open.
  bool IsGnssOpen() const override;

  // Waypoints (view_waypoints.cpp): the manager of ID_NAVI_WAYPOINTS, and
  // the map pick of its editor, whose next tap reopens the manager at the
  // tapped place.
  void OpenWaypointManager();
  void PickWaypointOnMap() override;

  // Measuring (view_measure.cpp). EndMeasure leaves a measuring tool and
  // hides the measure bar; each Show puts the result of the points so far
  // into the bar and repaints the figure.
  void EndMeasure();
  bool IsMeasureCommandChecked(UINT command) const;
  void ShowArea();
  void ShowPathLength();
  void ShowAngle();

  // Buttons and commands (view_commands.cpp, view_idle.cpp). The state the
  // command table's rules read, taken from the view and its frame.
  CommandState GetCommandState() const;
  void PositionOnlineButton();
  void UpdateButton(ViewButton button);
  // A menu or button command the frame passes on.
  void OnCommand(UINT command);
  // The online-status button's icon for the login state.
  void ShowOnlineState(bool online);
  UINT GetOnlineIcon() const { return m_onlineIcon; }
  CCeButtonST* GetOnlineButton() const { return m_onlineButton; }
  CCeButtonST* GetGpsButton() const { return m_gpsButton; }
  QPushButton* GetInsertPointButton() const { return m_insertPointButton; }

  // Position reports: see CReportedPosition.
  bool MovedSinceLastReport(double longitude, double latitude) {
    return m_reported.MovedSince(longitude, latitude);
  }
  void CommitReportedPosition() { m_reported.Commit(); }

  CTrackRecorder& GetTrackRecorder() override { return m_trackRecorder; }
  CMeasureTool& GetMeasureTool() { return m_measureTool; }
  CNaviPointDB& GetNaviPointDb() override { return m_naviPoints; }
  // The reader of the view's RFID command, which the tag dialog works too.
  RfidReader& GetRfidReader() { return m_rfidReader; }
  const korvath_map::Gis_PointXYZ& GetCurrentPosition() const { return m_currentPosition; }
  const std::vector<ItfPtr<korvath_map::ITF_VectorFeature>>& GetNearbyFeatures() const {
    return m_nearbyFeatures;
  }
  // The defect store (view_faults.cpp), opened for the edit layer of an
  // inspection or repair project; timer 2 looks for the poles of its layer.
  FaultStore& GetFaultStore() override { return m_faultStore; }
  // Inspection and repair work bind the store to the edit layer; it stays
  // closed in other work.
  void OpenFaultStore(int taskType);
  CWorkspaceMgr& GetFaultWorkspace() override { return *m_workspace; }
  // Metres from the position to the centre of the feature's envelope:
  // geodetic for web-map (Mercator) and degree projects, else the plane
  // length in the display's unit. 0 for a feature without geometry.
  double DistanceToFeature(const korvath_map::Gis_PointXYZ& position,
                           korvath_map::ITF_VectorFeature* feature) override;
  void ZoomToFaultFeature(korvath_map::ITF_VectorFeature* feature) override;
  void ShowDistanceList(const std::vector<std::wstring>& entries) override;

  // The features of the defect store's layer by inspection state
  // (view_tower_split.cpp): those with defect rows, in the store's
  // order; those with an arrival report and no defect, in the upload
  // queue's order; those without an arrival report, in layer order. A
  // feature with defects and no report is in the first and the last. All
  // empty while the store has no layer.
  void SplitInspectionFeatures(std::vector<int>& defective, std::vector<int>& inspected,
                               std::vector<int>& notInspected) override;

  // From the first size change on the view draws, and the frame reports
  // positions.
  bool IsReady() const { return m_bReady != 0; }
  // The follow flag: timer 1 keeps the position on screen.
  bool IsTracking() const { return m_bTracking; }
  void ToggleTracking() { m_bTracking = !m_bTracking; }
  int GetWebMapType() const override { return m_webMapType; }
  void SetWebMapType(int type) override { m_webMapType = type; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The tests' way back to the state before the first size change, defined
  // in test support and nowhere in the program.
  friend struct MapperViewTestAccess;

  BYTE m_bReady = 0;         // set by the first size change: the view draws from then on
  bool m_bTracking = false;  // the follow flag: timer 1 keeps the position on screen
  int m_webMapType = 0;      // tiles last asked of the web layer: 0 road map, 1 imagery

  // The view serves the dialogs below it while it exists.
  void RegisterHosts();
  void LeaveHosts();
  void CreateWorkspace(CGlobalData& global);
  // What the view found in a project that closed (kel_mapper_view.cpp).
  void ForgetClosedProject();
  void CreateButtons();
  void LoadMarkerIcons();
  void DestroyMarkerIcons();
  // A new surface of the window's size, attached to the active view.
  void AttachSurface(const QSize& size);
  void DetachSurface();
  // Where the view lies in its window, and where its map's centre was shown
  // there; both kept at every size change and move, so that a bar appearing
  // beside the map (coordinates, measures, tool bars) leaves the map where
  // the user saw it rather than pulling it half the bar's height.
  struct MapPlace {
    QPoint origin;   // the view's top-left corner in its window
    POINT centre{};  // the map's centre in the view, device pixels
  };
  std::optional<MapPlace> TakeMapPlace() const;
  void KeepMapPlace(const std::optional<MapPlace>& before);
  // A new surface when the size changed, the map kept in place, and drawn.
  void FollowGeometry();

  // Inspection work keeps the layer the project marks editable, unless it
  // is an overlay or there is none (view_project.cpp).
  void ChooseInspectedLayer();

  // Timers (view_timers.cpp).
  void OnGnssTick();
  void OnInspectionTick();
  // Fills the nearby feature list; true when a pole lies near the position.
  bool FindNearbyFeatures();

  // Commands (view_commands.cpp).
  void OnMainLauncher();
  void OnCollectModeButton();
  void OnGpsMode();
  void OnNaviPopup();
  void OnToolBarPopup();
  void OnToggleEditBand();
  void OnEditBandButton();
  void OpenCollectModePopup();
  // ID_WORK_BUTTON in inspection and meter work (view_work_buttons.cpp).
  void OpenCurrentPoleFaults();
  void ReadCustomerMeter();
  // Shows the popup, its entries in their commands' states, and runs the
  // command chosen in it.
  void RunPopup(CPopupMenu popup, QPoint at, PopupAlign align);
  // A button of band 0 (or the combo box, 3).
  void EnableBandButton(UINT command, bool enable);
  void SetBandButtonImage(UINT command, int image);
  // A button of `band` as its command's rules decide in `state`.
  void UpdateCommandButton(int band, UINT command, const CommandState& state);

  // Measuring (view_measure.cpp).
  bool OnMeasureCommand(UINT command);
  // How the open project's map coordinates are measured; `unitCode` is the
  // map unit of the plane case.
  CMeasureTool::Coords GetMeasureCoords(int& unitCode) const;
  void ShowMeasureResult(const wchar_t* format, double value);
  // The tap's map point, z 0, as the next point or as the angle's second.
  void AddMeasurePoint(const korvath_map::Gis_PointXYZ& at);
  void SetMeasureAnglePoint(const korvath_map::Gis_PointXYZ& at);

  // Tools (view_tools.cpp).
  void ChooseTool(MapTool tool);
  void ToggleSelectTool();
  void LeaveManualCollection();
  void SyncToolButtons();
  void ReleaseTool(const POINT& press, const POINT& release);
  // The waypoint manager opened at the tap (view_waypoints.cpp).
  void AddWaypointAt(const korvath_map::Gis_PointXYZ& at);
  // Vertex editing's drag and tap (view_vertex_edit.cpp).
  void VertexEditDrag(const POINT& stylus);
  void VertexEditRelease(const korvath_map::Gis_PointXYZ& at,
                         const korvath_map::Gis_EnvelopeRect& near,
                         const korvath_map::Gis_EnvelopeRect& wide);
  CVertexEditor::Picker VertexPicker();
  // Around an edit of a collected feature in its layer: the upload queue
  // notes it first, and forgets it when the layer refuses it. False when
  // the card is too full for the note: the edit is not made.
  bool NoteEditedFeature(const Geo_string& layerName, const ITF_VectorFeaturePtr& feature,
                         std::int16_t operation);
  void DropEditedFeature(const Geo_string& layerName);
  void QueueEditedFeature(const ITF_VectorFeaturePtr& feature, std::int16_t operation,
                          std::int64_t ledgerRow);
  void AddTapPoint(const korvath_map::Gis_PointXYZ& at);
  void AddTapVertex(const korvath_map::Gis_PointXYZ& at);
  ItfPtr<korvath_map::ITF_ScreenBrowser> GetScreenBrowser() const;

  // Navigation (view_navigation.cpp): ID_NAVI_WAYPOINTS, ID_NAVI_COMPASS
  // and ID_NAVI_END.
  bool OnNavigationCommand(UINT command);
  // The attribute query (view_query.cpp): ID_QUERY, and ID_NAVI_OBJECT to
  // navigate.
  bool OnQueryCommand(UINT command);

  // Identify (view_identify.cpp).
  void OnIdentifyChoice(UINT command);
  void DropTapSelection();
  void ShowSelectedFeature(const Geo_string& layer, bool chosen);

  // Layers (view_layers.cpp).
  bool OnLayerCommand(UINT command);
  bool LoadLayerFiles(bool baseMaps);
  void SetWebTileKind(int kind);

  // Collection steps (view_collect.cpp, view_sketch.cpp).
  bool GetEditLayerName(Geo_string& name) const;
  // The tap tool of manual collection for the edit layer's kind.
  void ChooseManualCollectTool();
  void AddTimedVertex(const korvath_map::Gis_PointXYZ& position);
  // The sketches: the edit layer's in teal (manual mode, or the receiver
  // closed) or magenta with a rubber band to the GNSS point, the other
  // layers' in orange; an area's with its closing edge.
  void DrawSketches(HDC dc, const POINT& gnss);
  // A sketch already in device pixels, reduced to its distinct vertices.
  void DrawKeptFigure(HDC dc, const std::vector<POINT>& kept, COLORREF colour, bool closed,
                      const POINT* gnss);
  void DrawNewGeometry(const ItfPtr<korvath_map::ITF_Layer>& layer,
                       korvath_map::ITF_Geometry* geometry);
  // The length and area fields of `feature` for `geometry`.
  void FillFeatureMeasures(korvath_map::ITF_VectorFeature* feature,
                           korvath_map::ITF_Geometry* geometry,
                           const std::vector<FieldDef>& fields);

  // Overlay steps (view_overlay.cpp).
  HDC PrepareOverlayDC(korvath_map::ITF_Display* display,
                       korvath_map::ITF_DisplayCache* cache) const;
  POINT ToDevice(korvath_map::ITF_DisplayTrans* trans, const korvath_map::Gis_PointXYZ& at) const;
  std::vector<POINT> ToDevice(const std::vector<korvath_map::Gis_PointXYZ>& points) const;

  std::unique_ptr<CWorkspaceMgr> m_workspace;
  CCollectStatus* m_collect = nullptr;  // the workspace manager's, second typed pointer
  CSketchDeviceCache m_sketchPixels;    // the overlay's sketches in pixels, between refreshes
  ItfPtr<korvath_map::ITF_Map> m_map;   // "Gis_GeoMap"; empty without the engine
  QImage m_image;                       // what the window shows, RGB32
  std::optional<MapPlace> m_mapPlace;   // as last shown; empty before the map is attached
  HDC m_dc = nullptr;                   // over m_image; the active view draws there
  std::vector<ItfPtr<korvath_map::ITF_VectorFeature>> m_nearbyFeatures;  // timer 2
  CCeButtonST* m_gpsButton = nullptr;                                    // top left; a child
  QPushButton* m_insertPointButton = nullptr;            // "插点", top right; a child
  CVertexEditor m_vertexEditor;                          // its sub-mode first
  CNaviPointDB m_naviPoints;                             // waypoints and the navigation state
  korvath_map::Gis_PointXYZ m_currentPosition{0, 0, 0};  // last fix, map coordinates
  HICON m_directionIcons[9] = {};  // north .. north-west, then the plain marker
  CTrackRecorder m_trackRecorder;
  BYTE m_positionSeen = 0;  // a refresh has found a fix; never cleared
  CMeasureTool m_measureTool;
  int m_currentTool = 0;  // MapTool
  CReportedPosition m_reported;
  CCeButtonST* m_onlineButton = nullptr;  // left edge above the bars; a child
  QRect m_onlineButtonRect;               // its place and size as made
  UINT m_onlineIcon = 0;                  // the picture it shows
  IMapFrame* m_frame = nullptr;           // the frame holding the view; not owned
  bool m_painting = false;                // inside paintEvent
  std::vector<POINT> m_stylusPoints;      // the press point of the current gesture
  POINT m_rubberEnd{};                    // the stylus, while the zoom tools drag
  bool m_rubberShown = false;
  ITF_VectorFeaturePtr m_identifiedFeature;     // shown by the attribute dialog
  Geo_string m_identifiedLayer;                 // its layer
  IViewLayerDialogs* m_layerDialogs = nullptr;  // the program's; not owned
  RfidReader m_rfidReader;                      // the view's RFID command and the tag dialog use it
  FaultStore m_faultStore{*this};               // defects of the open task project
  int m_timedVertexTicks = 0;                   // GNSS ticks since the last timed vertex
};
