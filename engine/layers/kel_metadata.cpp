// The metadata entry of a vector layer, offsets from its start (integers
// little-endian):
//
//   offset  size  content
//   0       4380  layer record (kel_layer_record.h)
//   4380    100   column info record (Gis_ColumnInfo)
//   4480    32    extent: f64 left, top, right, bottom
//   4512    4     u32 max id
//   4516    4     u32 feature count
//   4520    8     FILETIME of the last metadata write (UTC)
//   4528    4     reserved (0)
//   4532    4     u32 offset of the symbols block (0: none)
//   4536    2492  slot of the info text, a string record ([i32 length][ANSI])
//   7028    512   slot of the note text, a string record
//   7540          end of the fixed part
//
// A new entry is 7541 zero bytes. The symbols block is appended at the
// end of the entry as it stands whenever it is written, and the offset at
// 4532 is pointed at the newest; older blocks stay, unreferenced. A block
// is the string record "Symbols", the layer symbol's object record, a u32
// count and per value symbol (keys in byte order) the key as a string
// record and the symbol's object record.

#include "layers/kel_metadata.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "core/engine_text.h"
#include "core/object_record.h"
#include "core/stream_io.h"
#include "core/string_record.h"

namespace korvath_map {

namespace {

constexpr uint32_t kColumnInfoAt = 4380;
constexpr uint32_t kExtentAt = 4480;
constexpr uint32_t kTimeAt = 4520;
constexpr uint32_t kSymbolsOffsetAt = 4532;
constexpr uint32_t kInfoAt = 4536;
constexpr uint32_t kNoteAt = 7028;
constexpr uint32_t kFixedEnd = 7540;
constexpr const char* kSymbolsTag = "Symbols";

// 100-nanosecond steps between 1601-01-01 and 1970-01-01.
constexpr uint64_t kFileTimeAtUnixEpoch = 116444736000000000ull;

uint64_t NowAsFileTime() {
  using namespace std::chrono;
  const auto steps = duration_cast<duration<int64_t, std::ratio<1, 10000000>>>(
      system_clock::now().time_since_epoch());
  return kFileTimeAtUnixEpoch + uint64_t(steps.count());
}

void WriteSlotText(ITF_StreamX* stream, uint32_t at, const std::wstring& text) {
  stream->Seek(at, kSeekBegin);
  WriteString(stream, WideToAnsi(text));
}

// The text of the string record at `at`, cut at the end of its slot.
std::wstring ReadSlotText(ITF_StreamX* stream, uint32_t at, size_t slotBytes) {
  if (stream->Seek(at, kSeekBegin) != at) return {};
  int32_t length = 0;
  if (!ReadI32(stream, length) || length <= 0) return {};
  const uint32_t count =
      uint32_t(std::min<size_t>({size_t(length), slotBytes, size_t(Remaining(stream))}));
  std::string text(count, '\0');
  ReadBytes(stream, text.data(), count);
  text.resize(strnlen(text.c_str(), count));
  return AnsiToWide(text);
}

Gis_ObjPtr<ITF_Symbol> ReadSymbolRecord(ITF_StreamX* stream) {
  Gis_ObjPtr<ITF_Obj> object;
  LoadObjectWithFreshContext(stream, &object);
  Gis_ObjPtr<ITF_Symbol> symbol;
  symbol.QueryFrom(object.get(), L"ITF_Symbol");
  return symbol;
}

}  // namespace

void KelMetadata::Write(ITF_StreamX* stream) {
  stream->Seek(0, kSeekBegin);
  record.Write(stream);
  stream->Seek(kColumnInfoAt, kSeekBegin);
  if (columnInfo) columnInfo->WriteBody(stream);
  stream->Seek(kExtentAt, kSeekBegin);
  for (double side : {extent.left, extent.top, extent.right, extent.bottom}) WriteF64(stream, side);
  WriteU32(stream, maxId);
  WriteU32(stream, featureCount);
  writeTime = NowAsFileTime();
  stream->Seek(kTimeAt, kSeekBegin);
  WriteU32(stream, uint32_t(writeTime));
  WriteU32(stream, uint32_t(writeTime >> 32));
  WriteSlotText(stream, kInfoAt, infoText);
  WriteSlotText(stream, kNoteAt, noteText);
}

void KelMetadata::Read(ITF_StreamX* stream) {
  stream->Seek(0, kSeekBegin);
  record.Read(stream);
  if (stream->Seek(kColumnInfoAt, kSeekBegin) == kColumnInfoAt) {
    if (!columnInfo) columnInfo = new Gis_ColumnInfo();
    columnInfo->ReadBody(stream);
  }
  stream->Seek(kExtentAt, kSeekBegin);
  for (double* side : {&extent.left, &extent.top, &extent.right, &extent.bottom})
    ReadF64(stream, *side);
  ReadU32(stream, maxId);
  ReadU32(stream, featureCount);
  uint32_t low = 0, high = 0;
  if (ReadU32(stream, low) && ReadU32(stream, high)) writeTime = uint64_t(high) << 32 | low;
  infoText = ReadSlotText(stream, kInfoAt, kMaxInfoBytes);
  noteText = ReadSlotText(stream, kNoteAt, kMaxNoteBytes);
}

void WriteSymbolsBlock(ITF_StreamX* stream, ITF_Symbol* layerSymbol, const ValueSymbols& values) {
  const uint32_t end = stream->GetSize();
  stream->Seek(kSymbolsOffsetAt, kSeekBegin);
  WriteU32(stream, end);
  stream->Seek(end, kSeekBegin);
  WriteString(stream, kSymbolsTag);
  if (layerSymbol) layerSymbol->SaveObject(stream);
  WriteU32(stream, uint32_t(values.size()));
  for (const auto& [key, symbol] : values) {
    WriteString(stream, key);
    symbol->SaveObject(stream);
  }
}

bool ReadSymbolsBlock(ITF_StreamX* stream, Gis_ObjPtr<ITF_Symbol>& layerSymbol,
                      ValueSymbols& values) {
  uint32_t at = 0;
  if (stream->Seek(kSymbolsOffsetAt, kSeekBegin) != kSymbolsOffsetAt || !ReadU32(stream, at) ||
      at < kFixedEnd || at >= stream->GetSize() || stream->Seek(at, kSeekBegin) != at)
    return false;
  std::string tag;
  ReadString(stream, tag);
  layerSymbol = ReadSymbolRecord(stream);
  values.clear();
  uint32_t count = 0;
  ReadU32(stream, count);
  for (uint32_t i = 0; i < count && Remaining(stream) > 0; ++i) {
    std::string key;
    ReadString(stream, key);
    if (Gis_ObjPtr<ITF_Symbol> symbol = ReadSymbolRecord(stream)) values[key] = symbol;
  }
  return true;
}

}  // namespace korvath_map
