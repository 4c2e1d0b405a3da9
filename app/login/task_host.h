#pragma once
// What the task chooser asks of the main frame: whether its server link is
// logged in, and the two task requests it sends while it is. The frame
// points g_pTaskHost at itself for its life; without a frame the chooser
// sees a link that is not logged in. UI thread.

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

extern ITaskHost* g_pTaskHost;
