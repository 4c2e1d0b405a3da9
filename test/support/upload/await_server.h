#pragma once
// The wait of the tests whose records the upload queue's sender thread
// sends by itself.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "data_server.h"

namespace backup_test {

// Waits until `done` holds for what `server` received, without the server
// timer's steps: they would take the link's send lock, and a record that
// finds it busy waits for the re-queue timer. False after 30 seconds.
inline bool AwaitServer(const DataServer& server, const std::function<bool()>& done) {
  return server.waitLog([&](const std::vector<std::string>&) { return done(); },
                        std::chrono::seconds(30));
}

}  // namespace backup_test
