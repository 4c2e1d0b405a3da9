/*
 * Carries calls made with raw interface pointers, C strings and list objects to the attached
 * layer, and brings its answers back in the same forms. Attach sets the held reference and the
 * class pointer together and Detach clears both; while detached, operations on the layer give 0 or
 * null or do nothing. Answers that are objects go through ObjectOut and id listings through
 * IdsOut, which clear the out-parameter and test for a layer before their lambda runs, so the
 * lambdas use Layer() unchecked. Texts are parked in one member per getter, because the caller
 * receives only a pointer.
 */
#include "layers/gis_vector_layer_agent.h"

#include <vector>

#include "core/gis_ansi_string.h"
#include "core/gis_class_registry.h"
#include "core/gis_lists.h"

namespace korvath_map {

// Overwrites `*out` without releasing what it held. The new list's reference passes to the caller,
// who must release it.
void Gis_VectorLayerAgent::HandOutIds(const std::vector<int32_t>& ids, ITF_IntArray** out) {
  Gis_ObjPtr<Gis_IntArray> list(new Gis_IntArray());
  for (int32_t id : ids) list->Add(id);
  *out = list.Detach();
}

std::vector<int32_t> Gis_VectorLayerAgent::IdsOf(ITF_IntArray* list) {
  std::vector<int32_t> ids;
  const uint32_t count = list ? list->GetCount() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    int value = 0;
    // An entry that cannot be read is skipped, so the result can be shorter than the list's count.
    if (list->GetAt(i, &value)) ids.push_back(value);
  }
  return ids;
}

// The pointer returned is into `slot`, so it outlives the call and even a Detach, but not the
// agent. Separate slots let a caller hold the info text while asking for the note text.
const wchar_t* Gis_VectorLayerAgent::Keep(std::wstring& slot, std::wstring text) {
  slot = std::move(text);
  return slot.c_str();
}

// The old layer is let go first, so a refused or null `layer` leaves the agent detached; null
// counts as success. The caller's own reference must keep `layer` alive until m_held takes one,
// since From returns a bare pointer.
int Gis_VectorLayerAgent::Attach(ITF_Layer* layer) {
  Detach();
  if (!layer) return 1;
  m_layer = Gis_VectorLayer::From(layer);
  if (!m_layer) return 0;
  m_held = layer;
  return 1;
}

int Gis_VectorLayerAgent::GetLayer(ITF_Layer** out) {
  if (!out) return 0;
  // The copy has a reference of its own to give away, so m_held keeps the agent's. While detached
  // the caller gets null and still 1.
  Gis_ObjPtr<ITF_Layer> layer = m_held;
  *out = layer.Detach();
  return 1;
}

// Both members go together: m_layer points into the object that m_held keeps alive and must not
// outlast it. Detaching twice is harmless and also returns 1.
int Gis_VectorLayerAgent::Detach() {
  m_layer = nullptr;
  m_held = nullptr;
  return 1;
}

// The argument decides only the result: with null the layer is detached all the same and the
// answer is 0.
int Gis_VectorLayerAgent::DetachChecked(const void* given) {
  Detach();
  return given ? 1 : 0;
}

// Null means no layer is attached; an empty text from the layer comes back as a pointer to an
// empty string.
const wchar_t* Gis_VectorLayerAgent::GetLayerInfoText() {
  return Layer() ? Keep(m_infoText, Layer()->GetLayerInfoText()) : nullptr;
}

const wchar_t* Gis_VectorLayerAgent::GetLayerNoteText() {
  return Layer() ? Keep(m_noteText, Layer()->GetLayerNoteText()) : nullptr;
}

int Gis_VectorLayerAgent::SetLayerNoteText(const wchar_t* text) {
  return Layer() && text ? Layer()->SetLayerNoteText(text) : 0;
}

void Gis_VectorLayerAgent::GetColumnInfoStep(double* out) {
  if (Layer() && out) Layer()->GetColumnInfoStep(out);
}

void Gis_VectorLayerAgent::SetReferenceScale(double scale) {
  if (Layer()) Layer()->SetReferenceScale(&scale);
}

void Gis_VectorLayerAgent::GetReferenceScale(double* out) {
  if (Layer() && out) Layer()->GetReferenceScale(out);
}

int Gis_VectorLayerAgent::SelectByIds(ITF_IntArray* ids, int append) {
  if (!Layer() || !ids) return 0;
  // Comparing with 0 before narrowing keeps every nonzero value true: 256 cast straight to uint8_t
  // would become 0 and replace the meaning of `append`.
  return Layer()->SelectByIds(IdsOf(ids), uint8_t(append != 0));
}

int Gis_VectorLayerAgent::DeselectByIds(ITF_IntArray* ids) {
  if (!Layer() || !ids) return 0;
  return Layer()->DeselectByIds(IdsOf(ids));
}

int Gis_VectorLayerAgent::GetSelectedIds(ITF_IntArray** out) {
  return IdsOut(out, [&](std::vector<int32_t>& ids) { return Layer()->GetSelectedIds(ids); });
}

int Gis_VectorLayerAgent::GetAllIds(ITF_IntArray** out) {
  return IdsOut(out, [&](std::vector<int32_t>& ids) { return Layer()->GetAllIds(ids); });
}

// A null condition is passed on as an empty one, which asks for every id.
int Gis_VectorLayerAgent::QueryIds(const wchar_t* where, ITF_IntArray** out) {
  return IdsOut(
      out, [&](std::vector<int32_t>& ids) { return Layer()->QueryIds(where ? where : L"", ids); });
}

int Gis_VectorLayerAgent::GetFeatureCount() {
  return Layer() ? int(Layer()->GetFeatureCount()) : 0;
}

int Gis_VectorLayerAgent::DeleteFeature(int id) {
  // The cast keeps the bits, so an id of -1 reaches the layer as 4294967295.
  return Layer() ? Layer()->DeleteFeature(uint32_t(id)) : 0;
}

int Gis_VectorLayerAgent::CreateFeature(ITF_VectorFeature** out) {
  return ObjectOut(out, [&](auto* held) { return Layer()->CreateFeature(held); });
}

int Gis_VectorLayerAgent::GetFeature(int id, ITF_VectorFeature** out) {
  return ObjectOut(out, [&](auto* held) { return Layer()->GetFeature(uint32_t(id), held); });
}

// The array and the texts it points to are reused or gone after each row, so a sink must copy what
// it wants to keep before TakeRow returns. A sink answering 0 ends the reading, and the result is
// then 0 too.
int Gis_VectorLayerAgent::ReadFeatureRows(ITF_FeatureRowSink* sink) {
  if (!Layer() || !sink) return 0;
  std::vector<const char*> texts;
  return Layer()->ReadRows(
      [&](uint32_t id, ITF_Geometry* geometry, const std::vector<std::string>& values) {
        texts.clear();
        for (const std::string& value : values) texts.push_back(value.c_str());
        return sink->TakeRow(int(id), geometry, texts.data(), int(texts.size())) != 0;
      });
}

int Gis_VectorLayerAgent::GetFeatureValues(int id, ITF_FieldValues** out) {
  return ObjectOut(out, [&](auto* held) { return Layer()->GetFeatureValues(uint32_t(id), held); });
}

// An open layer is signalled twice, by 1 and by an empty list that the caller must release;
// otherwise the list is null.
int Gis_VectorLayerAgent::IsOpen(ITF_IntArray** out) {
  if (!out) return 0;
  *out = nullptr;
  if (!Layer() || !Layer()->IsOpen()) return 0;
  HandOutIds({}, out);
  return 1;
}

int Gis_VectorLayerAgent::GetColumnInfo(ITF_ColumnInfo** out) {
  return ObjectOut(out, [&](auto* held) { return Layer()->GetColumnInfo(held); });
}

// With no result to return, a null `*out` is the caller's only sign of failure.
void Gis_VectorLayerAgent::GetFields(ITF_Fields** out) {
  ObjectOut(out, [&](auto* held) { return Layer()->GetFields(held); });
}

int Gis_VectorLayerAgent::SetLayerTag(int tag) { return Layer() ? Layer()->SetLayerTag(tag) : 0; }

int Gis_VectorLayerAgent::GetLayerTag() { return Layer() ? Layer()->GetLayerTag() : 0; }

int Gis_VectorLayerAgent::SetLayerSymbol(ITF_Symbol* symbol) {
  return Layer() && symbol ? Layer()->SetLayerSymbol(symbol) : 0;
}

int Gis_VectorLayerAgent::GetLayerSymbol(ITF_Symbol** out) {
  return ObjectOut(out, [&](auto* held) { return Layer()->GetLayerSymbol(held); });
}

// A negative length would read far past the caller's bytes.
int Gis_VectorLayerAgent::LoadMetadataBytes(const uint8_t* data, int length) {
  if (!Layer() || !data || length < 0) return 0;
  return Layer()->LoadMetadataBytes(data, uint32_t(length));
}

// `*length` is the buffer's capacity on entry and the size saved on return, changed only on
// success. A negative capacity is refused because -1 would turn into 4294967295 and overstate the
// buffer.
int Gis_VectorLayerAgent::SaveMetadataBytes(uint8_t* buffer, int* length) {
  if (!Layer() || !buffer || !length || *length < 0) return 0;
  uint32_t size = uint32_t(*length);
  const int result = Layer()->SaveMetadataBytes(buffer, &size);
  if (result) *length = int(size);
  return result;
}

void Gis_VectorLayerAgent::SetClientValue(int value) {
  if (Layer()) Layer()->SetClientValue(value);
}

int Gis_VectorLayerAgent::GetClientValue() { return Layer() ? Layer()->GetClientValue() : 0; }

int Gis_VectorLayerAgent::SetValueSymbol(const char* key, ITF_Symbol* symbol) {
  return Layer() && key && symbol ? Layer()->SetValueSymbol(key, symbol) : 0;
}

int Gis_VectorLayerAgent::GetValueSymbol(const char* key, ITF_Symbol** out) {
  // The key is tested inside the lambda so that `*out` is already null when a null key is refused.
  return ObjectOut(out, [&](auto* held) { return key ? Layer()->GetValueSymbol(key, held) : 0; });
}

// Follows the rule of ObjectOut by hand, because two out-parameters must be cleared before
// anything can fail.
int Gis_VectorLayerAgent::GetValueSymbolAt(int index, ITF_AnsiString** key, ITF_Symbol** out) {
  if (!key || !out) return 0;
  *key = nullptr;
  *out = nullptr;
  if (!Layer()) return 0;
  std::string text;
  Gis_ObjPtr<ITF_Symbol> symbol;
  const int result = Layer()->GetValueSymbolAt(uint32_t(index), &text, &symbol);
  // Key and symbol are handed out together or not at all; a result without a symbol leaves both
  // null.
  if (result && symbol) {
    *out = symbol.Detach();
    Gis_AnsiString::HandOutCopy(text, key);
  }
  return result;
}

int Gis_VectorLayerAgent::GetValueSymbolCount() {
  return Layer() ? int(Layer()->GetValueSymbolCount()) : 0;
}

void Gis_VectorLayerAgent::ClearValueSymbols() {
  if (Layer()) Layer()->ClearValueSymbols();
}

int Gis_VectorLayerAgent::SetDisplayFieldIndex(int index) {
  return Layer() ? Layer()->SetDisplayFieldIndex(index) : 0;
}

int Gis_VectorLayerAgent::GetDisplayFieldIndex() {
  return Layer() ? Layer()->GetDisplayFieldIndex() : 0;
}

void Gis_VectorLayerAgent::SetClientFlag(uint8_t flag) {
  if (Layer()) Layer()->SetClientFlag(flag);
}

uint8_t Gis_VectorLayerAgent::GetClientFlag() { return Layer() ? Layer()->GetClientFlag() : 0; }

int Gis_VectorLayerAgent::IsEditRefused() { return Layer() ? Layer()->IsEditRefused() : 0; }

void Gis_VectorLayerAgent::SetLabelField(const wchar_t* name) {
  // A null name is ignored, leaving the label column as it was; an empty one turns labels off.
  if (Layer() && name) Layer()->SetLabelField(name);
}

const wchar_t* Gis_VectorLayerAgent::GetLabelField() {
  return Layer() ? Keep(m_labelField, Layer()->GetLabelField()) : nullptr;
}

int Gis_VectorLayerAgent::IsGoogleKind() { return Layer() ? Layer()->IsGoogleKind() : 0; }

int Gis_VectorLayerAgent::GetMaxId() { return Layer() ? int(Layer()->GetMaxId()) : 0; }

// `fields` and `texts` run in parallel, entry i of both forming one condition. With a count of 0
// neither array is needed and every id is asked for. The checks sit inside the lambda, so a
// refused call still hands out an empty list when a layer is attached.
int Gis_VectorLayerAgent::SelectIdsWhere(int count, const wchar_t* const* fields,
                                         const wchar_t* const* texts, ITF_IntArray** out) {
  return IdsOut(out, [&](std::vector<int32_t>& ids) {
    if (count < 0 || (count > 0 && (!fields || !texts))) return 0;
    std::vector<FieldContains> conditions;
    for (int i = 0; i < count; ++i) {
      // One null entry refuses the whole call; dropping just that condition would widen the
      // selection.
      if (!fields[i] || !texts[i]) return 0;
      conditions.push_back({fields[i], texts[i]});
    }
    return Layer()->SelectIdsWhere(conditions, ids);
  });
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_VectorLayerAgent)
