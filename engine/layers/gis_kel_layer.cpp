/*
 * Serves the layer's settings, schema and symbols from memory and writes their changes into the
 * metadata stream, which is then stored. The note, tag, scale range and symbol setters change the
 * value in memory first, then go through MetadataChanged or SymbolsChanged, which turn a
 * Geo_Exception into 0. Symbols are cloned on the way in and out, so a caller's later change to
 * its own symbol does not reach the layer. Parsed forms of the column texts are cached and renewed
 * when the texts differ.
 */
#include "layers/gis_kel_layer.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/engine_text.h"
#include "core/gis_class_registry.h"
#include "geo_path.h"
#include "layers/kel_default_symbol.h"
#include "layers/kel_open_files.h"

namespace korvath_map {

namespace {

template <class T>
Gis_ObjPtr<T> CopyOf(T* object, const wchar_t* name) {
  ITF_Obj* raw = nullptr;
  Gis_ObjPtr<ITF_Obj> copy;
  // Clone hands over a reference in raw, so it is adopted rather than assigned, which would count
  // it twice and leak the copy.
  if (object && object->Clone(&raw)) copy.Adopt(raw);
  Gis_ObjPtr<T> typed;
  typed.QueryFrom(copy.get(), name);
  return typed;
}

}  // namespace

Gis_KelLayer::Gis_KelLayer() : m_metadataStream(new Gis_MemoryStream(kMetadataSize)) {
  m_meta.record.SetTypeText("KelLayer");
  m_meta.record.SetKindText("__pending");
  m_meta.record.SetFormat(KelLayerRecord::kFormat, KelLayerRecord::kLetter);
  m_meta.record.SetLayerTag(-1);
  m_meta.columnInfo = new Gis_ColumnInfo();
}

Gis_KelLayer::~Gis_KelLayer() {
  // With auto-store off, metadata changes may not be stored yet, so they are stored here while the
  // files are still open. An exception must not leave a destructor, hence the empty catch.
  if (!m_autoStore && IsOpen()) {
    try {
      StoreMetadata();
    } catch (const Geo_Exception&) {
    }
  }
  CloseFiles(true);
}

int Gis_KelLayer::SetLayerNoteText(const std::wstring& text) {
  // Both limits count: characters that take several bytes in the ANSI code page can pass the first
  // and fail the second. Testing the character count first spares converting an overlong text.
  if (!Editable() || text.size() > kMaxNoteChars || WideToAnsi(text).size() > kMaxNoteBytes)
    return 0;
  m_meta.noteText = text;
  return MetadataChanged();
}

int Gis_KelLayer::SetLayerTag(int32_t tag) {
  if (!Editable()) return 0;
  m_meta.record.SetLayerTag(tag);
  return MetadataChanged();
}

// A result of 0 means the change was not stored; the caller's new value stays in memory and goes
// out with the next successful write.
int Gis_KelLayer::MetadataChanged() {
  try {
    WriteMetadata();
    StoreMetadata();
    return 1;
  } catch (const Geo_Exception&) {
    return 0;
  }
}

int Gis_KelLayer::GetColumnInfo(Gis_ObjPtr<ITF_ColumnInfo>* out) {
  if (!out) return 0;
  *out = CopyOf<ITF_ColumnInfo>(m_meta.columnInfo.get(), L"ITF_ColumnInfo");
  return *out ? 1 : 0;
}

int Gis_KelLayer::GetColumnInfoStep(double* out) {
  if (!out || !m_meta.columnInfo) return 0;
  m_meta.columnInfo->GetExtraValue(out);
  return 1;
}

int32_t Gis_KelLayer::GetMapUnits() {
  return m_meta.columnInfo ? m_meta.columnInfo->GetMeasureCode() : 0;
}

int Gis_KelLayer::GetScaleFactor(double* out) {
  if (!out || !m_meta.columnInfo) return 0;
  m_meta.columnInfo->GetReferenceScale(out);
  return 1;
}

void Gis_KelLayer::SetScaleRangeImpl(double minScale, double maxScale) {
  if (!m_meta.columnInfo) return;
  m_meta.columnInfo->SetExtraPair(minScale, maxScale);
  // Before the layer is open there is nothing to write to, so the range stays in the column info
  // only.
  if (IsOpen()) MetadataChanged();
}

void Gis_KelLayer::GetScaleRangeImpl(double* minScale, double* maxScale) {
  if (m_meta.columnInfo) m_meta.columnInfo->GetExtraPair(minScale, maxScale);
}

int Gis_KelLayer::GetExtent(Gis_EnvelopeRect* out) {
  if (!out) return 0;
  *out = m_meta.extent;
  constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
  // The extent is copied out even when the answer is 0. Both sides must differ: a single point at
  // (5, 7) has width and height 0 and gives 0, and so does a purely horizontal line.
  return std::fabs(out->right - out->left) > kEpsilon &&
         std::fabs(out->top - out->bottom) > kEpsilon;
}

int Gis_KelLayer::SetFields(Gis_ObjPtr<ITF_Fields> schema) {
  if (!Editable() || !schema) return 0;
  std::string columns, defaults;
  SchemaToColumnTexts(schema.get(), columns, defaults);
  return m_meta.record.SetColumnTexts(columns, defaults);
}

int Gis_KelLayer::GetFields(Gis_ObjPtr<ITF_Fields>* out) {
  if (!out) return 0;
  *out = FieldsFromColumnTexts(m_meta.record.ColumnText(), m_meta.record.DefaultText());
  return 1;
}

const std::vector<KelColumn>& Gis_KelLayer::Columns() {
  std::string text = m_meta.record.ColumnText();
  // The returned reference is to the cached vector, so a later call after a change of the column
  // text replaces its contents. Do not keep it across SetFields.
  if (text != m_columnText) {
    m_columns = ParseColumnText(text);
    m_columnText = std::move(text);
  }
  return m_columns;
}

ITF_Fields* Gis_KelLayer::ReadSchema() {
  // The zero byte keeps the two texts apart in the key: without it, "ab" with "c" and "a" with
  // "bc" would look the same and an outdated schema would be reused.
  std::string texts = m_meta.record.ColumnText() + '\0' + m_meta.record.DefaultText();
  if (!m_readSchema || texts != m_readSchemaTexts) {
    m_readSchema = FieldsFromColumnTexts(m_meta.record.ColumnText(), m_meta.record.DefaultText());
    m_readSchemaTexts = std::move(texts);
  }
  return m_readSchema.get();
}

int Gis_KelLayer::SetDisplayFieldIndex(int32_t index) {
  // The cast keeps the comparison signed, so negative values such as the initial -1 are accepted.
  // With 3 columns, 2 passes and 3 is refused.
  if (index >= int32_t(Columns().size())) return 0;
  m_displayFieldIndex = index;
  return 1;
}

int32_t Gis_KelLayer::Flush() {
  if (!m_storage) return 0;
  try {
    CommitFiles();
    return 1;
  } catch (const Geo_Exception&) {
    return 0;
  }
}

bool Gis_KelLayer::UsesFilesOf(const std::wstring& path) {
  return IsOpen() && ShareFiles(m_basePath, Geo_RemoveExtension(path));
}

int Gis_KelLayer::SetLayerSymbol(Gis_ObjPtr<ITF_Symbol> symbol) {
  if (!IsOpen() || !symbol || !SymbolFitsLayer(symbol->GetKind(), m_meta.columnInfo.get()))
    return 0;
  Gis_ObjPtr<ITF_Symbol> copy = CopyOf<ITF_Symbol>(symbol.get(), L"ITF_Symbol");
  if (!copy) return 0;
  m_layerSymbol = copy;
  return SymbolsChanged();
}

int Gis_KelLayer::GetLayerSymbol(Gis_ObjPtr<ITF_Symbol>* out) {
  if (!out || !m_layerSymbol) return 0;
  *out = CopyOf<ITF_Symbol>(m_layerSymbol.get(), L"ITF_Symbol");
  return *out ? 1 : 0;
}

int Gis_KelLayer::SetValueSymbol(const std::string& key, Gis_ObjPtr<ITF_Symbol> symbol) {
  if (!IsOpen() || !symbol) return 0;
  Gis_ObjPtr<ITF_Symbol> copy = CopyOf<ITF_Symbol>(symbol.get(), L"ITF_Symbol");
  if (!copy) return 0;
  m_valueSymbols[key] = copy;
  return SymbolsChanged();
}

int Gis_KelLayer::GetValueSymbol(const std::string& key, Gis_ObjPtr<ITF_Symbol>* out) {
  const auto found = m_valueSymbols.find(key);
  if (!out || found == m_valueSymbols.end()) return 0;
  *out = CopyOf<ITF_Symbol>(found->second.get(), L"ITF_Symbol");
  return *out ? 1 : 0;
}

int Gis_KelLayer::GetValueSymbolAt(uint32_t index, std::string* key, Gis_ObjPtr<ITF_Symbol>* out) {
  if (index >= m_valueSymbols.size()) return 0;
  // The index follows the container's own order, so adding or clearing symbols between calls can
  // shift what an index refers to.
  auto at = std::next(m_valueSymbols.begin(), index);
  if (key) *key = at->first;
  if (out) *out = CopyOf<ITF_Symbol>(at->second.get(), L"ITF_Symbol");
  return 1;
}

int Gis_KelLayer::SymbolsChanged() {
  try {
    WriteSymbols();
    StoreMetadata();
    return 1;
  } catch (const Geo_Exception&) {
    return 0;
  }
}

int Gis_KelLayer::SaveMetadataBytes(uint8_t* buffer, uint32_t* length) {
  if (!IsOpen() || !buffer || !length) return 0;
  // The symbols are written into the stream first, so its size and bytes include the current ones.
  // On entry *length is the buffer's capacity, on success the bytes written; when the buffer is
  // too small it keeps its value and nothing is copied.
  WriteSymbols();
  const uint32_t size = m_metadataStream->GetSize();
  if (size > *length) return 0;
  std::memcpy(buffer, m_metadataStream->GetBuffer(), size);
  *length = size;
  return 1;
}

// The record, extent, counters and texts in memory stay: the next write
// of the metadata puts them back over the fixed part.
int Gis_KelLayer::LoadMetadataBytes(const uint8_t* bytes, uint32_t length) {
  if (!IsOpen() || !bytes) return 0;
  m_metadataStream->Seek(0, kSeekBegin);
  m_metadataStream->WriteRaw(bytes, length);
  try {
    // Symbols are read back from the bytes just placed in the stream, then the stream is stored,
    // so memory and files take the same symbols.
    LoadSymbols();
    StoreMetadata();
    return 1;
  } catch (const Geo_Exception&) {
    return 0;
  }
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_KelLayer)
