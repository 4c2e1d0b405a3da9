/*
 * Turns files, stored objects, exceptions and reader runs into plain values that index tests can
 * compare with ==. Byte vectors are the common currency: tests build them by hand, write them to
 * disk and read results back. No state is kept between calls.
 */
#include "index_test_util.h"

#include "geo_error.h"
#include "peer_program.h"

#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

// A file that cannot be opened gives no bytes, just like an empty one.
Bytes readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes words(std::initializer_list<uint32_t> values) {
  Bytes bytes;
  // Shifting puts the lowest byte first on any host: 4096 becomes 0, 16, 0, 0.
  for (uint32_t v : values)
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
  return bytes;
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Bytes bytesOf(const ITC_Serialize& object) {
  uint8_t* data = nullptr;
  uint32_t length = 0;
  object.storeToBytes(&data, length);
  // Owns the array before the check and the copy, so it is freed even if copying throws.
  std::unique_ptr<uint8_t[]> owned(data);
  EXPECT_EQ(length, object.getByteSize());
  return Bytes(data, data + length);
}

Bytes storedEntry(ITC_StorageManager& storage, uint32_t id) {
  uint32_t length = 0;
  uint8_t* data = nullptr;
  storage.loadByteArray(id, length, data);
  return Bytes(data, data + length);
}

// Without a throw the defaults stay, so the message is empty; other exception types pass through
// to the caller.
ThrownIndexError thrownBy(const std::function<void()>& call) {
  ThrownIndexError result;
  try {
    call();
  } catch (const Geo_Exception& e) {
    result.thrown = true;
    result.code = e.code;
    result.message = e.message.toMultiByte();
  }
  return result;
}

ReaderRun runGdxReader(const std::string& base) {
  const ombrix_test::ProgramRun program =
      ombrix_test::RunProgram({"/usr/bin/python3", GDX_READER, base});
  ReaderRun run;
  run.status = program.status;
  run.errors = program.errors;
  std::istringstream out(program.output);
  for (std::string line; std::getline(out, line);) run.lines.push_back(line);
  return run;
}
