/*
 * Converts between C++ values and the text form the backup keeps. The column readers all go
 * through TextAt, so a number is parsed from the column's text and not fetched as an integer.
 * BackupHex and FromBackupHex undo each other.
 */
#include "upload/backup_values.h"

#include "geo_number_text.h"
#include "geo_utf8.h"

std::string BackupText(const Geo_string& text) { return Geo_ToUTF8(text); }
std::string BackupDecimal(std::uint32_t value) { return Geo_IntText(value); }
std::string BackupDecimal(std::int16_t value) { return Geo_IntText(value); }

Geo_string TextAt(const CppSQLite3Query& query, int column) {
  return Geo_FromUTF8(query.getStringField(column));
}
std::uint32_t UnsignedAt(const CppSQLite3Query& query, int column) {
  return TextAt(query, column).toULong();
}
std::int16_t SignedAt(const CppSQLite3Query& query, int column) {
  return static_cast<std::int16_t>(TextAt(query, column).toInt());
}

std::string BackupHex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    // The high half comes first: 0x1F becomes "1F".
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

bool FromBackupHex(const std::string& text, std::vector<std::uint8_t>& bytes) {
  // The even length also keeps text[i + 1] inside the text below. Empty text passes and gives no
  // bytes.
  if (text.size() % 2 != 0) return false;
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = Geo_HexDigitValue(text[i]);
    const int low = Geo_HexDigitValue(text[i + 1]);
    // On this failure the pairs already decoded stay in bytes.
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return true;
}
