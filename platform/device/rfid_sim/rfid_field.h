#pragma once
// The tags within reach of the simulated RFID reader, and the calls that
// fail, as the scenario file describes them (its format: rfid_field.cpp).

#include <optional>
#include <string>
#include <vector>

enum class RfidTagKind { Iso15693, Iso14443A };

class RfidField {
 public:
  struct Tag {
    RfidTagKind kind;
    std::string uid;   // as the file gives it, answered as it is
    std::string key;   // the card's access key
    std::size_t line;  // of its "tag" line
  };

  // The field of the file at `path`; an empty field (no tag, no failure)
  // when the path is empty or the file cannot be read.
  static RfidField Read(const std::string& path);

  // The first tag of that kind; none when there is none.
  std::optional<Tag> First(RfidTagKind kind) const;
  // Whether every call of `function` fails.
  bool Fails(const std::string& function) const;
  // The text of block `block` of `tag`: what the file gives, else the block's
  // bytes all zero.
  std::string Block(const Tag& tag, const std::string& block) const;
  // Stores `data` as block `block` of `tag` and writes the file again.
  void WriteBlock(const Tag& tag, const std::string& block, const std::string& data);

 private:
  std::optional<std::size_t> BlockLine(const Tag& tag, const std::string& block) const;

  std::string m_path;
  std::vector<std::string> m_lines;
  std::vector<Tag> m_tags;
  std::vector<std::string> m_failing;
};

// The number of hexadecimal digits of a block of that kind of tag.
std::size_t BlockDigits(RfidTagKind kind);
