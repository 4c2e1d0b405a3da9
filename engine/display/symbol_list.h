#pragma once
// The ordered symbol list that composites and the symbol library hold:
// one counted reference per entry, the same object possibly standing more
// than once, never a null entry. Its part of their records:
//
//   count    u32
//   members  count object records (object_record.h), in list order,
//            written with the save's context: an object written before in
//            the same save (a member standing twice, or one shared with
//            another holder) is written as its id alone and read back as
//            the same object.

#include <algorithm>
#include <vector>

#include "display/gis_symbol.h"

namespace korvath_map {

// Reads the count of a members part; false when the bytes left cannot
// hold that many records (each holds its id at least), so a damaged count
// is refused before anything is read.
bool ReadMemberCount(ITF_StreamX* stream, uint32_t& count);

template <class T>
class SymbolList {
 public:
  uint32_t Count() const { return static_cast<uint32_t>(m_items.size()); }
  bool Has(uint32_t index) const { return index < m_items.size(); }
  // Only for an index the list has.
  T* At(uint32_t index) const { return m_items[index].get(); }

  // Every entry, in list order.
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

  void Append(T* symbol) { m_items.emplace_back(symbol); }
  void AppendAll(const SymbolList& other) {
    m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
  }
  void Replace(uint32_t index, T* symbol) { m_items[index] = symbol; }
  bool RemoveAt(uint32_t index) {
    if (!Has(index)) return false;
    m_items.erase(m_items.begin() + index);
    return true;
  }
  void Clear() { m_items.clear(); }

  // Moves the first entry that is `symbol` (the same object, not an equal
  // one) so that it stands at `index`; other entries of that object stay
  // where they are, so a move never changes the count. False when the
  // index is out of range or the object is not in the list.
  bool Move(T* symbol, uint32_t index) {
    if (!Has(index)) return false;
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&](const Gis_ObjPtr<T>& item) {
      return item.get() == symbol;
    });
    if (found == m_items.end()) return false;
    if (static_cast<uint32_t>(found - m_items.begin()) < index)
      std::rotate(found, found + 1, m_items.begin() + index + 1);
    else
      std::rotate(m_items.begin() + index, found, found + 1);
    return true;
  }

  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) const {
    StreamSpan span(stream);
    WriteU32(stream, Count());
    for (const Gis_ObjPtr<T>& item : m_items) item->SaveObject(stream, context);
    return span.Moved();
  }

  // Reads a members part into `into`, which the caller keeps aside until
  // the whole record is read. A member record that gives no object (of a
  // class that cannot be rebuilt), an object without interface `name`, or
  // one `accept` turns down, is left out. False when the count or a member
  // record does not fit in the bytes left.
  template <class Accept>
  static bool Read(ITF_StreamX* stream, Gis_PersistContext* context, const wchar_t* name,
                   Accept accept, SymbolList& into) {
    uint32_t count = 0;
    if (!ReadMemberCount(stream, count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
      Gis_ObjPtr<T> member;
      if (!ReadMember(stream, context, name, member)) return false;
      if (member && accept(member.get())) into.Append(member.get());
    }
    return true;
  }

 private:
  std::vector<Gis_ObjPtr<T>> m_items;  // position 0 first
};

}  // namespace korvath_map
