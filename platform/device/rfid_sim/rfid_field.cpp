// The scenario file of the simulated RFID reader (OMBRIX_RFID_SIM names it):
// text, one entry a line, words separated by blanks; empty lines and lines
// beginning with '#' are kept as they are and mean nothing.
//
//   tag 15693 <uid>      an ISO 15693 tag in reach of the reader
//   tag 14443A <uid>     an ISO 14443A (MIFARE Classic) card in reach
//   block <n> <data>     block <n> of the tag above: the text answered for it
//   key <key>            the access key of the card above (default
//                        FFFFFFFFFFFF); a block call with another key fails
//   fail <function>      every call of that library function answers 1
//
// Texts are answered as the file gives them, malformed or not: the file is
// how tests hand the program bad replies. A block the file does not give
// reads as zero bytes: 4 of them on an ISO 15693 tag, 16 on a card. A block
// written through the library is stored in the file (its line replaced, or
// added below the tag's), so the field outlives the library.

#include "rfid_field.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kDefaultKey = "FFFFFFFFFFFF";

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool SameText(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::toupper(x) == std::toupper(y);
  });
}

}  // namespace

std::size_t BlockDigits(RfidTagKind kind) { return kind == RfidTagKind::Iso15693 ? 8 : 32; }

RfidField RfidField::Read(const std::string& path) {
  RfidField field;
  field.m_path = path;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) field.m_lines.push_back(line);
  for (std::size_t i = 0; i < field.m_lines.size(); ++i) {
    const std::vector<std::string> words = Words(field.m_lines[i]);
    if (words.size() == 3 && words[0] == "tag" && (words[1] == "15693" || words[1] == "14443A")) {
      const RfidTagKind kind = words[1] == "15693" ? RfidTagKind::Iso15693 : RfidTagKind::Iso14443A;
      field.m_tags.push_back({kind, words[2], kDefaultKey, i});
    } else if (words.size() == 2 && words[0] == "key" && !field.m_tags.empty()) {
      field.m_tags.back().key = words[1];
    } else if (words.size() == 2 && words[0] == "fail") {
      field.m_failing.push_back(words[1]);
    }
  }
  return field;
}

std::optional<RfidField::Tag> RfidField::First(RfidTagKind kind) const {
  for (const Tag& tag : m_tags)
    if (tag.kind == kind) return tag;
  return std::nullopt;
}

bool RfidField::Fails(const std::string& function) const {
  return std::find(m_failing.begin(), m_failing.end(), function) != m_failing.end();
}

std::optional<std::size_t> RfidField::BlockLine(const Tag& tag, const std::string& block) const {
  for (std::size_t i = tag.line + 1; i < m_lines.size(); ++i) {
    const std::vector<std::string> words = Words(m_lines[i]);
    if (!words.empty() && words[0] == "tag") break;
    if (words.size() == 3 && words[0] == "block" && SameText(words[1], block)) return i;
  }
  return std::nullopt;
}

std::string RfidField::Block(const Tag& tag, const std::string& block) const {
  if (const std::optional<std::size_t> line = BlockLine(tag, block))
    return Words(m_lines[*line])[2];
  return std::string(BlockDigits(tag.kind), '0');
}

void RfidField::WriteBlock(const Tag& tag, const std::string& block, const std::string& data) {
  const std::string entry = "block " + block + " " + data;
  if (const std::optional<std::size_t> line = BlockLine(tag, block)) {
    m_lines[*line] = entry;
  } else {
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(tag.line) + 1, entry);
    for (Tag& other : m_tags)
      if (other.line > tag.line) ++other.line;
  }
  std::ofstream out(m_path, std::ios::trunc);
  for (const std::string& line : m_lines) out << line << '\n';
}
