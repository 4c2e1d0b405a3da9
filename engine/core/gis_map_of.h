#pragma once
// The one design behind the nine ordered maps: unique keys in a balanced
// search tree. Integer keys ascend as signed values; string keys compare
// their bytes as unsigned values, a prefix first (std::string's order).
//
// Body of a persistable map (Save writes it, Load reads it):
//
//   count    u32 (read as i32: 0 or negative means no entries)
//   entries  count x (key, value), ascending key order; keys and values
//            are encoded as list elements (list_elements.h)
//
// Load empties the map first; of two entries with equal keys the later one
// wins. It stops at the end of the stream instead of trusting the count.

#include <map>
#include <new>

#include "core/gis_persistent.h"
#include "core/list_elements.h"
#include "core/stream_io.h"

namespace korvath_map {

template <class Derived, class Base, class Key, class Element, class KeyList, class ValueList>
class Gis_MapOf : public Base {
 public:
  using KeyIn = typename Key::In;
  using KeyOut = typename Key::Out;
  using In = typename Element::In;
  using Out = typename Element::Out;

  int Clone(ITF_Obj** out) override {
    if (!out) return 0;
    auto* copy = new (std::nothrow) Derived();
    if (!copy) return 0;
    for (const auto& [key, value] : m_entries) copy->m_entries.emplace(key, Element::Copy(value));
    return HandOut(copy, out);
  }

  int Set(KeyIn key, In value) override {
    auto [at, inserted] = m_entries.try_emplace(Key::Make(key), Element::Make(value));
    if (!inserted) at->second = Element::Make(value);
    return 1;
  }
  int Get(KeyIn key, Out* out) override {
    if (!out) return 0;
    Element::ClearOut(out);
    auto found = m_entries.find(Key::Make(key));
    if (found == m_entries.end()) return 0;
    return Element::Give(found->second, out);
  }
  int GetAt(uint32_t index, KeyOut* keyOut, Out* valueOut) override {
    if (!keyOut || !valueOut) return 0;
    Key::ClearOut(keyOut);
    Element::ClearOut(valueOut);
    if (index >= m_entries.size()) return 0;
    auto at = std::next(m_entries.begin(), index);  // walks from the smallest key
    Key::Give(at->first, keyOut);
    return Element::Give(at->second, valueOut);
  }
  void GetKeys(typename KeyList::Interface** out) override {
    if (!out) return;
    auto* list = new KeyList();
    for (const auto& entry : m_entries) list->Add(Key::AsIn(entry.first));
    HandOut(list, out);
  }
  void GetValues(typename ValueList::Interface** out) override {
    if (!out) return;
    auto* list = new ValueList();
    for (const auto& entry : m_entries) list->Add(Element::AsIn(entry.second));
    HandOut(list, out);
  }
  void Clear() override { m_entries.clear(); }
  uint32_t GetCount() override { return static_cast<uint32_t>(m_entries.size()); }

 protected:
  std::map<typename Key::Value, typename Element::Value> m_entries;
};

template <class Derived, class Itf, class Key, class Element, class KeyList, class ValueList>
class Gis_PersistentMapOf
    : public Gis_MapOf<Derived, Gis_Persistent<Derived, Itf>, Key, Element, KeyList, ValueList> {
 public:
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override {
    if (!stream) return 0;
    StreamSpan span(stream);
    WriteU32(stream, static_cast<uint32_t>(this->m_entries.size()));
    for (const auto& [key, value] : this->m_entries) {
      Key::Write(stream, context, key);
      Element::Write(stream, context, value);
    }
    return span.Moved();
  }

  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override {
    if (!stream) return 0;
    StreamSpan span(stream);
    this->m_entries.clear();
    int32_t count = 0;
    if (!ReadI32(stream, count)) return span.Moved();
    for (int32_t i = 0; i < count; ++i) {
      typename Key::Value key{};
      typename Element::Value value{};
      if (!Key::Read(stream, context, key) || !Element::Read(stream, context, value)) break;
      this->m_entries.insert_or_assign(std::move(key), std::move(value));
    }
    return span.Moved();
  }
};

}  // namespace korvath_map
