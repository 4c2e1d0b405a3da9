// Decodes the frames of the independent golden generator (golden_frames.py,
// written from the protocol's message tables) with every fixed-size parser,
// and compares every record field, the observer's arguments and the bytes
// left in the caller's buffer.

#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "comm_frame_writer.h"
#include "fixed_parser_table.h"
#include "recording_observer.h"

namespace {

struct GoldenField {
  std::string name;
  std::string kind;
  size_t frameOffset;
  size_t width;
  std::string value;
};

struct GoldenFrame {
  std::string className;
  int type;
  bool decoded;
  std::vector<uint8_t> bytes;
  uint32_t head[5];  // length, type, seq, idFrom, idTo
  std::vector<GoldenField> fields;
};

std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::vector<GoldenFrame> RunGenerator() {
  char dirTemplate[] = "/tmp/msgcodec-golden-XXXXXX";
  const char* dir = mkdtemp(dirTemplate);
  if (dir == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::string out = std::string(dir) + "/frames.txt";
  const std::string script = OMBRIX_SOURCE_DIR "/msgcodec/tests/golden_frames.py";
  char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                  const_cast<char*>(out.c_str()), nullptr};
  pid_t pid;
  int status = -1;
  if (posix_spawn(&pid, "/usr/bin/python3", nullptr, nullptr, argv, environ) != 0 ||
      waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("golden_frames.py failed");

  std::vector<GoldenFrame> frames;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string tag;
    words >> tag;
    if (tag == "frame") {
      GoldenFrame f{};
      std::string state, hex;
      words >> f.className >> f.type >> state >> hex;
      f.decoded = state == "decoded";
      f.bytes = FromHex(hex);
      frames.push_back(f);
    } else if (tag == "head") {
      for (uint32_t& h : frames.back().head) words >> h;
    } else if (tag == "field") {
      GoldenField g;
      words >> g.name >> g.kind >> g.frameOffset >> g.width >> g.value;
      frames.back().fields.push_back(g);
    }
  }
  std::filesystem::remove_all(dir);
  return frames;
}

const std::vector<GoldenFrame>& Golden() {
  static const std::vector<GoldenFrame> frames = RunGenerator();
  return frames;
}

const FixedParserEntry& EntryFor(const std::string& className) {
  for (const FixedParserEntry& e : AllFixedParsers())
    if (className == e.className) return e;
  throw std::runtime_error("no parser class " + className);
}

const char* KindName(Comm_FieldKind k) {
  switch (k) {
    case Comm_FieldKind::U8: return "U8";
    case Comm_FieldKind::U16: return "U16";
    case Comm_FieldKind::U32: return "U32";
    case Comm_FieldKind::I32: return "I32";
    case Comm_FieldKind::F32: return "F32";
    case Comm_FieldKind::TEXT: return "TEXT";
    case Comm_FieldKind::SKIP: return "SKIP";
  }
  return "?";
}

// A host-order number of width 1, 2 or 4 at bytes[off].
uint32_t HostNumber(const uint8_t* bytes, size_t width) {
  uint32_t v32 = 0;
  uint16_t v16 = 0;
  if (width == 4) return std::memcpy(&v32, bytes, 4), v32;
  if (width == 2) return std::memcpy(&v16, bytes, 2), v16;
  return bytes[0];
}

// The value a golden field names, as the 32 bits a host-order number holds.
uint32_t ExpectedBits(const GoldenField& g) {
  if (g.kind == "F32") return static_cast<uint32_t>(std::stoul(g.value, nullptr, 16));
  if (g.kind == "I32") return static_cast<uint32_t>(static_cast<int32_t>(std::stol(g.value)));
  return static_cast<uint32_t>(std::stoul(g.value));
}

TEST(GoldenFrames, EveryClassGetsAFrameForEachAcceptedTypeId) {
  std::map<std::string, std::set<int>> decodedIds;
  for (const GoldenFrame& f : Golden())
    if (f.decoded) decodedIds[f.className].insert(f.type);
  for (const FixedParserEntry& e : AllFixedParsers()) {
    SCOPED_TRACE(e.className);
    std::set<int> ids(e.layout->ids.begin(), e.layout->ids.end());
    EXPECT_EQ(decodedIds[e.className], ids);
  }
  EXPECT_EQ(decodedIds.size(), AllFixedParsers().size());
}

TEST(GoldenFrames, FieldListsMatchTheMessageTables) {
  std::set<std::string> seen;
  for (const GoldenFrame& f : Golden()) {
    if (!seen.insert(f.className).second) continue;
    SCOPED_TRACE(f.className);
    const Comm_MessageLayout& layout = *EntryFor(f.className).layout;
    ASSERT_EQ(f.fields.size(), layout.fields.size());
    size_t at = layout.recordIsHeader ? 1 : 13;
    for (size_t i = 0; i < f.fields.size(); ++i) {
      EXPECT_EQ(f.fields[i].name, layout.fields[i].name);
      EXPECT_EQ(f.fields[i].kind, KindName(layout.fields[i].kind));
      EXPECT_EQ(f.fields[i].width, layout.fields[i].width);
      EXPECT_EQ(f.fields[i].frameOffset, at);
      at += layout.fields[i].width;
    }
    EXPECT_EQ(f.bytes.size(), layout.length + 3u);
  }
}

TEST(GoldenFrames, DecodesEveryFieldAndLeavesHostOrderInTheBuffer) {
  for (const GoldenFrame& f : Golden()) {
    SCOPED_TRACE(f.className + " type " + std::to_string(f.type));
    const FixedParserEntry& e = EntryFor(f.className);
    auto parser = e.make();
    RecordingObserver observer(e.layout->recordSize);
    ASSERT_EQ(parser->AttachObserver(&observer), 1);

    std::vector<uint8_t> buf = f.bytes;
    const int32_t size = static_cast<int32_t>(buf.size());
    int32_t pos = 0;
    const uint32_t socket = 0x5A5A0101;
    std::vector<uint8_t> record;

    if (!f.decoded) {
      EXPECT_EQ(parser->ParseFrames(socket, buf.data(), size, &pos), 0);
      EXPECT_EQ(pos, size);
      EXPECT_TRUE(observer.notices.empty());
      EXPECT_EQ(e.firstRecord(*parser, record), 0);
      continue;
    }

    ASSERT_EQ(parser->ParseFrames(socket, buf.data(), size, &pos), 1);
    EXPECT_EQ(pos, size);
    ASSERT_EQ(observer.notices.size(), 1u);
    const Notice& n = observer.notices[0];
    EXPECT_EQ(n.value, socket);
    EXPECT_EQ(n.type, f.type);
    EXPECT_EQ(n.idFrom, f.head[3]);
    EXPECT_EQ(n.idTo, f.head[4]);
    ASSERT_EQ(e.firstRecord(*parser, record), 1);

    // Header in host order inside the buffer; delimiters and checksum as sent.
    const size_t headOffsets[5] = {1, 5, 7, 9, 11}, headWidths[5] = {4, 2, 2, 2, 2};
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(HostNumber(&buf[headOffsets[i]], headWidths[i]), f.head[i]) << "header " << i;
    EXPECT_EQ(buf[0], f.bytes[0]);
    EXPECT_EQ(buf[size - 2], f.bytes[size - 2]);
    EXPECT_EQ(buf[size - 1], f.bytes[size - 1]);

    for (size_t i = 0; i < f.fields.size(); ++i) {
      const GoldenField& g = f.fields[i];
      const Comm_FieldSpec& layoutField = e.layout->fields[i];
      SCOPED_TRACE(g.name);
      if (g.kind == "TEXT" || g.kind == "SKIP") {
        const std::vector<uint8_t> expected = FromHex(g.value);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buf.begin() + g.frameOffset))
            << "wire bytes changed";
        if (g.kind == "TEXT") {
          EXPECT_EQ(0, std::memcmp(&record[layoutField.recordOffset], expected.data(), g.width));
          EXPECT_EQ(0, std::memcmp(&n.record[layoutField.recordOffset], expected.data(), g.width));
        }
        continue;
      }
      const uint32_t bits = ExpectedBits(g);
      EXPECT_EQ(HostNumber(&buf[g.frameOffset], g.width), bits) << "buffer";
      EXPECT_EQ(HostNumber(&record[layoutField.recordOffset], g.width), bits) << "GetFirstRecord";
      EXPECT_EQ(HostNumber(&n.record[layoutField.recordOffset], g.width), bits) << "observer";
    }
  }
}

// The frame writer, fed the decoded record, rebuilds the generator's bytes;
// skipped spans are written as zeros, so only their checksum differs.
TEST(GoldenFrames, WriterRebuildsEveryFrame) {
  for (const GoldenFrame& f : Golden()) {
    if (!f.decoded) continue;
    SCOPED_TRACE(f.className + " type " + std::to_string(f.type));
    const FixedParserEntry& e = EntryFor(f.className);
    auto parser = e.make();
    std::vector<uint8_t> buf = f.bytes, record;
    int32_t pos = 0;
    ASSERT_EQ(parser->ParseFrames(0, buf.data(), static_cast<int32_t>(buf.size()), &pos), 1);
    ASSERT_EQ(e.firstRecord(*parser, record), 1);
    Comm_MsgHead head;
    head.type = static_cast<uint16_t>(f.head[1]);
    head.seq = static_cast<uint16_t>(f.head[2]);
    head.idFrom = static_cast<uint16_t>(f.head[3]);
    head.idTo = static_cast<uint16_t>(f.head[4]);
    std::vector<uint8_t> written = Comm_WriteFrame(*e.layout, head, record.data());

    std::vector<uint8_t> expected = f.bytes;
    for (const GoldenField& g : f.fields)
      if (g.kind == "SKIP") std::fill_n(expected.begin() + g.frameOffset, g.width, 0);
    uint8_t x = 0;
    for (size_t i = 1; i + 2 < expected.size(); ++i) x ^= expected[i];
    expected[expected.size() - 2] = x;
    EXPECT_EQ(written, expected);
  }
}

}  // namespace
