/*
 * Keeps an exclusive flock on a folder in a separate python3 process, and asks the flock tool
 * whether another process could lock a path.
 */
#include "folder_lock_holder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace ombrix_test {

FolderLockHolder::FolderLockHolder(const std::string& folder)
    : m_peer(StartProgram({"/usr/bin/python3", "-c",
                           "import fcntl, os, sys, time\n"
                           "fd = os.open(sys.argv[1], os.O_RDONLY)\n"
                           "fcntl.flock(fd, fcntl.LOCK_EX)\n"
                           "print('held', flush=True)\n"
                           "time.sleep(600)\n",
                           folder})) {
  // The peer prints this word only after flock has returned, so reading it proves the lock is
  // held. A peer that fails earlier gives end-of-file and a short read.
  char word[4] = {};
  if (read(m_peer.output, word, sizeof word) != sizeof word || std::string(word, 4) != "held") {
    End();
    throw std::runtime_error("the peer did not take the lock of " + folder);
  }
}

void FolderLockHolder::End() {
  if (m_peer.pid < 0) return;
  // The lock goes with the peer's descriptor, which the kernel closes when the process dies.
  kill(m_peer.pid, SIGKILL);
  waitpid(m_peer.pid, nullptr, 0);
  close(m_peer.output);
  m_peer = {};
}

bool FreeForAnotherProcess(const std::string& path) {
  // With --nonblock a held lock gives a failure status at once instead of a wait.
  return RunProgram({"flock", "--nonblock", path, "true"}).status == 0;
}

}  // namespace ombrix_test
