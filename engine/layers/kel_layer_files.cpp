// Creating and opening a vector layer's three files, and moving its
// metadata entry between the storage and the layer.

#include "core/engine_text.h"
#include "geo_path.h"
#include "index/geo_block_manager.h"
#include "index/geo_cache_rtree.h"
#include "index/geo_rtree_exception.h"
#include "index/geo_write_steps.h"
#include "layers/gis_kel_layer.h"
#include "layers/kel_default_symbol.h"
#include "layers/kel_open_files.h"

namespace korvath_map {

namespace {

constexpr uint32_t kPageSize = 4096;
constexpr double kFillFactor = 0.5;
constexpr uint32_t kNodeCapacity = 25;
constexpr uint32_t kDimension = 2;
// OpenIndex starts from this id before it asks the storage for the recorded one.
constexpr uint32_t kIndexIdWhenMissing = 1;
constexpr int32_t kMetreUnits = 1;

// The storage takes its path in the ANSI code page: a path that does not
// come back whole from it is refused.
bool AnsiPath(const std::wstring& path, std::string& out) {
  out = WideToAnsi(path);
  return !out.empty() && AnsiToWide(out) == path;
}

// Works on a clone, so the measure code that CreateFiles sets lands there and not on the caller's
// object. The query by name confirms the type before the static_cast; a null argument, a failed
// Clone or another type gives an empty pointer, which Create refuses.
Gis_ObjPtr<Gis_ColumnInfo> CopyColumnInfo(ITF_ColumnInfo* given) {
  Gis_ObjPtr<ITF_Obj> copy;
  ITF_Obj* raw = nullptr;
  if (given && given->Clone(&raw)) copy.Adopt(raw);
  Gis_ObjPtr<ITF_ColumnInfo> asked;
  if (!asked.QueryFrom(copy.get(), L"Gis_ColumnInfo")) return {};
  return static_cast<Gis_ColumnInfo*>(asked.get());
}

}  // namespace

// Sets m_basePath and the layer's name even when it answers false. For example, "maps\roads.gdt"
// gives the base "maps\roads" and the name "roads"; a path that cannot be split gives an empty
// name and is refused.
bool Gis_KelLayer::TakePath(const std::wstring& path) {
  m_basePath = Geo_RemoveExtension(path);
  Geo_string folder, name;
  if (!Geo_SplitPath(m_basePath, folder, name)) name.clear();
  SetName(name.c_str());
  return !name.empty();
}

void Gis_KelLayer::Create(const std::wstring& path, ITF_ColumnInfo* columnInfo, ITF_Fields* schema,
                          const std::wstring& infoText, const std::wstring& noteText,
                          int32_t kind) {
  std::string columns, defaults, ansiBase;
  SchemaToColumnTexts(schema, columns, defaults);
  Gis_ObjPtr<Gis_ColumnInfo> info = CopyColumnInfo(columnInfo);
  KelLayerRecord probe;
  // All refusals come before any file is touched. TakePath has to run first, because AnsiPath and
  // OpenFilesKey use the m_basePath it sets. The probe record tests whether the column texts fit
  // their fields, so CreateFiles does not find out halfway. Nothing is returned: the caller learns
  // the outcome from IsOpen.
  if (!TakePath(path) || !AnsiPath(m_basePath, ansiBase) || !schema ||
      schema->GetFieldCount() == 0 || !probe.SetColumnTexts(columns, defaults) ||
      !ColumnNamesDistinct(ParseColumnText(columns)) || !info || info->GetGeometryKind() == 0 ||
      info->GetScaleMode() < 0 || AreFilesOpen(OpenFilesKey(m_basePath)))
    return;
  try {
    CreateFiles(info, schema, infoText, noteText, kind);
  } catch (const Geo_Exception&) {
    CloseFiles(true);
  }
}

void Gis_KelLayer::CreateFiles(Gis_ObjPtr<Gis_ColumnInfo> columnInfo, ITF_Fields* schema,
                               const std::wstring& infoText, const std::wstring& noteText,
                               int32_t kind) {
  m_storage.reset(Geo_CreateBlockManager(WideToAnsi(m_basePath).c_str(), kPageSize));
  // Noted only once the storage exists, because CloseFiles takes the note back only when m_storage
  // is set. If the creation above throws, neither happens.
  NoteFilesOpen(OpenFilesKey(m_basePath));
  CreateIndex();
  const std::wstring dbPath = m_basePath + L".db";
  Geo_DeleteFile(dbPath);
  m_db = std::make_unique<SqliteDatabase>();
  m_db->Open(Geo_PathToNative(dbPath));

  m_meta.columnInfo = columnInfo;
  if (kind == kGoogleKind) columnInfo->SetMeasureCode(kMetreUnits);
  SetFields(schema);
  m_meta.record.SetKindText(kind == kGoogleKind ? "Google" : "Nomal");
  // Characters and ANSI bytes are both limited, since one character may take more than one byte. A
  // text over either limit is left out whole, not cut, and creation goes on.
  if (infoText.size() <= kMaxInfoChars && WideToAnsi(infoText).size() <= kMaxInfoBytes)
    m_meta.infoText = infoText;
  if (noteText.size() <= kMaxNoteChars && WideToAnsi(noteText).size() <= kMaxNoteBytes)
    m_meta.noteText = noteText;
  // The symbols block is appended after the fixed part, so the metadata is written first.
  // StoreMetadata comes last because it ends in CommitFiles, by which time the index, the table
  // and the stream's content are in place.
  WriteMetadata();
  WriteSymbols();
  m_meta.Read(m_metadataStream.get());
  CreateTable();
  StoreMetadata();
}

void Gis_KelLayer::CreateIndex() {
  m_index.reset(Geo_CreateRTree(m_storage.get(), kFillFactor, kNodeCapacity, kNodeCapacity,
                                kDimension, RSTAR, m_indexId));
}

// m_indexId changes only after the tree has opened, so a throw leaves the earlier id.
void Gis_KelLayer::OpenIndex() {
  uint32_t indexId = kIndexIdWhenMissing;
  m_storage->getExtra(indexId, kIndexIdKey);
  m_index.reset(Geo_OpenRTree(m_storage.get(), indexId));
  m_indexId = indexId;
}

void Gis_KelLayer::CreateTable() {
  if (m_db->TableExists("prop")) m_db->Execute("drop table prop");
  m_db->Execute("create table prop(MBR blob, F_Geo blob, F_id int, " + ColumnList(Columns(), true) +
                " );");
  EnsureIdIndex();
}

// Every read, update and deletion finds its row by F_id.
void Gis_KelLayer::EnsureIdIndex() {
  m_db->Execute("create index if not exists prop_F_id on prop(F_id)");
}

void Gis_KelLayer::Open(const std::wstring& path, bool editsRefused) {
  m_editsRefused = editsRefused;
  // Any of the three file names leads to the same base. The files are looked for before TakePath,
  // so a missing one leaves the layer's path and name unchanged.
  const std::wstring base = Geo_RemoveExtension(path);
  for (const wchar_t* extension : {L".gdt", L".gdx", L".db"})
    if (!Geo_FileExists(base + extension)) return;
  std::string ansiBase;
  if (!TakePath(path) || !AnsiPath(m_basePath, ansiBase)) return;
  try {
    OpenFiles(editsRefused);
  } catch (const Geo_Exception&) {
    // A refused opening writes nothing: files and journal stay as they
    // were found, so every later opening finds them so too.
    CloseFiles(false);
  }
}

void Gis_KelLayer::OpenFiles(bool editsRefused) {
  m_storage.reset(Geo_OpenBlockManager(WideToAnsi(m_basePath).c_str()));
  NoteFilesOpen(OpenFilesKey(m_basePath));
  m_db = std::make_unique<SqliteDatabase>();
  m_db->Open(Geo_PathToNative(m_basePath + L".db"));
  FetchMetadata();
  m_meta.Read(m_metadataStream.get());
  // Checked before the steps below that may write. The throw reaches Open, which abandons the
  // storage.
  if (!IsValidRecord())
    throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, "Gis_KelLayer: not a vector layer's record");
  LoadSymbols();
  if (BringIndexInStep()) StoreMetadata();
  // Creating the index writes to the database, so it is skipped when edits are refused.
  if (!editsRefused) EnsureIdIndex();
}

// The tree goes first, its cached nodes written to the storage, which
// goes without a commit: what it writes on its way is journaled, so the
// opening puts the files back as their last commit left them.
void Gis_KelLayer::OpenIndexFilesAgain() {
  m_index.reset();
  m_storage.reset();
  try {
    m_storage.reset(Geo_OpenBlockManager(WideToAnsi(m_basePath).c_str()));
    BringIndexInStep();
  } catch (const Geo_Exception&) {
    m_index.reset();
    m_storage.reset();
    // With m_storage now empty, IsOpen answers 0 and a later CloseFiles skips its storage branch,
    // so the note is taken back just once.
    NoteFilesClosed(OpenFilesKey(m_basePath));
    return;
  }
  try {
    StoreMetadata();
  } catch (const Geo_Exception&) {
    // Committed with the next change, or by the journal at the next opening.
  }
}

// The storage is flushed before the tree goes, as the tree's last writes
// need no flush of their own (geo_cache_rtree.h).
void Gis_KelLayer::CloseFiles(bool commit) {
  if (m_storage) {
    try {
      if (commit)
        CommitFiles();
      else
        m_storage->abandon();
    } catch (const Geo_Exception&) {
    }
    m_index.reset();
    m_storage.reset();
    NoteFilesClosed(OpenFilesKey(m_basePath));
  }
  m_index.reset();
  // The read-ahead takes its rows from m_db, so it is emptied before the database goes.
  m_readAhead.Forget();
  m_db.reset();
  m_metadataStream = new Gis_MemoryStream(kMetadataSize);
  // A blank record has an empty type text, so IsValidRecord fails until the next creation or
  // opening.
  m_meta = KelMetadata{};
}

bool Gis_KelLayer::IsValidRecord() const {
  return m_meta.record.TypeText() == "KelLayer" &&
         m_meta.record.Format() == KelLayerRecord::kFormat &&
         m_meta.record.Letter() == KelLayerRecord::kLetter;
}

// Repeats Create's limits on the column info: a nonzero geometry kind and a scale mode of at least
// 0.
int Gis_KelLayer::IsOpen() {
  return m_storage && m_index && m_db && IsValidRecord() && m_meta.columnInfo &&
         m_meta.columnInfo->GetGeometryKind() != 0 && m_meta.columnInfo->GetScaleMode() >= 0;
}

void Gis_KelLayer::FetchMetadata() {
  uint32_t entry = 0;
  if (!m_storage->getExtra(entry, kMetadataKey))
    throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, "Gis_KelLayer: no metadata entry");
  uint32_t length = 0;
  uint8_t* data = nullptr;
  m_storage->loadByteArray(entry, length, data);
  m_metadataStream->Seek(0, kSeekBegin);
  m_metadataStream->WriteRaw(data, length);
  // Only an entry longer than LoadBufferSize comes in an array that must be freed here; a shorter
  // one must not be deleted.
  if (length > ITC_StorageManager::LoadBufferSize) delete[] data;
}

void Gis_KelLayer::WriteMetadata() {
  if (!m_editsRefused) m_meta.Write(m_metadataStream.get());
}

void Gis_KelLayer::StoreMetadata() {
  // NewEntry asks the storage for a fresh entry on the first store, and its id comes back in
  // entry. Later stores find the id under kMetadataKey and overwrite that same entry. The id is
  // recorded after storing, as it is not known sooner.
  uint32_t entry = ITC_StorageManager::NewEntry;
  m_storage->getExtra(entry, kMetadataKey);
  m_storage->storeByteArray(entry, m_metadataStream->GetSize(),
                            static_cast<const uint8_t*>(m_metadataStream->GetBuffer()));
  m_storage->setExtra(entry, kMetadataKey);
  Geo_WriteStep("metadata stored");
  CommitFiles();
}

void Gis_KelLayer::CommitFiles() {
  // While a database transaction is open the storage is only flushed, so it is not committed ahead
  // of the rows that belong with it.
  if (m_db && m_db->InTransaction())
    m_storage->flush();
  else
    m_storage->commit();
}

void Gis_KelLayer::WriteSymbols() {
  if (!m_layerSymbol) m_layerSymbol = MakeDefaultSymbol(m_meta.columnInfo.get());
  WriteSymbolsBlock(m_metadataStream.get(), m_layerSymbol.get(), m_valueSymbols);
}

void Gis_KelLayer::LoadSymbols() {
  // The fallback symbol is made from the column info, so m_meta.Read must have run before this.
  if (!ReadSymbolsBlock(m_metadataStream.get(), m_layerSymbol, m_valueSymbols))
    m_layerSymbol = MakeDefaultSymbol(m_meta.columnInfo.get());
}

}  // namespace korvath_map
