#pragma once
// The agent through which callers outside the engine work on a vector
// layer (itf_vector_layer_agent.h). It holds one reference to the
// attached layer and forwards each operation to the layer operation of
// the same name, turning the caller's lists, texts and raw interface
// pointers into what the layer takes. It keeps nothing else: every answer
// comes from the layer at the time of the call.

#include <string>
#include <vector>

#include "core/gis_object.h"
#include "itf_vector_layer_agent.h"
#include "layers/gis_vector_layer.h"

namespace korvath_map {

class Gis_VectorLayerAgent final : public Gis_Object<Gis_VectorLayerAgent, ITF_VectorLayerAgent> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_VectorLayerAgent";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_VectorLayerAgent",
                                              L"Gis_VectorLayerAgent"};

  int Clone(ITF_Obj**) override { return 0; }  // an agent is not copied

  int Attach(ITF_Layer* layer) override;
  int GetLayer(ITF_Layer** out) override;
  int Detach() override;
  int DetachChecked(const void* given) override;
  int CopyFeaturesToNewLayer(ITF_IntArray* ids, const wchar_t* path) override;
  int JoinPointsToNewLineLayer(ITF_IntArray* ids, const wchar_t* path) override;

  // The texts stay valid until the next call of the same getter.
  const wchar_t* GetLayerInfoText() override;
  const wchar_t* GetLayerNoteText() override;
  int SetLayerNoteText(const wchar_t* text) override;
  void GetColumnInfoStep(double* out) override;
  void SetReferenceScale(double scale) override;
  void GetReferenceScale(double* out) override;
  int SelectByIds(ITF_IntArray* ids, int append) override;
  int DeselectByIds(ITF_IntArray* ids) override;
  int GetSelectedIds(ITF_IntArray** out) override;
  int GetAllIds(ITF_IntArray** out) override;
  int QueryIds(const wchar_t* where, ITF_IntArray** out) override;
  int GetFeatureCount() override;
  int DeleteFeature(int id) override;
  int CreateFeature(ITF_VectorFeature** out) override;
  int GetFeature(int id, ITF_VectorFeature** out) override;
  int GetFeatureValues(int id, ITF_FieldValues** out) override;
  int IsOpen(ITF_IntArray** out) override;
  int GetColumnInfo(ITF_ColumnInfo** out) override;
  void GetFields(ITF_Fields** out) override;
  int SetLayerTag(int tag) override;
  int GetLayerTag() override;
  int SetLayerSymbol(ITF_Symbol* symbol) override;
  int GetLayerSymbol(ITF_Symbol** out) override;
  int LoadMetadataBytes(const uint8_t* data, int length) override;
  int SaveMetadataBytes(uint8_t* buffer, int* length) override;
  void SetClientValue(int value) override;
  int GetClientValue() override;
  int SetValueSymbol(const char* key, ITF_Symbol* symbol) override;
  int GetValueSymbol(const char* key, ITF_Symbol** out) override;
  int GetValueSymbolAt(int index, ITF_AnsiString** key, ITF_Symbol** out) override;
  int GetValueSymbolCount() override;
  void ClearValueSymbols() override;
  int SetDisplayFieldIndex(int index) override;
  int GetDisplayFieldIndex() override;
  void SetClientFlag(uint8_t flag) override;
  uint8_t GetClientFlag() override;
  int IsEditRefused() override;
  void SetLabelField(const wchar_t* name) override;
  const wchar_t* GetLabelField() override;
  int IsGoogleKind() override;
  int GetMaxId() override;
  int SelectIdsWhere(int count, const wchar_t* const* fields, const wchar_t* const* texts,
                     ITF_IntArray** out) override;
  int ReadFeatureRows(ITF_FeatureRowSink* sink) override;

 private:
  // The attached layer, null while detached.
  Gis_VectorLayer* Layer() const { return m_layer; }
  const wchar_t* Keep(std::wstring& slot, std::wstring text);
  // The list's values in order; none for no list.
  static std::vector<int32_t> IdsOf(ITF_IntArray* list);
  static void HandOutIds(const std::vector<int32_t>& ids, ITF_IntArray** out);

  // The out-parameter rule: 0 for a null out-parameter or no layer, the
  // out-parameter null first, then what the layer hands back.
  template <class T, class Call>
  int ObjectOut(T** out, Call call) {
    if (!out) return 0;
    *out = nullptr;
    if (!Layer()) return 0;
    Gis_ObjPtr<T> held;
    const int result = call(&held);
    *out = held.Detach();
    return result;
  }
  // A listing hands out a new list whatever its result.
  template <class Call>
  int IdsOut(ITF_IntArray** out, Call call) {
    if (!out) return 0;
    *out = nullptr;
    if (!Layer()) return 0;
    std::vector<int32_t> ids;
    const int result = call(ids);
    HandOutIds(ids, out);
    return result;
  }

  Gis_ObjPtr<ITF_Layer> m_held;  // the one reference the agent holds
  Gis_VectorLayer* m_layer = nullptr;
  std::wstring m_infoText, m_noteText, m_labelField;  // handed out by the getters
};

}  // namespace korvath_map
