// The BIFF8 records the kit reads. Each record is a type (2 bytes), a body
// length (2 bytes) and the body; a record too long for one body goes on in
// CONTINUE records (003C). The stream holds the workbook globals, then one
// substream per sheet, each from a BOF record to an EOF record.
//
//   BOF        0809  version 0600 (BIFF8) at 0, substream type at 2
//   EOF        000A
//   FILEPASS   002F  the workbook is encrypted
//   BOUNDSHEET 0085  offset of the sheet's BOF in the stream at 0 (4 bytes)
//   SST        00FC  total (4), unique count (4), then that many strings,
//                    going on in CONTINUE records
//   DIMENSIONS 0200  first row (4), last row + 1 (4), first column (2),
//                    last column + 1 (2)
// Cell records begin with row (2), column (2) and format index (2):
//   LABELSST   00FD  index into the SST (4)
//   LABEL      0204  a string
//   NUMBER     0203  a double
//   RK         027E  an RK number (4)
//   MULRK      00BD  first column, then (format, RK) pairs, last column (2)
//   BLANK      0201
//   MULBLANK   00BE  first column, then formats, last column (2)
//   BOOLERR    0205  a boolean or an error code
//   FORMULA    0006  the cached result (8): a double, or, when its last two
//                    bytes are FFFF, a kind in byte 0: 0 text (in the
//                    STRING record that follows), 1 boolean, 2 error,
//                    3 empty text
//   STRING     0207  a formula's text result
//
// An RK number is 30 bits with two flags: bit 1 says the bits are a
// signed integer (else the high 30 bits of a double), bit 0 that the value
// is to be divided by 100.

#include "workbook_reader.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "biff_records.h"

namespace YExcel {

namespace {

enum Record : std::uint16_t {
  kFormula = 0x0006,
  kEof = 0x000A,
  kFilePass = 0x002F,
  kBoundSheet = 0x0085,
  kMulRk = 0x00BD,
  kMulBlank = 0x00BE,
  kSst = 0x00FC,
  kArray = 0x0221,
  kTable = 0x0236,
  kSharedFormula = 0x04BC,
  kLabelSst = 0x00FD,
  kDimensions = 0x0200,
  kBlank = 0x0201,
  kNumber = 0x0203,
  kLabel = 0x0204,
  kBoolErr = 0x0205,
  kString = 0x0207,
  kRk = 0x027E,
  kBof = 0x0809,
};

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kGlobalsSubstream = 0x0005;
// The most rows and columns a BIFF8 sheet has.
constexpr std::size_t kMaxRows = 65536, kMaxColumns = 256;
// A BLANK record: header, row, column, format.
constexpr std::size_t kShortestCellRecord = 10;

void ExpectBof(RecordCursor& records) {
  if (!records.next() || records.type() != kBof || records.body().u16(0) != kBiff8)
    throw XlsFormatError("no BIFF8 BOF record");
}

BasicExcelCell RkCell(std::uint32_t rk) {
  const bool hundredths = rk & 1;
  if (rk & 2) {
    const std::int32_t whole = static_cast<std::int32_t>(rk) >> 2;
    if (!hundredths) return BasicExcelCell(static_cast<int>(whole));
    return BasicExcelCell(whole / 100.0);
  }
  const std::uint64_t bits = std::uint64_t{rk & 0xFFFFFFFC} << 32;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return BasicExcelCell(hundredths ? value / 100 : value);
}

// The SST: its strings one after another in one text, and where each
// ends there (the next begins there).
struct SharedStrings {
  std::wstring_view at(std::uint32_t index) const {
    if (index >= ends.size()) throw XlsFormatError("no such shared string");
    const std::size_t begin = index == 0 ? 0 : ends[index - 1];
    return std::wstring_view(text).substr(begin, ends[index] - begin);
  }

  std::wstring& text;
  std::vector<std::size_t> ends;
};

// The cells of one sheet substream, read into its worksheet.
class SheetReader {
 public:
  SheetReader(std::string_view stream, std::size_t offset, const SharedStrings& sharedStrings)
      : m_records(stream, offset), m_streamSize(stream.size()), m_sharedStrings(sharedStrings) {}

  std::unique_ptr<BasicExcelWorksheet> read() {
    ExpectBof(m_records);
    // BOF and EOF pairs of embedded substreams (a chart on the sheet) are
    // passed over.
    for (int depth = 0;;) {
      if (!m_records.next()) throw XlsFormatError("sheet without EOF");
      const std::uint16_t type = m_records.type();
      if (type == kBof) ++depth;
      if (type == kEof && depth-- == 0) break;
      if (depth == 0) cellRecord(type, m_records.body());
    }
    if (!m_sheet) m_sheet = std::make_unique<BasicExcelWorksheet>(0, 0);
    m_sheet->FinishReading();
    return std::move(m_sheet);
  }

 private:
  void cellRecord(std::uint16_t type, const ByteView& body) {
    // A formula's text result follows the formula, behind nothing but the
    // records that share its formula.
    if (type != kString && type != kSharedFormula && type != kArray && type != kTable)
      m_pendingText.reset();
    if (type == kDimensions) {
      if (m_sheet) throw XlsFormatError("second DIMENSIONS record");
      // No cell record is shorter than a BLANK; reserving for as many as
      // the stream could hold touches no memory beyond the cells read.
      m_sheet = std::make_unique<BasicExcelWorksheet>(
          std::min<std::size_t>(body.u32(4), kMaxRows),
          std::min<std::size_t>(body.u16(10), kMaxColumns), m_streamSize / kShortestCellRecord);
      return;
    }
    switch (type) {
      case kLabelSst:
        return set(body, BasicExcelCell(m_sharedStrings.at(body.u32(6))));
      case kLabel:
        return set(body, BasicExcelCell(keep(ContinuedReader(m_records.bodyWithContinues(), 6))));
      case kNumber:
        return set(body, BasicExcelCell(body.f64(6)));
      case kRk:
        return set(body, RkCell(body.u32(6)));
      case kBlank:
        return set(body, BasicExcelCell());
      case kBoolErr:
        return set(body, BasicExcelCell::Other());
      case kMulRk:
        return multiple(body, 6, [&](std::size_t at) { return RkCell(body.u32(at + 2)); });
      case kMulBlank:
        return multiple(body, 2, [](std::size_t) { return BasicExcelCell(); });
      case kFormula:
        return formula(body);
      case kString:
        if (m_pendingText) {
          const std::wstring_view text = keep(ContinuedReader(m_records.bodyWithContinues(), 0));
          setAt(m_pendingText->first, m_pendingText->second, BasicExcelCell(text));
          m_pendingText.reset();
        }
        return;
      default:
        return;
    }
  }

  void formula(const ByteView& body) {
    if (body.u16(12) != 0xFFFF) return set(body, BasicExcelCell(body.f64(6)));
    switch (body.u8(6)) {
      case 0:
        m_pendingText.emplace(body.u16(0), body.u16(2));
        return;
      case 3:
        return set(body, BasicExcelCell(std::wstring_view()));
      default:
        return set(body, BasicExcelCell::Other());
    }
  }

  // MULRK and MULBLANK: one cell per column from the first to the last,
  // each taking `width` bytes from offset 4 on.
  template <typename CellAt>
  void multiple(const ByteView& body, std::size_t width, CellAt cellAt) {
    const std::size_t row = body.u16(0), first = body.u16(2);
    if (body.size() < 6 || (body.size() - 6) % width != 0)
      throw XlsFormatError("bad cell list length");
    const std::size_t count = (body.size() - 6) / width;
    if (body.u16(body.size() - 2) + std::size_t{1} != first + count)
      throw XlsFormatError("cell list does not match its columns");
    for (std::size_t i = 0; i < count; ++i) setAt(row, first + i, cellAt(4 + width * i));
  }

  std::wstring_view keep(ContinuedReader reader) {
    std::wstring text;
    reader.appendUnicodeString(text);
    return m_sheet ? m_sheet->KeepText(std::move(text)) : std::wstring_view();
  }

  void set(const ByteView& body, const BasicExcelCell& cell) {
    setAt(body.u16(0), body.u16(2), cell);
  }
  void setAt(std::size_t row, std::size_t column, const BasicExcelCell& cell) {
    if (m_sheet) m_sheet->SetCell(row, column, cell);
  }

  RecordCursor m_records;
  std::size_t m_streamSize;
  const SharedStrings& m_sharedStrings;
  std::unique_ptr<BasicExcelWorksheet> m_sheet;  // made by DIMENSIONS
  // The formula cell whose text the next STRING record holds.
  std::optional<std::pair<std::size_t, std::size_t>> m_pendingText;
};

void ReadSharedStrings(RecordCursor& records, SharedStrings& strings) {
  std::vector<std::string_view> bodies = records.bodyWithContinues();
  // Room for the text once: no string has more characters than bytes.
  // The count in the record is not trusted for a reservation: each string
  // takes at least three bytes, and running out of them is caught as it
  // happens.
  std::size_t bytes = 0;
  for (const std::string_view body : bodies) bytes += body.size();
  strings.text.reserve(bytes);
  strings.ends.reserve(bytes / 3);
  ContinuedReader reader(std::move(bodies), 0);
  reader.u32();
  const std::uint32_t count = reader.u32();
  for (std::uint32_t i = 0; i < count; ++i) {
    reader.appendUnicodeString(strings.text);
    strings.ends.push_back(strings.text.size());
  }
}

}  // namespace

void ReadWorkbook(std::string_view stream, std::wstring& sharedText,
                  std::vector<std::unique_ptr<BasicExcelWorksheet>>& sheets) {
  RecordCursor records(stream, 0);
  ExpectBof(records);
  if (records.body().u16(2) != kGlobalsSubstream) throw XlsFormatError("no workbook globals");
  SharedStrings sharedStrings{sharedText, {}};
  std::vector<std::size_t> sheetOffsets;
  for (;;) {
    if (!records.next()) throw XlsFormatError("globals without EOF");
    const std::uint16_t type = records.type();
    if (type == kEof) break;
    if (type == kFilePass) throw XlsFormatError("encrypted workbook");
    if (type == kBoundSheet) sheetOffsets.push_back(records.body().u32(0));
    if (type == kSst) {
      if (!sharedStrings.ends.empty()) throw XlsFormatError("second SST record");
      ReadSharedStrings(records, sharedStrings);
    }
  }
  for (const std::size_t offset : sheetOffsets)
    sheets.push_back(SheetReader(stream, offset, sharedStrings).read());
}

}  // namespace YExcel
