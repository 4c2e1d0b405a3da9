#pragma once
// The one design behind the five value lists: a contiguous sequence in
// insertion order, no sorting, no uniqueness.
//
// Body of a persistable list (Save writes it, Load reads it):
//
//   count     u32
//   elements  count elements, in index order (list_elements.h)
//
// Load appends to what the list holds (a list made by a load starts empty).
// It stops at the end of the stream instead of trusting the count, so a
// damaged count cannot make it append billions of empty elements.

#include <new>
#include <vector>

#include "core/gis_persistent.h"
#include "core/list_elements.h"
#include "core/stream_io.h"

namespace korvath_map {

template <class Derived, class Base, class Element>
class Gis_ListOf : public Base {
 public:
  using In = typename Element::In;
  using Out = typename Element::Out;

  int Clone(ITF_Obj** out) override {
    if (!out) return 0;
    auto* copy = new (std::nothrow) Derived();
    if (!copy) return 0;
    copy->m_items.reserve(m_items.size());
    for (const auto& item : m_items) copy->m_items.push_back(Element::Copy(item));
    return HandOut(copy, out);
  }

  int Add(In value) override {
    m_items.push_back(Element::Make(value));
    return 1;
  }
  int SetAt(uint32_t index, In value) override {
    if (index >= m_items.size()) return 0;
    m_items[index] = Element::Make(value);
    return 1;
  }
  int GetAt(uint32_t index, Out* out) override {
    if (index >= m_items.size() || !out) return 0;
    return Element::Give(m_items[index], out);
  }
  void Clear() override { m_items.clear(); }
  int Resize(uint32_t count) override {
    m_items.resize(count);
    return Element::kResizeResult;
  }
  uint32_t GetCount() override { return static_cast<uint32_t>(m_items.size()); }

 protected:
  std::vector<typename Element::Value> m_items;
};

template <class Derived, class Itf, class Element>
class Gis_PersistentListOf : public Gis_ListOf<Derived, Gis_Persistent<Derived, Itf>, Element> {
 public:
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override {
    if (!stream) return 0;
    StreamSpan span(stream);
    WriteU32(stream, static_cast<uint32_t>(this->m_items.size()));
    for (const auto& item : this->m_items) Element::Write(stream, context, item);
    return span.Moved();
  }

  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override {
    if (!stream) return 0;
    StreamSpan span(stream);
    uint32_t count = 0;
    if (!ReadU32(stream, count)) return span.Moved();
    for (uint32_t i = 0; i < count; ++i) {
      typename Element::Value item{};
      if (!Element::Read(stream, context, item)) break;
      this->m_items.push_back(std::move(item));
    }
    return span.Moved();
  }
};

}  // namespace korvath_map
