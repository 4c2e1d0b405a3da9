#pragma once
// Waiting for a peer of a test to make something true: the condition is
// asked every 10 ms until it holds or the limit passes.

#include <chrono>
#include <thread>

namespace ombrix_test {

template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace ombrix_test
