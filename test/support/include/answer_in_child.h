#pragma once
// A call that may block for ever on what the test put in its way (a pipe
// where a file should be), made in a child process: the test gets its
// answer, or learns that none came, and never hangs.

#include <chrono>
#include <functional>
#include <optional>

namespace ombrix_test {

// Runs `call` in a forked child and answers what it returned; none when it
// gave no answer within `limit` (the child is killed then) or died.
std::optional<int> AnswerInChild(const std::function<int()>& call,
                                 std::chrono::milliseconds limit = std::chrono::seconds(60));

}  // namespace ombrix_test
