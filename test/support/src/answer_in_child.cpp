/*
 * Runs a call in a forked copy of the process and brings its int back through a pipe, so a crash
 * or hang in the call costs the caller an empty result, not the process.
 */
#include "answer_in_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace ombrix_test {

std::optional<int> AnswerInChild(const std::function<int()>& call,
                                 std::chrono::milliseconds limit) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) {
    close(ends[0]);
    close(ends[1]);
    return std::nullopt;
  }
  if (child == 0) {
    close(ends[0]);
    const int answer = call();
    const bool written = write(ends[1], &answer, sizeof answer) == sizeof answer;
    // Nothing of the parent's is torn down twice.
    _exit(written ? 0 : 1);
  }
  // While the parent holds a write end, a child that dies unanswered gives no end-of-file, and
  // poll would sit out the whole limit.
  close(ends[1]);
  std::optional<int> answer;
  pollfd watched{ends[0], POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&watched, 1, static_cast<int>(limit.count()));
  } while (ready < 0 && errno == EINTR);
  int value = 0;
  if (ready == 1 && read(ends[0], &value, sizeof value) == sizeof value) answer = value;
  // A child without an answer may still be running, and the waitpid below has no time limit.
  if (!answer) kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ends[0]);
  return answer;
}

}  // namespace ombrix_test
