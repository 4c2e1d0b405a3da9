#pragma once
// Another program that holds a folder's lock, as a second program on a
// program folder or a data root would: a Python peer that takes flock of
// the folder (opened for reading) and keeps it until it is ended.

#include <string>

#include "peer_program.h"

namespace ombrix_test {

class FolderLockHolder {
 public:
  // Returns once the peer holds the lock; throws std::runtime_error when
  // it could not take it.
  explicit FolderLockHolder(const std::string& folder);
  ~FolderLockHolder() { End(); }
  FolderLockHolder(const FolderLockHolder&) = delete;
  FolderLockHolder& operator=(const FolderLockHolder&) = delete;

  // Kills the peer and reaps it: the system lets its lock go.
  void End();

 private:
  StartedProgram m_peer;
};

// util-linux flock's answer: whether another process gets the folder's (or
// file's) lock now.
bool FreeForAnotherProcess(const std::string& path);

}  // namespace ombrix_test
