#pragma once
// The description a vector layer keeps of itself in one entry of its
// R-tree storage (layout in kel_metadata.cpp): the layer record, the
// column info, the extent, the counters, two texts and a block of symbols.

#include <map>
#include <string>

#include "data/gis_column_info.h"
#include "itf_geometry.h"
#include "itf_streamx.h"
#include "itf_symbol.h"
#include "layers/kel_layer_record.h"

namespace korvath_map {

// The storage keys under which the layer finds its entries.
constexpr uint32_t kIndexIdKey = 0;
constexpr uint32_t kMetadataKey = 1;

// The size of a new metadata stream: the fixed part and one byte more.
constexpr uint32_t kMetadataSize = 7541;

// The texts' string records must stay inside their slots.
constexpr size_t kMaxInfoBytes = 2488;
constexpr size_t kMaxNoteBytes = 508;
constexpr size_t kMaxInfoChars = 2990;
constexpr size_t kMaxNoteChars = 512;

using ValueSymbols = std::map<std::string, Gis_ObjPtr<ITF_Symbol>>;

struct KelMetadata {
  KelLayerRecord record;
  Gis_ObjPtr<Gis_ColumnInfo> columnInfo;
  Gis_EnvelopeRect extent{};
  uint32_t maxId = 0;         // the last id given out
  uint32_t featureCount = 0;  // rows of prop
  uint64_t writeTime = 0;     // FILETIME (UTC) of the last write
  std::wstring infoText;
  std::wstring noteText;

  // The fixed part at the start of the stream, stamped with the current
  // time; the stream keeps its length.
  void Write(ITF_StreamX* stream);
  // The fixed part of the stream as far as the stream holds it; a text
  // is never read past its slot.
  void Read(ITF_StreamX* stream);
};

// Appends the symbols block at the stream's end and points the fixed
// part's offset at it.
void WriteSymbolsBlock(ITF_StreamX* stream, ITF_Symbol* layerSymbol, const ValueSymbols& values);
// The block the fixed part points at: false when it points at none (or
// outside the stream), true with what it holds otherwise.
bool ReadSymbolsBlock(ITF_StreamX* stream, Gis_ObjPtr<ITF_Symbol>& layerSymbol,
                      ValueSymbols& values);

}  // namespace korvath_map
