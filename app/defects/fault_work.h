#pragma once
// What the defect dialogs (the defect list, the defect tab and its photo
// page) work with: the map view's defect store, workspace and overlay
// layers, and the frame's upload queue and server link. The dialogs live
// below the view and the frame, so the frame, which holds both, registers
// itself as their host for its life (FaultWork()); without it the dialogs
// show nothing and change nothing. UI thread.

#include "frame/registered_host.h"
#include "geo_string.h"
#include "itf_vector_feature.h"
#include "settings/task_type.h"

class CDataBackupSender;
class CMapComm;
class CWorkspaceMgr;
class FaultStore;

class IFaultWork {
 public:
  virtual FaultStore* GetFaultStore() = 0;
  virtual CWorkspaceMgr* GetFaultWorkspace() = 0;
  virtual CDataBackupSender& GetUploadQueue() = 0;
  virtual CMapComm& GetServerLink() = 0;
  // The feature drawn into the overlay layer of `kind` (0 inspected in
  // place, 1 defect reported).
  virtual bool AddOverlayMarker(korvath_map::ITF_VectorFeature* feature, int kind) = 0;

 protected:
  ~IFaultWork() = default;
};

// The main frame while one exists; null otherwise.
inline IFaultWork* FaultWork() { return RegisteredHost<IFaultWork>::Get(); }

// The defect work of the open project's kind; none without a host or a
// workspace.
DefectWork FaultDefectWork();

// The open project's folder: where the camera puts a defect photo, the
// photo page shows it from and the upload queue reads it.
Geo_string FaultPhotoFolder(const CWorkspaceMgr& workspace);
