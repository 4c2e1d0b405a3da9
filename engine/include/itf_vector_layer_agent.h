#pragma once
// How callers outside the engine work on a vector layer: they make a
// "Gis_VectorLayerAgent" by class name, attach a layer they hold as
// ITF_Layer, and call the layer's own operations through the agent. The
// agent is not a layer: it continues directly after ITF_Obj (Attach is
// slot 7). Slot order is binding.
//
// Out-parameters are pointers passed by address: a null one makes the
// operation return 0 without reaching the layer; otherwise it is set to
// null first and receives what the layer hands back with one reference.
// With no layer attached every operation from CopyFeaturesToNewLayer on
// returns 0 (a null text) and does nothing.

#include "itf_arrays.h"
#include "itf_column_info.h"
#include "itf_vector_feature.h"

namespace korvath_map {

// What ReadFeatureRows hands each feature to: the caller's own object,
// not an engine object.
class ITF_FeatureRowSink {
 public:
  // One feature: its id, its geometry (null when its stored bytes do not
  // read) and the texts of its values as ITF_FieldValue::ToString gives
  // them, `count` of them in field order; all valid during the call only.
  // 0 ends the reading.
  virtual int TakeRow(int id, ITF_Geometry* geometry, const char* const* values, int count) = 0;

 protected:
  ~ITF_FeatureRowSink() = default;
};

class ITF_VectorLayerAgent : public ITF_Obj {
 public:
  // 1 attached (or detached, for null); 0 when the layer is not a vector
  // layer, which leaves the agent detached.
  virtual int Attach(ITF_Layer* layer) = 0;          // slot 7
  virtual int GetLayer(ITF_Layer** out) = 0;         // slot 8: null while detached
  virtual int Detach() = 0;                          // slot 9
  virtual int DetachChecked(const void* given) = 0;  // slot 10: 1 when given is not null
  // A new layer file at `path` holding copies of the listed features
  // under their ids.
  virtual int CopyFeaturesToNewLayer(ITF_IntArray* ids, const wchar_t* path) = 0;  // slot 11
  // From a point layer, a new line layer at `path` with one polyline
  // through the listed points, in list order.
  virtual int JoinPointsToNewLineLayer(ITF_IntArray* ids, const wchar_t* path) = 0;  // slot 12

  virtual const wchar_t* GetLayerInfoText() = 0;               // slot 13
  virtual const wchar_t* GetLayerNoteText() = 0;               // slot 14
  virtual int SetLayerNoteText(const wchar_t* text) = 0;       // slot 15
  virtual void GetColumnInfoStep(double* out) = 0;             // slot 16
  virtual void SetReferenceScale(double scale) = 0;            // slot 17
  virtual void GetReferenceScale(double* out) = 0;             // slot 18
  virtual int SelectByIds(ITF_IntArray* ids, int append) = 0;  // slot 19
  virtual int DeselectByIds(ITF_IntArray* ids) = 0;            // slot 20
  // The three listings hand out a new list whatever their result.
  virtual int GetSelectedIds(ITF_IntArray** out) = 0;                   // slot 21
  virtual int GetAllIds(ITF_IntArray** out) = 0;                        // slot 22
  virtual int QueryIds(const wchar_t* where, ITF_IntArray** out) = 0;   // slot 23
  virtual int GetFeatureCount() = 0;                                    // slot 24
  virtual int DeleteFeature(int id) = 0;                                // slot 25
  virtual int CreateFeature(ITF_VectorFeature** out) = 0;               // slot 26
  virtual int GetFeature(int id, ITF_VectorFeature** out) = 0;          // slot 27
  virtual int GetFeatureValues(int id, ITF_FieldValues** out) = 0;      // slot 28
  virtual int IsOpen(ITF_IntArray** out) = 0;                           // slot 29: empty list
  virtual int GetColumnInfo(ITF_ColumnInfo** out) = 0;                  // slot 30: a copy
  virtual void GetFields(ITF_Fields** out) = 0;                         // slot 31
  virtual int SetLayerTag(int tag) = 0;                                 // slot 32
  virtual int GetLayerTag() = 0;                                        // slot 33
  virtual int SetLayerSymbol(ITF_Symbol* symbol) = 0;                   // slot 34
  virtual int GetLayerSymbol(ITF_Symbol** out) = 0;                     // slot 35
  virtual int LoadMetadataBytes(const uint8_t* data, int length) = 0;   // slot 36
  virtual int SaveMetadataBytes(uint8_t* buffer, int* length) = 0;      // slot 37
  virtual void SetClientValue(int value) = 0;                           // slot 38
  virtual int GetClientValue() = 0;                                     // slot 39
  virtual int SetValueSymbol(const char* key, ITF_Symbol* symbol) = 0;  // slot 40
  virtual int GetValueSymbol(const char* key, ITF_Symbol** out) = 0;    // slot 41
  virtual int GetValueSymbolAt(int index, ITF_AnsiString** key, ITF_Symbol** out) = 0;  // 42
  virtual int GetValueSymbolCount() = 0;                                                // slot 43
  virtual void ClearValueSymbols() = 0;                                                 // slot 44
  virtual int SetDisplayFieldIndex(int index) = 0;                                      // slot 45
  virtual int GetDisplayFieldIndex() = 0;                                               // slot 46
  virtual void SetClientFlag(uint8_t flag) = 0;                                         // slot 47
  virtual uint8_t GetClientFlag() = 0;                                                  // slot 48
  virtual int IsEditRefused() = 0;                                                      // slot 49
  virtual void SetLabelField(const wchar_t* name) = 0;                                  // slot 50
  virtual const wchar_t* GetLabelField() = 0;                                           // slot 51
  virtual int IsGoogleKind() = 0;                                                       // slot 52
  virtual int GetMaxId() = 0;                                                           // slot 53
  // The ids, in table order, of the features whose column fields[i]
  // contains texts[i] literally for every i below count (ASCII letters in
  // either case; a number column as its SQL text); every id for a count
  // of 0. A name the layer's schema lacks gives 0 and an empty list.
  virtual int SelectIdsWhere(int count, const wchar_t* const* fields, const wchar_t* const* texts,
                             ITF_IntArray** out) = 0;  // slot 54
  // Every feature in the order of GetAllIds, read row by row without
  // building features, for a caller that takes them all (an export): 1
  // when every feature reached the sink; 0 when the sink ended the
  // reading, a row could not be read, the sink is null or no layer is
  // attached.
  virtual int ReadFeatureRows(ITF_FeatureRowSink* sink) = 0;  // slot 55

 protected:
  ~ITF_VectorLayerAgent() = default;
};

}  // namespace korvath_map
