#pragma once
// The editable vector layer. One layer is three files on one base path:
// base.db, an SQLite database whose table `prop` holds a row per feature
// (box, geometry, id, attribute columns; rows in kel_feature_rows.cpp),
// and base.gdx with base.gdt, the paged storage of the layer's R-tree,
// whose leaf entries carry each feature's box, id and geometry and which
// also keeps the layer's metadata entry (kel_metadata.cpp).
//
// Every edit is written to the files when it is made. The row statement
// of an edit runs inside a savepoint, so a caller's transaction survives
// an edit that fails; a failed edit also takes back its R-tree change.
//
// The database is where an edit commits. The storage files hold their
// journal from the first edit until they are committed with the rows in
// step (no transaction open), so that after a crash they open as their
// last commit left them and are then brought in step with the rows
// (kel_index_repair.cpp).
//
// Used from one thread at a time; the R-tree and its storage keep work
// buffers of their own.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/gis_memory_stream.h"
#include "core/gis_persistent.h"
#include "index/geo_block_manager.h"
#include "index/itc_spatial_index.h"
#include "layers/gis_vector_layer.h"
#include "layers/kel_columns.h"
#include "layers/kel_metadata.h"
#include "layers/kel_row_read_ahead.h"
#include "layers/kel_selection.h"
#include "layers/sqlite_database.h"

namespace korvath_map {

class Gis_KelLayer final : public Gis_Persistent<Gis_KelLayer, Gis_VectorLayer> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_KelLayer";
  static constexpr Gis_InterfaceName kNames[] = {
      {L"ITF_Obj", 0},      {L"ITF_Persist", 0},         {L"Gis_Persist", 0},
      {L"ITF_Layer", 0},    {L"Gis_CustomEditLayer", 0}, {L"Gis_VectorLayer", 0},
      {L"Gis_KelLayer", 0}, {L"ITF_EditLayer", 1},
  };
  // Kind 1 makes a layer of the web-map kind, in metres.
  static constexpr int32_t kGoogleKind = 1;

  // Unopened: what the class registry makes.
  Gis_KelLayer();
  ~Gis_KelLayer() override;

  // New files at the path (its extension is dropped); the layer is open
  // when IsOpen says so. Nothing is touched when an argument is refused
  // or the files belong to a layer open in this process.
  void Create(const std::wstring& path, ITF_ColumnInfo* columnInfo, ITF_Fields* schema,
              const std::wstring& infoText, const std::wstring& noteText, int32_t kind);
  // The existing files at the path.
  void Open(const std::wstring& path, bool editsRefused);

  // As AddFeature, with the caller's id; the max id grows to it.
  uint32_t AddFeatureWithId(uint32_t id, Gis_ObjPtr<ITF_Geometry> geometry,
                            const std::string& values, const std::string& symbolKey);

  // ITF_Layer
  int GetExtent(Gis_EnvelopeRect* out) override;
  int32_t GetMapUnits() override;
  int GetScaleFactor(double* out) override;
  int32_t SelectByEnvelope(const Gis_EnvelopeRect* envelope, int32_t, uint8_t append) override;
  int32_t SetSelectEnvelope(const Gis_EnvelopeRect* envelope) override;
  int32_t SubtractSelectEnvelope(const Gis_EnvelopeRect* envelope, int32_t) override;
  int32_t GetSelectionCount() override { return int32_t(m_selection.ids.size()); }
  void ClearSelection() override { m_selection.Clear(); }

  // ITF_EditLayer: edits are on disk already, so there is nothing to step.
  int32_t BeginOperation() override { return IsOpen(); }
  int32_t CanUndo() override { return IsOpen(); }
  int32_t CanRedo() override { return IsOpen(); }
  int32_t Undo() override { return IsOpen(); }
  int32_t Redo() override { return IsOpen(); }
  int32_t DiscardEdits() override { return IsOpen(); }
  int32_t SaveEdits() override { return IsOpen(); }
  int32_t IsModified() override { return 1; }
  int32_t Flush() override;

  // Gis_VectorLayer
  int IsOpen() override;
  int IsEditRefused() override { return IsOpen() && m_editsRefused; }
  void SetAutoStore(uint8_t autoStore) override { m_autoStore = autoStore; }
  SqliteDatabase* GetDatabase() override { return m_db.get(); }
  std::wstring GetLayerInfoText() override { return IsOpen() ? m_meta.infoText : L""; }
  std::wstring GetLayerNoteText() override { return IsOpen() ? m_meta.noteText : L""; }
  int SetLayerNoteText(const std::wstring& text) override;
  int SetLayerTag(int32_t tag) override;
  int32_t GetLayerTag() override { return m_meta.record.LayerTag(); }
  int IsGoogleKind() override { return m_meta.record.KindText() == "Google"; }
  int GetColumnInfo(Gis_ObjPtr<ITF_ColumnInfo>* out) override;
  int GetColumnInfoStep(double* out) override;
  int SetFields(Gis_ObjPtr<ITF_Fields> schema) override;
  int GetFields(Gis_ObjPtr<ITF_Fields>* out) override;
  uint32_t GetMaxId() override { return m_meta.maxId; }
  uint32_t GetFeatureCount() override { return m_meta.featureCount; }
  void SetClientValue(int32_t value) override { m_clientValue = value; }
  int32_t GetClientValue() override { return m_clientValue; }
  void SetClientFlag(uint8_t flag) override { m_clientFlag = flag; }
  uint8_t GetClientFlag() override { return m_clientFlag; }
  int SetDisplayFieldIndex(int32_t index) override;
  int32_t GetDisplayFieldIndex() override { return m_displayFieldIndex; }

  int CreateFeature(Gis_ObjPtr<ITF_VectorFeature>* out) override;
  uint32_t AddFeature(Gis_ObjPtr<ITF_Geometry> geometry, const std::string& values,
                      const std::string& symbolKey) override;
  int UpdateFeature(uint32_t id, Gis_ObjPtr<ITF_Geometry> geometry, const std::string& values,
                    const std::string& symbolKey, bool withGeometry) override;
  int DeleteFeature(uint32_t id) override;

  int GetFeatureExtent(uint32_t id, Gis_EnvelopeRect* out) override;
  int GetFeature(uint32_t id, Gis_ObjPtr<ITF_VectorFeature>* out) override;
  int GetFeatureParts(uint32_t id, Gis_ObjPtr<ITF_Geometry>* geometry, std::string* values,
                      std::string* symbolKey) override;
  int GetFeatureGeometry(uint32_t id, Gis_ObjPtr<ITF_Geometry>* out) override;
  int GetFeatureValues(uint32_t id, Gis_ObjPtr<ITF_FieldValues>* out) override;
  int GetAllIds(std::vector<int32_t>& out) override;
  // kel_read_rows.cpp
  int ReadRows(const RowTaker& take) override;
  int QueryIds(const std::wstring& condition, std::vector<int32_t>& out) override;
  // kel_layer_contains.cpp
  int SelectIdsWhere(const std::vector<FieldContains>& conditions,
                     std::vector<int32_t>& out) override;

  int32_t SelectByIds(const std::vector<int32_t>& ids, uint8_t append) override;
  int32_t DeselectByIds(const std::vector<int32_t>& ids) override;
  int32_t GetSelectedIds(std::vector<int32_t>& out) override;

  int SetLayerSymbol(Gis_ObjPtr<ITF_Symbol> symbol) override;
  int GetLayerSymbol(Gis_ObjPtr<ITF_Symbol>* out) override;
  int SetValueSymbol(const std::string& key, Gis_ObjPtr<ITF_Symbol> symbol) override;
  int GetValueSymbol(const std::string& key, Gis_ObjPtr<ITF_Symbol>* out) override;
  int GetValueSymbolAt(uint32_t index, std::string* key, Gis_ObjPtr<ITF_Symbol>* out) override;
  uint32_t GetValueSymbolCount() override { return uint32_t(m_valueSymbols.size()); }
  void ClearValueSymbols() override { m_valueSymbols.clear(); }
  int SaveMetadataBytes(uint8_t* buffer, uint32_t* length) override;
  int LoadMetadataBytes(const uint8_t* bytes, uint32_t length) override;
  void SetReferenceScale(const double* scale) override {
    if (scale) m_referenceScale = *scale;
  }
  void GetReferenceScale(double* out) override {
    if (out) *out = m_referenceScale;
  }
  void SetLabelField(const std::wstring& name) override { m_labelField = name; }
  std::wstring GetLabelField() override { return m_labelField; }
  bool UsesFilesOf(const std::wstring& path) override;

 protected:
  // The layer's data lives in its files, not in a map record.
  uint32_t SaveExtra(ITF_StreamX*, Gis_PersistContext*) override { return 0; }
  uint32_t LoadExtra(ITF_StreamX*, Gis_PersistContext*) override { return 0; }
  // Features are found through the R-tree and drawn from their stored
  // bytes (kel_layer_drawing.cpp).
  int32_t DrawContent(Gis_ObjPtr<ITF_DisplayCache>, int32_t, const Gis_EnvelopeRect*,
                      Gis_ObjPtr<ITF_TrackCancel>) override;
  int32_t DrawSelectionContent(Gis_ObjPtr<ITF_DisplayCache>, int32_t, const Gis_EnvelopeRect*,
                               Gis_ObjPtr<ITF_TrackCancel>) override;
  void SetScaleRangeImpl(double minScale, double maxScale) override;
  void GetScaleRangeImpl(double* minScale, double* maxScale) override;

 private:
  bool Editable() { return IsOpen() && !m_editsRefused; }
  bool IsValidRecord() const;
  // Base path and name from the caller's path; false when the name is empty.
  bool TakePath(const std::wstring& path);
  void OpenFiles(bool editsRefused);
  void CreateFiles(Gis_ObjPtr<Gis_ColumnInfo> columnInfo, ITF_Fields* schema,
                   const std::wstring& infoText, const std::wstring& noteText, int32_t kind);
  // A new R-tree on the storage; the stored one.
  void CreateIndex();
  void OpenIndex();
  void CreateTable();
  void EnsureIdIndex();
  // Commits the files first, or, after a refused opening, lets every
  // change go unwritten.
  void CloseFiles(bool commit);

  // Metadata written and stored after a change of the layer's settings;
  // symbols block appended and stored after a change of its symbols.
  int MetadataChanged();
  int SymbolsChanged();
  void FetchMetadata();
  void WriteMetadata();
  void StoreMetadata();
  // Flushes the storage, and commits it when the rows are committed too.
  void CommitFiles();
  // At opening, with the metadata read (kel_index_repair.cpp): the
  // R-tree opened and, after a crash, repaired, or rebuilt from the rows
  // when it cannot be trusted; true when the storage is left to commit.
  bool BringIndexInStep();
  // After a rollback: the R-tree's entries made those of the rows, the
  // counters and the extent those of the rows; false, nothing changed,
  // when the tree is not consistent enough to be repaired.
  bool RepairIndex();
  // Whether the counters of the metadata and of the tree agree with the
  // rows: cheap signs that the files were not left half-written.
  bool IndexAgreesWithRows();
  // A new R-tree of the rows' entries in the emptied storage, with the
  // metadata entry stored again.
  void RebuildIndex();
  // Counters and extent those of the rows, metadata written.
  void TakeRowCounters(uint32_t rows, uint32_t maxId);
  // After an edit that failed part-way through the R-tree: the storage
  // let go uncommitted and opened again, its journal putting the files
  // back as their last commit left them, and the tree brought in step
  // with the rows as they stand. A layer whose files do not open again is
  // closed until its next opening.
  void OpenIndexFilesAgain();
  void WriteSymbols();
  void LoadSymbols();
  // After a change of the features: extent, metadata written, and
  // stored when auto-store is on. A store that fails leaves the storage
  // to commit with the next change.
  void FeaturesChanged();
  void RecomputeExtent();
  // One R-tree query of a drawing pass over the box; `node` decides which
  // nodes lying wholly in the box are walked (the 4-pixel rule of
  // kel_layer_drawing.cpp).
  void Query(Geo_QueryDataFn draw, Geo_QueryNodeFn node, uintptr_t pass, ITF_DisplayTrans* trans,
             const Gis_EnvelopeRect& box);

  struct StoredShape;
  // The box and geometry bytes of the feature's row; false without a row
  // or when it cannot be read.
  bool ReadStoredShape(uint32_t id, StoredShape& out);
  uint32_t AddRow(uint32_t id, ITF_Geometry* geometry, const std::string& values);
  // One edit of a row and the R-tree: `edit` runs with the storage's
  // journal held and inside a savepoint, committed when it returns true.
  // A failure in it rolls the savepoint back and opens the tree's files
  // again (OpenIndexFilesAgain). False when the edit failed or refused.
  bool EditRowAndTree(const std::function<bool()>& edit);
  // Runs the row's statement, then enters the shape into the tree.
  void WriteRowAndEntry(SqliteStatement& row, const StoredShape& shape, uint32_t id);
  // The record's column text, parsed once per change of it.
  const std::vector<KelColumn>& Columns();
  // The schema of read features' values, made once per change of the
  // record's texts; never handed out, as callers may change what they get.
  ITF_Fields* ReadSchema();

  std::wstring m_basePath;  // without extension
  Gis_ObjPtr<Gis_MemoryStream> m_metadataStream;
  KelMetadata m_meta;
  uint8_t m_clientFlag = 1;
  int32_t m_clientValue = 0;
  int32_t m_displayFieldIndex = -1;
  Gis_ObjPtr<ITF_Symbol> m_layerSymbol;
  ValueSymbols m_valueSymbols;
  std::unique_ptr<Geo_BlockManager> m_storage;
  std::unique_ptr<ITC_SpatialIndex> m_index;
  uint32_t m_indexId = uint32_t(-1);
  std::unique_ptr<SqliteDatabase> m_db;
  uint8_t m_autoStore = 1;
  KelSelection m_selection;
  double m_referenceScale = 0;
  std::wstring m_labelField;
  // Lent each entry's bytes while a pass draws it (never owns a buffer).
  Gis_ObjPtr<Gis_MemoryStream> m_scratch{new Gis_MemoryStream()};
  std::string m_columnText;  // what m_columns was parsed from
  std::vector<KelColumn> m_columns;
  bool m_editsRefused = false;
  // Read features: their rows read ahead, and the schema their values are
  // made from with the column and default texts it was made from.
  KelRowReadAhead m_readAhead;
  Gis_ObjPtr<ITF_Fields> m_readSchema;
  std::string m_readSchemaTexts;
};

}  // namespace korvath_map
