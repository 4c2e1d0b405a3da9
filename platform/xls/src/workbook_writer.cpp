// The records written, all BIFF8 (each: type, body length, body of at
// most 8,224 bytes):
//
//   globals  BOF (workbook), CODEPAGE 1200, WINDOW1, four FONTs, fifteen
//            style XFs and the one cell XF (15) every cell uses, the
//            built-in Normal STYLE, a BOUNDSHEET per sheet (its name and
//            the stream offset of its BOF), the SST with its CONTINUEs, EOF
//   sheet    BOF (worksheet), DIMENSIONS, WINDOW2, a LABELSST per cell in
//            row-major order, EOF
//
// A string of the SST that does not fit in the rest of a record goes on in
// a CONTINUE, whose body starts with a flag byte saying the width of the
// characters that follow; a string's header is never split, nor a
// surrogate pair.

#include "xls/workbook_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "compound_file.h"
#include "geo_string.h"

namespace YExcel {

namespace {

constexpr std::uint16_t kBof = 0x0809, kEof = 0x000A, kCodePage = 0x0042, kWindow1 = 0x003D,
                        kFont = 0x0031, kXf = 0x00E0, kStyle = 0x0293, kBoundSheet = 0x0085,
                        kSst = 0x00FC, kContinue = 0x003C, kDimensions = 0x0200, kWindow2 = 0x023E,
                        kLabelSst = 0x00FD;
constexpr std::size_t kMaxRecordBody = 8224;
constexpr std::size_t kMaxSheetName = 31;
constexpr std::size_t kStyleXfs = 15;
constexpr std::uint16_t kCellXf = kStyleXfs;  // the XF after the style XFs
constexpr std::uint8_t kWideCharacters = 0x01;

void Put8(std::string& out, std::uint32_t value) { out.push_back(static_cast<char>(value)); }
void Put16(std::string& out, std::uint32_t value) {
  Put8(out, value);
  Put8(out, value >> 8);
}
void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value);
  Put16(out, value >> 16);
}

std::string Record(std::uint16_t type, const std::string& body) {
  std::string out;
  Put16(out, type);
  Put16(out, static_cast<std::uint32_t>(body.size()));
  return out + body;
}

std::string Bof(std::uint16_t substream) {
  std::string body;
  Put16(body, 0x0600);  // BIFF8
  Put16(body, substream);
  Put16(body, 0x0DBB);  // build
  Put16(body, 0x07CC);  // year
  Put32(body, 0);       // file history
  Put32(body, 0x0006);  // lowest version that reads the file
  return Record(kBof, body);
}

// True when every character fits in 8 bits: the string is then written
// with one byte per character.
bool IsCompressible(std::string_view utf16) {
  for (std::size_t i = 1; i < utf16.size(); i += 2)
    if (utf16[i] != '\0') return false;
  return true;
}

// The characters as the format keeps them: one byte each when they all
// fit, else UTF-16LE.
std::string CharacterBytes(std::string_view utf16, bool compressed) {
  if (!compressed) return std::string(utf16);
  std::string out;
  out.reserve(utf16.size() / 2);
  for (std::size_t i = 0; i < utf16.size(); i += 2) out.push_back(utf16[i]);
  return out;
}

// A string with an 8-bit character count (sheet and font names).
std::string ShortString(std::string_view utf16) {
  const bool compressed = IsCompressible(utf16);
  std::string out;
  Put8(out, static_cast<std::uint32_t>(utf16.size() / 2));
  Put8(out, compressed ? 0 : kWideCharacters);
  return out + CharacterBytes(utf16, compressed);
}

std::string Globals() {
  std::string out = Bof(0x0005);
  std::string codePage;
  Put16(codePage, 1200);  // UTF-16
  out += Record(kCodePage, codePage);
  std::string window;
  for (const std::uint32_t value : {0u, 0u, 0x4000u, 0x2000u, 0x0038u, 0u, 0u, 1u, 0x0258u})
    Put16(window, value);
  out += Record(kWindow1, window);
  std::string font;
  for (const std::uint32_t value : {200u, 0u, 0x7FFFu, 400u, 0u}) Put16(font, value);
  Put32(font, 0);  // underline, family, character set, reserved
  font += ShortString(Geo_ToUTF16LE(L"Arial"));
  // Index 4 is never used by the format: four fonts make 0 to 3 and 5 unnecessary.
  for (int i = 0; i < 4; ++i) out += Record(kFont, font);
  for (std::size_t i = 0; i <= kStyleXfs; ++i) {
    const bool style = i < kStyleXfs;
    std::string xf;
    Put16(xf, 0);                        // font
    Put16(xf, 0);                        // number format: General
    Put16(xf, style ? 0xFFF5 : 0x0001);  // style XF / locked cell XF of parent 0
    Put8(xf, 0x20);                      // bottom-aligned
    Put8(xf, 0);
    Put8(xf, 0);
    Put8(xf, style ? 0xF4 : 0);  // which attributes the XF sets
    Put32(xf, 0);                // no borders
    Put32(xf, 0);
    Put16(xf, 0x20C0);  // default pattern colours
    out += Record(kXf, xf);
  }
  std::string normal;
  Put16(normal, 0x8000);  // built-in style of XF 0
  Put8(normal, 0);        // "Normal"
  Put8(normal, 0xFF);
  out += Record(kStyle, normal);
  return out;
}

// Whether the UTF-16LE unit before `end` is the first of a surrogate pair.
bool EndsInHighSurrogate(const std::string& utf16, std::size_t end) {
  return end >= 2 && (static_cast<unsigned char>(utf16[end - 1]) & 0xFC) == 0xD8;
}

// The SST body and its CONTINUE bodies.
std::vector<std::string> SharedStringBodies(const std::vector<std::string>& strings,
                                            std::size_t cellCount) {
  std::vector<std::string> bodies(1);
  Put32(bodies[0], static_cast<std::uint32_t>(cellCount));
  Put32(bodies[0], static_cast<std::uint32_t>(strings.size()));
  for (const std::string& utf16 : strings) {
    const bool compressed = IsCompressible(utf16);
    const std::size_t unit = compressed ? 1 : 2;
    const std::string characters = CharacterBytes(utf16, compressed);
    if (bodies.back().size() + 3 + unit > kMaxRecordBody) bodies.emplace_back();
    Put16(bodies.back(), static_cast<std::uint32_t>(utf16.size() / 2));
    Put8(bodies.back(), compressed ? 0 : kWideCharacters);
    for (std::size_t done = 0; done < characters.size();) {
      std::size_t take =
          std::min((kMaxRecordBody - bodies.back().size()) / unit * unit, characters.size() - done);
      // Readers decode each record's characters on their own: a pair cut
      // in two is a broken character to them.
      if (!compressed && take < characters.size() - done &&
          EndsInHighSurrogate(characters, done + take))
        take -= 2;
      if (take == 0) {
        bodies.emplace_back();
        Put8(bodies.back(), compressed ? 0 : kWideCharacters);
        continue;
      }
      bodies.back().append(characters, done, take);
      done += take;
    }
  }
  return bodies;
}

}  // namespace

std::size_t WorkbookWriter::AddWorksheet(std::wstring_view name) {
  std::string utf16 = Geo_ToUTF16LE(name);
  utf16.resize(std::min(utf16.size(), 2 * kMaxSheetName));
  m_sheets.push_back({std::move(utf16), {}});
  return m_sheets.size() - 1;
}

bool WorkbookWriter::SetText(std::size_t sheet, std::size_t row, std::size_t column,
                             std::wstring_view text) {
  if (sheet >= m_sheets.size() || row >= kMaxRows || column >= kMaxColumns) return false;
  std::string utf16 = Geo_ToUTF16LE(text);
  if (utf16.size() / 2 > kMaxCellCharacters) return false;
  const std::uint32_t index = StringIndex(std::move(utf16));
  m_sheets[sheet].cells.push_back({static_cast<std::uint32_t>(row * kMaxColumns + column), index});
  return true;
}

std::uint32_t WorkbookWriter::StringIndex(std::string utf16) {
  const auto [found, added] =
      m_stringIndex.try_emplace(std::move(utf16), static_cast<std::uint32_t>(m_strings.size()));
  if (added) m_strings.push_back(found->first);
  return found->second;
}

std::string WorkbookWriter::Bytes() const {
  std::vector<std::string> sheetStreams;
  std::size_t cellCount = 0;
  for (std::size_t s = 0; s < m_sheets.size(); ++s) {
    std::vector<Cell> cells = m_sheets[s].cells;
    // The last text set for a cell wins.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.key < b.key; });
    std::vector<Cell> unique;
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (i + 1 == cells.size() || cells[i + 1].key != cells[i].key) unique.push_back(cells[i]);
    cellCount += unique.size();
    std::uint32_t lastRow = 0, lastColumn = 0;
    for (const Cell& cell : unique) {
      lastRow = std::max(lastRow, cell.key / static_cast<std::uint32_t>(kMaxColumns));
      lastColumn = std::max(lastColumn, cell.key % static_cast<std::uint32_t>(kMaxColumns));
    }
    std::string stream = Bof(0x0010);
    std::string dimensions;
    Put32(dimensions, 0);
    Put32(dimensions, unique.empty() ? 0 : lastRow + 1);
    Put16(dimensions, 0);
    Put16(dimensions, unique.empty() ? 0 : lastColumn + 1);
    Put16(dimensions, 0);
    stream += Record(kDimensions, dimensions);
    std::string window;
    Put16(window, s == 0 ? 0x06B6 : 0x00B6);  // grid, headers, the first sheet selected
    for (const std::uint32_t value : {0u, 0u, 64u, 0u, 0u, 0u, 0u}) Put16(window, value);
    stream += Record(kWindow2, window);
    for (const Cell& cell : unique) {
      std::string body;
      Put16(body, cell.key / kMaxColumns);
      Put16(body, cell.key % kMaxColumns);
      Put16(body, kCellXf);
      Put32(body, cell.string);
      stream += Record(kLabelSst, body);
    }
    stream += Record(kEof, "");
    sheetStreams.push_back(std::move(stream));
  }

  std::string sst;
  const std::vector<std::string> bodies = SharedStringBodies(m_strings, cellCount);
  for (std::size_t i = 0; i < bodies.size(); ++i)
    sst += Record(i == 0 ? kSst : kContinue, bodies[i]);

  const std::string globals = Globals();
  std::vector<std::string> boundSheets;
  std::size_t globalsSize = globals.size() + sst.size() + 4;  // 4: the EOF
  for (const Sheet& sheet : m_sheets) globalsSize += 4 + 6 + ShortString(sheet.name).size();
  std::string out = globals;
  std::size_t offset = globalsSize;
  for (std::size_t s = 0; s < m_sheets.size(); ++s) {
    std::string body;
    Put32(body, static_cast<std::uint32_t>(offset));
    Put16(body, 0);  // a visible worksheet
    out += Record(kBoundSheet, body + ShortString(m_sheets[s].name));
    offset += sheetStreams[s].size();
  }
  out += sst + Record(kEof, "");
  for (const std::string& stream : sheetStreams) out += stream;
  return WriteCompoundFile(u"Workbook", out);
}

bool WorkbookWriter::SaveAs(const std::string& path) const {
  const std::string bytes = Bytes();
  std::FILE* file = std::fopen(path.c_str(), "wbe");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return false;
}

}  // namespace YExcel
