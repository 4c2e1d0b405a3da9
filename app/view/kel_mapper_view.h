#pragma once
// The map view in its least form: the window in the main frame's centre
// that the frame and the application object drive. It keeps the members
// they read and write, and records each operation it is asked for
// (stand_in_calls.h); drawing, tools and collection are not here yet.
//
// Making the view reads the working mode and resolves the data root, as the
// view's creation does before the frame goes on.

#include <QWidget>
#include <memory>
#include <vector>

#include "gdi/gdi_types.h"
#include "geo_string.h"
#include "itf_map.h"
#include "reported_position.h"
#include "rfid_reader.h"
#include "track_recorder.h"

class CCeButtonST;
class CGlobalData;
class CWorkspaceMgr;

// The buttons the application object refreshes when the event loop is about
// to wait, in the order it refreshes them.
enum class ViewButton {
  CollectMode,
  GpsCollect,
  LayerCombo,
  SketchCheck,
  InsertPoint,
  VertexMove,
  VertexInsert,
  VertexDelete,
  VertexBefore,
  VertexAfter,
  VertexSplit,
  FinishVertexEdit,
  PickPoint,
};
inline constexpr ViewButton kIdleButtons[] = {
    ViewButton::CollectMode,  ViewButton::GpsCollect,   ViewButton::LayerCombo,
    ViewButton::SketchCheck,  ViewButton::InsertPoint,  ViewButton::VertexMove,
    ViewButton::VertexInsert, ViewButton::VertexDelete, ViewButton::VertexBefore,
    ViewButton::VertexAfter,  ViewButton::VertexSplit,  ViewButton::FinishVertexEdit,
    ViewButton::PickPoint,
};

class CKel_MapperView : public QWidget {
 public:
  static constexpr int kOnlineButtonId = 50036;

  explicit CKel_MapperView(QWidget* parent);
  ~CKel_MapperView() override;

  // Basic-mode first screen: the start-up workspace dialog (475), when the
  // program has one; the map is drawn afresh when it opened or made a
  // project.
  void RunWorkspaceDialog();
  // False when no collection sketch holds vertices; otherwise the
  // collected-data dialog (481) runs and this answers true unless it was
  // left with Cancel, and the caller goes no further.
  bool CheckPendingEdits();
  void PositionOnlineButton();
  void EndMeasure();
  void CancelVertexEdit();
  void RefreshOverlay();
  void UpdateButton(ViewButton button);
  // A menu command the frame passes on.
  void OnCommand(UINT command);

  // Opens a downloaded task as the project; layers that failed to load are
  // appended to `errors`.
  bool OpenProject(const Geo_string& name, std::vector<Geo_string>& errors);
  // An inspection task's overlay layers of the defect store's current layer.
  void PrepareInspectionLayers();
  // The online-status button's icon for the login state.
  void ShowOnlineState(bool online);
  UINT GetOnlineIcon() const { return m_onlineIcon; }
  // Position reports: see CReportedPosition.
  bool MovedSinceLastReport(double longitude, double latitude) {
    return m_reported.MovedSince(longitude, latitude);
  }
  void CommitReportedPosition() { m_reported.Commit(); }

  // Whether some layer's sketch holds vertices; set by collection.
  void SetPendingSketch(bool pending) { m_pendingSketch = pending; }
  CCeButtonST* GetOnlineButton() const { return m_onlineButton; }
  // The open project and its layers; made with the view.
  CWorkspaceMgr* GetWorkspace() const { return m_workspace.get(); }
  korvath_map::ITF_Map* GetMap() const { return m_map.get(); }
  CTrackRecorder& GetTrackRecorder() { return m_trackRecorder; }

  bool m_bTracking = false;  // the track follows the position; toggled by the frame
  bool m_bLaidOut = false;   // set by the first size change

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateWorkspace(CGlobalData& global);

  korvath_map::Gis_ObjPtr<korvath_map::ITF_Map> m_map;  // "Gis_GeoMap"; empty without the engine
  std::unique_ptr<CWorkspaceMgr> m_workspace;
  CCeButtonST* m_onlineButton;  // shows the login state; a child
  UINT m_onlineIcon = 0;        // the picture it shows
  CReportedPosition m_reported;
  bool m_pendingSketch = false;
  CTrackRecorder m_trackRecorder;

 public:
  // The reader of the view's RFID command, which the tag dialog works too.
  RfidReader& GetRfidReader() { return m_rfidReader; }

 private:
  RfidReader m_rfidReader;
};

// The one map view, set while it exists.
extern CKel_MapperView* g_pMapperView;
