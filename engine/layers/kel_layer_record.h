#pragma once
// The fixed record at the start of a vector layer's metadata entry (the
// entry's layout is in kel_metadata.cpp). 4380 bytes, integers
// little-endian, texts NUL-terminated in the ANSI code page; a text is
// copied over the field's earlier content, so bytes after its terminator
// mean nothing.
//
//   offset  size  field
//   0       250   type text, "KelLayer"
//   250     120   kind text: "__pending" in a new record, then "Google"
//                 or "Nomal"
//   370     1     format byte, 2
//   371     1     format letter, 'A'
//   372     4     i32, reserved (0)
//   376     2000  column text: a line per attribute column, the 4-character
//                 type prefix, the field name and "\n"
//   2376    2000  default text: a line per column, the field's default as
//                 text and "\n"
//   4376    4     i32 layer tag, -1 in a new layer

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "itf_streamx.h"

namespace korvath_map {

class KelLayerRecord {
 public:
  static constexpr uint32_t kSize = 4380;
  static constexpr uint8_t kFormat = 2;
  static constexpr char kLetter = 'A';

  // All zero.
  KelLayerRecord() = default;

  // Setters refuse (false, nothing changed) a text that does not fit its
  // field with the terminator.
  bool SetTypeText(const std::string& text) { return Put(m_type, text); }
  bool SetKindText(const std::string& text) { return Put(m_kind, text); }
  // Both or neither.
  bool SetColumnTexts(const std::string& columns, const std::string& defaults);
  std::string TypeText() const { return Get(m_type); }
  std::string KindText() const { return Get(m_kind); }
  std::string ColumnText() const { return Get(m_columns); }
  std::string DefaultText() const { return Get(m_defaults); }
  void SetFormat(uint8_t format, char letter) { m_format = format, m_letter = letter; }
  uint8_t Format() const { return m_format; }
  char Letter() const { return m_letter; }
  void SetLayerTag(int32_t tag) { m_tag = tag; }
  int32_t LayerTag() const { return m_tag; }

  // The 4380 bytes; bytes moved. A read cut short leaves the record as it
  // was and answers 0.
  uint32_t Write(ITF_StreamX* stream) const;
  uint32_t Read(ITF_StreamX* stream);

 private:
  template <size_t N>
  static bool Put(std::array<char, N>& field, const std::string& text) {
    if (text.size() >= N) return false;
    std::memcpy(field.data(), text.c_str(), text.size() + 1);
    return true;
  }
  template <size_t N>
  static std::string Get(const std::array<char, N>& field) {
    return std::string(field.data(), strnlen(field.data(), N));
  }

  std::array<char, 250> m_type{};
  std::array<char, 120> m_kind{};
  uint8_t m_format = 0;
  char m_letter = 0;
  int32_t m_reserved = 0;
  std::array<char, 2000> m_columns{};
  std::array<char, 2000> m_defaults{};
  int32_t m_tag = 0;
};

}  // namespace korvath_map
