#pragma once
// An exclusive lock on a folder, held for the life of the object that took
// it and let go by the system when the process ends, however it ends: flock
// on a descriptor of the folder itself, opened for reading only, so that
// it works on media that only read and writes no file. Locks belong to an
// opening of the folder: a second object is refused the lock in the same
// process as in another one. The descriptor is closed on exec, so that a
// program started while the lock is held (the GNSS bridge, the camera
// helper) does not hold it on after its starter died.

#include <string>

class Geo_FolderLock {
 public:
  enum class Result {
    kTaken,   // this object holds the lock now
    kHeld,    // another opening of the folder holds it
    kFailed,  // the folder cannot be opened or locked: Error() says why
  };

  Geo_FolderLock() = default;
  ~Geo_FolderLock() { Release(); }
  Geo_FolderLock(const Geo_FolderLock&) = delete;
  Geo_FolderLock& operator=(const Geo_FolderLock&) = delete;

  // Takes the lock of the folder `nativePath` (UTF-8; a link is followed)
  // without waiting. A lock this object held before is let go first.
  Result Take(const std::string& nativePath);
  void Release();
  bool IsTaken() const { return m_fd >= 0; }
  // The errno of the last Take that answered kFailed; 0 after any other.
  int Error() const { return m_error; }
  // Whether the lock this object holds is that of the folder at
  // `nativePath`, reached by whatever name.
  bool Holds(const std::string& nativePath) const;

 private:
  int m_fd = -1;  // the opening that holds the lock; -1 without one
  int m_error = 0;
};
