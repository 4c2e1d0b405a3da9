#include "peer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

// The input goes through a private temporary file, so the command itself is
// always one of the tests' fixed texts.
PeerResult runPeer(const std::string& command, const std::string& input) {
  char path[] = "/tmp/ombrix-peer-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    return {"", -1};
  }
  close(fd);
  std::ofstream(path, std::ios::binary) << input;
  PeerResult result{"", -1};
  if (FILE* pipe = popen((command + " < " + path).c_str(), "r")) {
    char chunk[4096];
    std::size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) {
      result.output.append(chunk, n);
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  unlink(path);
  return result;
}
