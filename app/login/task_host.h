#pragma once
// What the task chooser asks of the main frame: whether its server link is
// logged in, and the two task requests it sends while it is. The frame
// registers itself as the host for its life (TaskHost()); without a frame
// the chooser sees a link that is not logged in. UI thread.

#include "frame/registered_host.h"
#include "geo_string.h"

class ITaskHost {
 public:
  virtual bool IsLoggedIn() = 0;
  // A task-list query; the answer reaches the chooser through
  // ChoseProjDlg() (network_dialogs.h).
  virtual void RequestTaskList() = 0;
  // The download of task `name`, after asking when it is the open project.
  virtual void RequestTaskDownload(const Geo_string& name) = 0;

 protected:
  ~ITaskHost() = default;
};

// The main frame while one exists; null otherwise.
inline ITaskHost* TaskHost() { return RegisteredHost<ITaskHost>::Get(); }
