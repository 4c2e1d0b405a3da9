#pragma once
// The task frames the data-server simulator is scripted to send: a task
// list and a task's content with its files.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "test_frames.h"

namespace program_test {

// A task record of the server's task list.
inline std::vector<std::uint8_t> Task(const std::string& name, std::uint32_t state,
                                      std::uint32_t serial) {
  return makeFrame(4, Body()
                          .u32(1)
                          .text(name, 128)
                          .text("", 255)
                          .text("", 32)
                          .u32(0)
                          .u32(0)
                          .u32(state)
                          .u32(serial)
                          .u32(0)
                          .u32(0)
                          .u32(0)
                          .bytes);
}

// The server's task list.
inline std::vector<std::uint8_t> TaskList(const std::vector<std::vector<std::uint8_t>>& tasks) {
  Body list;
  for (const auto& task : tasks) list.raw(task);
  return makeFrame(5, list.bytes);
}

// The task's content: its multi-file block, the size word the block's size.
inline std::vector<std::uint8_t> TaskContent(const std::string& name,
                                             const std::vector<std::uint8_t>& files) {
  return makeFrame(7, Body()
                          .u32(0)
                          .u32(0)
                          .text(name, 128)
                          .u32(0)
                          .u32(0)
                          .text("", 255)
                          .u32(0)
                          .u32(0)
                          .u32(static_cast<std::uint32_t>(files.size()))
                          .u32(0)
                          .raw(files)
                          .bytes);
}

// Records of a multi-file block: u32 little-endian record length, the GBK
// name, 0, the content.
inline std::vector<std::uint8_t> FileBlock(
    const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<std::uint8_t> block;
  for (const auto& [name, content] : files) {
    const std::uint32_t length = static_cast<std::uint32_t>(4 + name.size() + 1 + content.size());
    for (int shift = 0; shift < 32; shift += 8) block.push_back(std::uint8_t(length >> shift));
    block.insert(block.end(), name.begin(), name.end());
    block.push_back(0);
    block.insert(block.end(), content.begin(), content.end());
  }
  return block;
}

}  // namespace program_test
