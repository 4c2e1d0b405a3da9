/*
 * Turns the raw text of a source table into fixed-size records. ParseSourceTable cuts the text
 * into lines and hands the STR lines to FillEntry, which splits them at the semicolons; StoreField
 * then picks the member by the field's position. HoldsSourceTableRecord walks the lines the same
 * way but stores nothing.
 */
#include "source_table.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

#include "geo_number_text.h"

namespace {

// The fields a record keeps; those after them are dropped.
constexpr int kKeptFields = 13;

template <std::size_t N>
void CopyCut(char (&field)[N], std::string_view text) {
  // One byte is held back for the zero: in the 4-byte country field, "ABCDE" is kept as "ABC".
  const std::size_t size = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), size);
  field[size] = '\0';
}

int ToInt(std::string_view text) {
  // Clamped before the cast: where long is wider than int, a value of 3000000000 becomes INT_MAX.
  return static_cast<int>(std::clamp<long>(Geo_TextToLong(text), INT_MIN, INT_MAX));
}

void StoreField(SourceTableEntry& entry, int number, std::string_view text) {
  switch (number) {
    case 0:
      CopyCut(entry.type, text);
      break;
    case 1:
      CopyCut(entry.mountPoint, text);
      break;
    case 2:
      CopyCut(entry.identifier, text);
      break;
    case 3:
      CopyCut(entry.format, text);
      break;
    case 4:
      CopyCut(entry.formatDetails, text);
      break;
    case 5:
      entry.carrier = ToInt(text);
      break;
    case 6:
      CopyCut(entry.navSystem, text);
      break;
    case 7:
      CopyCut(entry.network, text);
      break;
    case 8:
      CopyCut(entry.country, text);
      break;
    case 9:
      entry.latitude = Geo_TextToDouble(text);
      break;
    case 10:
      entry.longitude = Geo_TextToDouble(text);
      break;
    case 11:
      entry.nmea = ToInt(text);
      break;
    case 12:
      entry.solution = ToInt(text);
      break;
  }
}

void FillEntry(SourceTableEntry& entry, std::string_view line) {
  entry = SourceTableEntry{};
  int number = 0;
  for (std::size_t end = line.find(';'); end != std::string_view::npos && number < kKeptFields;
       end = line.find(';')) {
    const std::string_view text = line.substr(0, end);
    // An empty field still advances the number: in "STR;A;;RTCM;" the format is still field 3, and
    // the identifier keeps the zeros set above.
    if (!text.empty()) StoreField(entry, number, text);
    line.remove_prefix(end + 1);
    ++number;
  }
}

}  // namespace

int ParseSourceTable(const char* raw, std::size_t length, SourceTableEntries& entries) {
  std::string_view rest(raw, length);
  std::size_t count = 0;
  for (std::size_t end = rest.find_first_of("\r\n");
       end != std::string_view::npos && count < entries.size(); end = rest.find_first_of("\r\n")) {
    const std::string_view line = rest.substr(0, end);
    // Between CR and LF lies an empty line, which fails this test and so uses up no entry.
    if (line.starts_with("STR")) FillEntry(entries[count++], line);
    rest.remove_prefix(end + 1);
  }
  return static_cast<int>(count);
}

bool HoldsSourceTableRecord(std::string_view raw) {
  for (std::size_t end = raw.find_first_of("\r\n"); end != std::string_view::npos;
       end = raw.find_first_of("\r\n")) {
    const std::string_view line = raw.substr(0, end);
    // The semicolon counts here: a line "STREAM" is no record, though ParseSourceTable would give
    // it an entry.
    if (line.starts_with("STR;") || line.starts_with("CAS;") || line.starts_with("NET;"))
      return true;
    raw.remove_prefix(end + 1);
  }
  return false;
}
