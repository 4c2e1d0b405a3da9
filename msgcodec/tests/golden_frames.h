/*
 * Loads the golden frames file and compares decoded records with it. ReadGolden turns the tagged
 * lines into frames with head numbers, fields, blocks and items, and Golden keeps the one result
 * that the tests share. A test parses a copy of a frame's bytes, gets a RecordView from the parser
 * or through ViewingObserver, and passes it with the frame to ExpectRecord, which reports
 * differences as gtest failures.
 */
#pragma once
// The frames of the independent golden generator (golden_frames.py, written
// from the protocol's message tables, run once by the build) and the checks
// of a decoded record against them.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hex_text.h"
#include "parser_table.h"
#include "recording_observer.h"

struct GoldenField {
  std::string name;
  std::string kind;
  // Counted from the opening delimiter at 0: the header takes bytes 1 to 12, so the first body
  // field is at 13.
  size_t frameOffset;
  size_t width;
  // Decimal for whole numbers, the bit pattern in hex for F32, the raw bytes in hex for TEXT and
  // SKIP.
  std::string value;
};

struct GoldenBlock {
  std::string name;
  size_t frameOffset;
  std::vector<uint8_t> bytes;
};

struct GoldenRecord {
  std::vector<GoldenField> fields;
  std::vector<GoldenBlock> blocks;
};

struct GoldenFrame : GoldenRecord {
  std::string className;
  int type;
  bool decoded;
  std::vector<uint8_t> bytes;
  uint32_t head[5];  // length, type, seq, idFrom, idTo
  std::vector<GoldenRecord> items;
};

// The generator writes "-" for no bytes.
inline std::vector<uint8_t> FromHex(const std::string& hex) {
  return hex == "-" ? std::vector<uint8_t>() : ombrix_test::BytesOfHex(hex);
}

inline std::vector<GoldenFrame> ReadGolden() {
  std::vector<GoldenFrame> frames;
  std::ifstream in(MSGCODEC_GOLDEN_FRAMES);
  if (!in) throw std::runtime_error("no golden frames file");
  // Where field and block lines go: the latest frame or item. A frame's own fields and blocks must
  // therefore come before its first item line.
  GoldenRecord* current = nullptr;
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
      frames.push_back(std::move(f));
      // Taken anew after each push_back, which may move the frames and leave an older pointer
      // dangling.
      current = &frames.back();
    } else if (tag == "head") {
      for (uint32_t& h : frames.back().head) words >> h;
    } else if (tag == "field") {
      GoldenField g;
      words >> g.name >> g.kind >> g.frameOffset >> g.width >> g.value;
      current->fields.push_back(g);
    } else if (tag == "block") {
      GoldenBlock b;
      size_t size;
      std::string hex;
      words >> b.name >> b.frameOffset >> size >> hex;
      b.bytes = FromHex(hex);
      // The size is written beside the bytes, so a cut block stops the run here; "-" needs size 0.
      if (b.bytes.size() != size) throw std::runtime_error("golden block of the wrong size");
      current->blocks.push_back(std::move(b));
    } else if (tag == "item") {
      frames.back().items.emplace_back();
      current = &frames.back().items.back();
    }
  }
  return frames;
}

inline const std::vector<GoldenFrame>& Golden() {
  static const std::vector<GoldenFrame> frames = ReadGolden();
  return frames;
}

// A host-order number of width 1, 2 or 4 at bytes.
inline uint32_t HostNumber(const uint8_t* bytes, size_t width) {
  uint32_t v32 = 0;
  uint16_t v16 = 0;
  // memcpy, because a field may start at an odd address in the frame.
  if (width == 4) return std::memcpy(&v32, bytes, 4), v32;
  if (width == 2) return std::memcpy(&v16, bytes, 2), v16;
  return bytes[0];
}

// The value a golden field names, as the 32 bits a host-order number holds.
inline uint32_t ExpectedBits(const GoldenField& g) {
  if (g.kind == "F32") return static_cast<uint32_t>(std::stoul(g.value, nullptr, 16));
  // Goes through int32_t so that a negative value gets its 32-bit pattern: "-1" becomes
  // 0xFFFFFFFF.
  if (g.kind == "I32") return static_cast<uint32_t>(static_cast<int32_t>(std::stol(g.value)));
  return static_cast<uint32_t>(std::stoul(g.value));
}

// Every field, block and item of the golden record, and nothing more.
inline void ExpectRecord(const GoldenRecord& g, const RecordView& v) {
  // Counts the entries the view should hold: blocks plus fields that are not SKIP. With one block
  // and three fields, one of them SKIP, that is 3, and a fourth entry fails the last check.
  size_t kept = g.blocks.size();
  for (const GoldenField& f : g.fields) {
    SCOPED_TRACE(f.name);
    if (f.kind == "SKIP") continue;
    ++kept;
    auto it = v.values.find(f.name);
    ASSERT_NE(it, v.values.end());
    ASSERT_EQ(it->second.size(), f.width);
    if (f.kind == "TEXT")
      EXPECT_EQ(it->second, FromHex(f.value));
    else
      EXPECT_EQ(HostNumber(it->second.data(), f.width), ExpectedBits(f));
  }
  for (const GoldenBlock& b : g.blocks) {
    auto it = v.values.find(b.name);
    ASSERT_NE(it, v.values.end()) << b.name;
    EXPECT_TRUE(it->second == b.bytes) << b.name << ": " << it->second.size() << " bytes";
  }
  EXPECT_EQ(v.values.size(), kept);
}

inline void ExpectRecord(const GoldenFrame& g, const RecordView& v) {
  // The cast selects the overload above; without it this function would call itself without end.
  ExpectRecord(static_cast<const GoldenRecord&>(g), v);
  ASSERT_EQ(v.items.size(), g.items.size());
  for (size_t i = 0; i < g.items.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    ExpectRecord(g.items[i], v.items[i]);
  }
}

// An observer that views the record while the call lasts.
class ViewingObserver : public obsver {
 public:
  // Keeps a reference, so the entry must outlive the observer.
  explicit ViewingObserver(const ParserEntry& entry) : entry(entry) {}
  bool update(uint32_t value, int32_t type, void* record, uint16_t idFrom, uint16_t idTo) override {
    notices.push_back({value, type, {}, idFrom, idTo});
    views.push_back(entry.view(record));
    return true;
  }
  const ParserEntry& entry;
  std::vector<Notice> notices;
  std::vector<RecordView> views;
};
