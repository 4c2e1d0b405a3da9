/*
 * Builds small BIFF8 workbooks in memory as byte strings, from the inside out. Little turns a
 * number into bytes, the field helpers and Record join those into records, Workbook puts globals
 * and one sheet into a stream, and Compound wraps that stream in a header, one FAT sector and one
 * directory sector. No state is kept between calls. Record contents are not checked, so a caller
 * can pass malformed ones on purpose.
 */
#include "biff_builder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace biff_builder {

namespace {

constexpr std::uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

// Shifting the value, not copying its memory, makes the order independent of the host: 0x0809 in
// two bytes gives 09 08.
std::string Little(std::uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
  return out;
}

// A 128-byte directory entry.
std::string Entry(std::u16string_view name, std::uint8_t type, std::uint32_t child,
                  std::uint32_t start, std::uint32_t size) {
  std::string entry;
  for (const char16_t c : name) entry += U16(c);
  entry.resize(64, '\0');
  // The length is in bytes and counts the terminating zero: "Workbook" gives 2 * 8 + 2 = 18. An
  // unused entry has 0.
  entry += U16(name.empty() ? 0 : static_cast<std::uint16_t>(2 * name.size() + 2));
  entry.push_back(static_cast<char>(type));
  entry.push_back('\1');  // black
  entry += U32(kNoStream) + U32(kNoStream) + U32(child);
  entry.resize(116, '\0');
  return entry + U32(start) + U32(size) + U32(0);
}

}  // namespace

std::string U16(std::uint16_t value) { return Little(value, 2); }
std::string U32(std::uint32_t value) { return Little(value, 4); }
std::string F64(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return Little(bits, 8);
}

std::string Record(std::uint16_t type, std::string_view body) {
  return U16(type) + U16(static_cast<std::uint16_t>(body.size())) + std::string(body);
}

std::string CellHead(std::uint16_t row, std::uint16_t column) {
  return U16(row) + U16(column) + U16(0);
}

std::string StringHead(std::uint16_t characters, std::uint8_t flags) {
  return U16(characters) + std::string(1, static_cast<char>(flags));
}

std::string Workbook(std::string_view globals, std::uint32_t rows, std::uint16_t columns,
                     std::string_view cells) {
  const std::string globalsBof = Record(0x0809, U16(0x0600) + U16(0x0005) + std::string(12, '\0'));
  const std::string sheetBof = Record(0x0809, U16(0x0600) + U16(0x0010) + std::string(12, '\0'));
  const std::string eof = Record(0x000A, "");
  // BOUNDSHEET: offset, visible worksheet, name "S" in 8-bit characters.
  const std::size_t boundSheetSize = 4 + 4 + 2 + 2 + 1;
  // With empty `globals` this is 20 + 0 + 13 + 4 = 37. A change to the BOUNDSHEET body must be
  // matched in boundSheetSize, or the offset misses the sheet's BOF.
  const std::size_t sheetOffset = globalsBof.size() + globals.size() + boundSheetSize + eof.size();
  // The explicit length 3 keeps the zero flag byte, which would otherwise end the literal.
  const std::string boundSheet = Record(
      0x0085, U32(static_cast<std::uint32_t>(sheetOffset)) + U16(0) + std::string("\1\0S", 3));
  const std::string dimensions =
      Record(0x0200, U32(0) + U32(rows) + U16(0) + U16(columns) + U16(0));
  return globalsBof + std::string(globals) + boundSheet + eof + sheetBof + dimensions +
         std::string(cells) + eof;
}

std::string Compound(std::string_view stream) {
  std::string padded(stream);
  padded.resize(std::max<std::size_t>(padded.size(), 4096), '\0');
  const std::size_t sectors = (padded.size() + kSector - 1) / kSector;
  // The FAT sector has 512 / 4 = 128 entries, and two of them describe the FAT and the directory.
  if (sectors > kSector / 4 - 2) throw std::length_error("stream too long for one FAT sector");
  padded.resize(sectors * kSector, '\0');

  std::string header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  header.resize(24, '\0');
  header += U16(0x003E) + U16(3) + U16(0xFFFE) + U16(9) + U16(6);
  header.resize(44, '\0');
  header += U32(1) + U32(1) + U32(0) + U32(4096) + U32(kEnd) + U32(0) + U32(kEnd) + U32(0);
  header += U32(0);  // the one FAT sector
  while (header.size() < kSector) header += U32(kFree);

  std::string fat = U32(kFatSector) + U32(kEnd);
  // Stream sector i is file sector i + 2, so its entry names i + 3. Eight sectors chain 2 to 9,
  // and entry 9 ends the chain.
  for (std::size_t i = 0; i < sectors; ++i)
    fat += U32(i + 1 < sectors ? static_cast<std::uint32_t>(i + 3) : kEnd);
  while (fat.size() < kSector) fat += U32(kFree);

  // Four entries of 128 bytes fill the sector exactly. The root's child is entry 1, and the
  // recorded size includes the zero padding.
  std::string directory =
      Entry(u"Root Entry", 5, 1, kEnd, 0) +
      Entry(u"Workbook", 2, kNoStream, 2, static_cast<std::uint32_t>(padded.size())) +
      Entry(u"", 0, kNoStream, 0, 0) + Entry(u"", 0, kNoStream, 0, 0);
  return header + fat + directory + padded;
}

std::string WorkbookFile(std::string_view globals, std::uint32_t rows, std::uint16_t columns,
                         std::string_view cells) {
  return Compound(Workbook(globals, rows, columns, cells));
}

void Patch(std::string& file, std::size_t offset, std::string_view bytes) {
  // Replaces as many bytes as it is given, so a patch inside the file moves nothing after it. An
  // offset past the end throws std::out_of_range.
  file.replace(offset, bytes.size(), bytes);
}

}  // namespace biff_builder
