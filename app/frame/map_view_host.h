#pragma once
// What the dialogs below the map view use of it for the open project: its
// workspace, the question about collected sketches not yet saved, and the
// track recorder. The view implements it and registers itself while it
// exists (MapViewHost); the dialogs never know the view's class. UI thread.

#include "frame/registered_host.h"
#include "settings/task_type.h"

class CTrackRecorder;
class CWorkspaceMgr;

class IMapViewHost {
 public:
  // The task types by their names here as well (CKel_MapperView::kRepairTask).
  using enum TaskType;

  virtual CWorkspaceMgr* GetWorkspaceMgr() const = 0;
  // False when no collection sketch holds vertices; otherwise the
  // collected-data dialog runs and this answers true unless it was left
  // with Cancel, and the caller goes no further.
  virtual bool CheckPendingEdits() = 0;
  virtual CTrackRecorder& GetTrackRecorder() = 0;

 protected:
  ~IMapViewHost() = default;
};

// The map view while one exists; null otherwise.
inline IMapViewHost* MapViewHost() { return RegisteredHost<IMapViewHost>::Get(); }
