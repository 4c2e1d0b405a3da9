#pragma once
// What the photo dialog uses of the main frame: its photo queue and its
// timed message window. The frame implements it; the dialog never knows
// the frame's class. UI thread.

#include <map>
#include <string>
#include <vector>

class CDlgProcessMsg;

class IPhotoStamping {
 public:
  // True while the photo at that full path is being stamped.
  virtual bool IsPhotoPending(const std::wstring& path) const = 0;
  // Full photo path -> stamp texts (the time, then the coordinates).
  virtual void QueuePhotos(const std::map<std::wstring, std::vector<std::wstring>>& photos) = 0;
  // Null while the frame has none.
  virtual CDlgProcessMsg* GetProcessMsg() const = 0;

 protected:
  ~IPhotoStamping() = default;
};
