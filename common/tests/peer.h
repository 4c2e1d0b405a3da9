#pragma once
// Runs a reference tool from a Debian package with a fixed command line,
// feeding `input` on its standard input, and returns what it printed.

#include <string>

struct PeerResult {
  std::string output;
  int status;   // exit status, -1 when the tool could not be run
};

PeerResult runPeer(const std::string& command, const std::string& input);
