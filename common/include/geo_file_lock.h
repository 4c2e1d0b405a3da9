#pragma once
// An exclusive lock on a file, held for the life of the object that took it
// and let go by the system when the process ends, however it ends (flock on
// a descriptor of the object's own). Locks belong to an opening of the
// file: a second object is refused the lock in the same process as in
// another one. The descriptor is closed on exec, so that a program started
// while the lock is held does not hold it on after its starter died.

#include <string>

class Geo_FileLock {
 public:
  enum class Result {
    kTaken,   // this object holds the lock now
    kHeld,    // another opening of the file holds it
    kNoFile,  // the file can be neither made nor opened
  };

  Geo_FileLock() = default;
  ~Geo_FileLock() { Release(); }
  Geo_FileLock(const Geo_FileLock&) = delete;
  Geo_FileLock& operator=(const Geo_FileLock&) = delete;

  // Opens `nativePath` (UTF-8), made empty when missing (a file that only
  // reads is locked all the same), and takes the lock without waiting. A
  // lock this object held before is let go first.
  Result Take(const std::string& nativePath);
  void Release();
  bool IsTaken() const { return m_fd >= 0; }

 private:
  int m_fd = -1;  // the opening that holds the lock; -1 without one
};
