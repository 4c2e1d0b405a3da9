#pragma once
// Hand-made workbooks for the reader's tests: BIFF8 records written byte
// by byte and a compound file around them, so that a test can put exactly
// the structure it is about in a file (a string cut between records, a
// looping sector chain) where LibreOffice would not.

#include <cstdint>
#include <string>
#include <string_view>

namespace biff_builder {

std::string U16(std::uint16_t value);
std::string U32(std::uint32_t value);
std::string F64(double value);
// A record: type, body length, body.
std::string Record(std::uint16_t type, std::string_view body);
// A cell record's start: row, column, format 0.
std::string CellHead(std::uint16_t row, std::uint16_t column);
// A Unicode string's header: character count and flags.
std::string StringHead(std::uint16_t characters, std::uint8_t flags);

// The workbook stream: globals (BOF, `globals`, one BOUNDSHEET, EOF), then
// the sheet (BOF, DIMENSIONS of rows x columns, `cells`, EOF).
std::string Workbook(std::string_view globals, std::uint32_t rows, std::uint16_t columns,
                     std::string_view cells);

// Where the parts of the file that Compound writes lie: the header, sector
// 0 the FAT, sector 1 the directory (the root, then "Workbook"), the
// stream from sector 2 on, padded to 4096 bytes so that it lives in
// ordinary sectors. At most 126 sectors of stream.
constexpr std::size_t kSector = 512;
constexpr std::size_t kFatOffset = kSector;             // sector 0
constexpr std::size_t kDirectoryOffset = 2 * kSector;   // sector 1
constexpr std::size_t kStreamOffset = 3 * kSector;      // sector 2
constexpr std::size_t kFirstDirectorySectorField = 48;  // in the header
constexpr std::size_t kWorkbookEntry = kDirectoryOffset + 128;
std::string Compound(std::string_view stream);

// Compound(Workbook(...)).
std::string WorkbookFile(std::string_view globals, std::uint32_t rows, std::uint16_t columns,
                         std::string_view cells);

// Overwrites bytes of `file` at `offset`.
void Patch(std::string& file, std::size_t offset, std::string_view bytes);

}  // namespace biff_builder
