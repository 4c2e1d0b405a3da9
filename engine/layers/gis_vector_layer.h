#pragma once
// The operations of an editable vector layer beyond the common layer
// ones: texts and settings, the schema, features and their rows, id
// queries and selections, symbols and the metadata bytes. No caller
// outside the engine reaches them directly: a layer answers
// "Gis_VectorLayer" with its ITF_Layer part, which the engine's own code
// turns back into this class.
//
// Results are 1 done and 0 refused unless said; every operation refuses
// on a layer that is not open.

#include <functional>
#include <string>
#include <vector>

#include "itf_column_info.h"
#include "itf_symbol.h"
#include "itf_vector_feature.h"
#include "layers/gis_custom_edit_layer.h"

namespace korvath_map {

class SqliteDatabase;

// A condition of SelectIdsWhere: the column `field` holds `text`.
struct FieldContains {
  std::wstring field;
  std::wstring text;
};

class Gis_VectorLayer : public Gis_CustomEditLayer {
 public:
  // The layer behind an ITF_Layer that answers "Gis_VectorLayer"; null
  // otherwise. The caller's reference is the one that keeps it.
  static Gis_VectorLayer* From(ITF_Layer* layer);

  virtual int IsOpen() = 0;
  virtual int IsEditRefused() = 0;
  virtual void SetAutoStore(uint8_t autoStore) = 0;
  virtual SqliteDatabase* GetDatabase() = 0;  // still the layer's
  virtual std::wstring GetLayerInfoText() = 0;
  virtual std::wstring GetLayerNoteText() = 0;
  virtual int SetLayerNoteText(const std::wstring& text) = 0;
  virtual int SetLayerTag(int32_t tag) = 0;
  virtual int32_t GetLayerTag() = 0;
  virtual int IsGoogleKind() = 0;
  virtual int GetColumnInfo(Gis_ObjPtr<ITF_ColumnInfo>* out) = 0;  // a copy
  virtual int GetColumnInfoStep(double* out) = 0;
  virtual int SetFields(Gis_ObjPtr<ITF_Fields> schema) = 0;
  virtual int GetFields(Gis_ObjPtr<ITF_Fields>* out) = 0;
  virtual uint32_t GetMaxId() = 0;
  virtual uint32_t GetFeatureCount() = 0;
  virtual void SetClientValue(int32_t value) = 0;
  virtual int32_t GetClientValue() = 0;
  virtual void SetClientFlag(uint8_t flag) = 0;
  virtual uint8_t GetClientFlag() = 0;
  virtual int SetDisplayFieldIndex(int32_t index) = 0;
  virtual int32_t GetDisplayFieldIndex() = 0;

  virtual int CreateFeature(Gis_ObjPtr<ITF_VectorFeature>* out) = 0;
  // The new id, or 0.
  virtual uint32_t AddFeature(Gis_ObjPtr<ITF_Geometry> geometry, const std::string& values,
                              const std::string& symbolKey) = 0;
  virtual int UpdateFeature(uint32_t id, Gis_ObjPtr<ITF_Geometry> geometry,
                            const std::string& values, const std::string& symbolKey,
                            bool withGeometry) = 0;
  virtual int DeleteFeature(uint32_t id) = 0;

  virtual int GetFeatureExtent(uint32_t id, Gis_EnvelopeRect* out) = 0;
  virtual int GetFeature(uint32_t id, Gis_ObjPtr<ITF_VectorFeature>* out) = 0;
  virtual int GetFeatureParts(uint32_t id, Gis_ObjPtr<ITF_Geometry>* geometry, std::string* values,
                              std::string* symbolKey) = 0;
  virtual int GetFeatureGeometry(uint32_t id, Gis_ObjPtr<ITF_Geometry>* out) = 0;
  virtual int GetFeatureValues(uint32_t id, Gis_ObjPtr<ITF_FieldValues>* out) = 0;
  virtual int GetAllIds(std::vector<int32_t>& out) = 0;
  // Called by ReadRows for each feature; false ends the reading.
  using RowTaker = std::function<bool(uint32_t id, ITF_Geometry* geometry,
                                      const std::vector<std::string>& values)>;
  // Every feature in the order of GetAllIds straight from its row, for a
  // caller that takes them all: its id, the geometry of the row's own
  // bytes (null when they do not read) and its values as
  // ITF_FieldValue::ToString gives them, in field order. No feature is
  // built and the R-tree is not asked. 0 when a row cannot be read or
  // `take` ends the reading.
  virtual int ReadRows(const RowTaker& take) = 0;
  // The ids of the rows that meet an SQL condition on the layer's
  // columns, which may end in "order by"; every id when it is empty.
  virtual int QueryIds(const std::wstring& condition, std::vector<int32_t>& out) = 0;
  // The ids, in table order, of the rows in which every condition's column
  // contains its text literally; every id without conditions. A field the
  // schema lacks refuses the whole (0, no id).
  virtual int SelectIdsWhere(const std::vector<FieldContains>& conditions,
                             std::vector<int32_t>& out) = 0;

  virtual int32_t SelectByIds(const std::vector<int32_t>& ids, uint8_t append) = 0;
  virtual int32_t DeselectByIds(const std::vector<int32_t>& ids) = 0;
  virtual int32_t GetSelectedIds(std::vector<int32_t>& out) = 0;

  virtual int SetLayerSymbol(Gis_ObjPtr<ITF_Symbol> symbol) = 0;
  virtual int GetLayerSymbol(Gis_ObjPtr<ITF_Symbol>* out) = 0;  // a copy
  virtual int SetValueSymbol(const std::string& key, Gis_ObjPtr<ITF_Symbol> symbol) = 0;
  virtual int GetValueSymbol(const std::string& key, Gis_ObjPtr<ITF_Symbol>* out) = 0;
  virtual int GetValueSymbolAt(uint32_t index, std::string* key, Gis_ObjPtr<ITF_Symbol>* out) = 0;
  virtual uint32_t GetValueSymbolCount() = 0;
  virtual void ClearValueSymbols() = 0;

  // The scale the layer's symbols are sized for while it draws; 0.01 or
  // less leaves the display's own. Memory only.
  virtual void SetReferenceScale(const double* scale) = 0;
  virtual void GetReferenceScale(double* out) = 0;
  // The column whose values label the features drawn; empty: no labels.
  virtual void SetLabelField(const std::wstring& name) = 0;
  virtual std::wstring GetLabelField() = 0;
  // Whether a file of the set at `path` is one of this layer's own files,
  // the same file on disk under whatever name.
  virtual bool UsesFilesOf(const std::wstring& path) = 0;

  // The whole metadata entry, symbols block first rewritten; 0 and
  // nothing copied when it is longer than *length.
  virtual int SaveMetadataBytes(uint8_t* buffer, uint32_t* length) = 0;
  virtual int LoadMetadataBytes(const uint8_t* bytes, uint32_t length) = 0;

 protected:
  Gis_VectorLayer() = default;
  ~Gis_VectorLayer() override = default;
};

}  // namespace korvath_map
