#pragma once
// The frame generator written from the protocol (request_frames.py), run
// as a peer program.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "hex_text.h"
#include "peer_program.h"

// The generator's frame of each input line (one JSON object a line).
inline std::vector<std::vector<std::uint8_t>> RunRequestGenerator(const std::string& lines) {
  const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
      {"/usr/bin/python3", std::string(OMBRIX_SOURCE_DIR) + "/app/upload/tests/request_frames.py"},
      lines);
  if (run.status != 0) throw std::runtime_error("request_frames.py: " + run.errors);
  std::vector<std::vector<std::uint8_t>> frames;
  std::size_t at = 0;
  for (std::size_t end; (end = run.output.find('\n', at)) != std::string::npos; at = end + 1)
    frames.push_back(ombrix_test::BytesOfHex(run.output.substr(at, end - at)));
  return frames;
}
