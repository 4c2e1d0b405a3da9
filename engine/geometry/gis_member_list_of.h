#pragma once
// The one design behind polylines (lists of paths) and polygons (lists of
// rings): an ordered list of held member objects, shared with whoever
// else holds them, never the same object twice. The geometry slots ask
// the members in list order; a member without extent or measure adds
// nothing.

#include <algorithm>
#include <vector>

#include "geometry/gis_geometry.h"

namespace korvath_map {

template <class Derived, class Itf, class Member, class MemberClass>
class Gis_MemberListOf : public Gis_Geometry<Derived, Itf> {
 public:
  // Deep: new member objects with the same vertices and flags.
  Derived* Copy() const {
    auto* copy = new (std::nothrow) Derived();
    if (!copy) return nullptr;
    for (const auto& member : m_members) {
      Gis_ObjPtr<Member> own(CopyOf(member.get()));
      if (!own) {
        delete copy;
        return nullptr;
      }
      copy->m_members.push_back(own);
    }
    return copy;
  }

  int GetEnvelope(Gis_EnvelopeRect* out) override {
    if (!out) return 0;
    bool found = false;
    for (const auto& member : m_members) {
      Gis_EnvelopeRect e;
      if (!member->GetEnvelope(found ? &e : out)) continue;
      if (!found) {
        found = true;
        continue;
      }
      if (e.left < out->left) out->left = e.left;
      if (e.right > out->right) out->right = e.right;
      if (e.top > out->top) out->top = e.top;
      if (e.bottom < out->bottom) out->bottom = e.bottom;
    }
    return found;
  }
  int IntersectsEnvelope(const Gis_EnvelopeRect* envelope, int32_t mode) override {
    for (const auto& member : m_members)
      if (member->IntersectsEnvelope(envelope, mode)) return 1;
    return 0;
  }
  int Move(const double* dx, const double* dy) override {
    for (const auto& member : m_members) member->Move(dx, dy);
    return 1;
  }
  void Clear() override { m_members.clear(); }

  // The member at index into *out: 1, or 0 past the end.
  int MemberAt(uint32_t index, Gis_ObjPtr<Member>* out) const {
    if (index >= m_members.size()) return 0;
    *out = m_members[index].get();
    return 1;
  }

 protected:
  int AddMember(Member* member) {
    if (!member) return 0;
    for (const auto& held : m_members)
      if (held.get() == member) return 0;
    m_members.emplace_back(member);
    return 1;
  }
  int RemoveMember(uint32_t index) {
    if (index >= m_members.size()) return 0;
    m_members.erase(m_members.begin() + index);
    return 1;
  }
  int GiveMember(Member** out, uint32_t index) {
    if (!out || index >= m_members.size()) return 0;
    *out = m_members[index].get();
    (*out)->AddRef();
    return 1;
  }
  uint32_t MemberCount() const { return static_cast<uint32_t>(m_members.size()); }
  // Adds up what `measure` gives for each member that can be measured.
  template <class Measure>
  double Sum(Measure measure) const {
    double total = 0;
    for (const auto& member : m_members) {
      double value = 0;
      if ((member.get()->*measure)(&value)) total += value;
    }
    return total;
  }

  std::vector<Gis_ObjPtr<Member>> m_members;  // list order, one reference each

 private:
  // A new member object with the same vertices and flags as `source`.
  static MemberClass* CopyOf(Member* source) {
    auto* copy = new (std::nothrow) MemberClass();
    if (!copy) return nullptr;
    Gis_PointXYZ point;
    uint8_t flag = 0;
    for (uint32_t i = 0; source->GetPoint(i, &point, &flag); ++i) copy->AddPoint(&point, flag);
    return copy;
  }
};

}  // namespace korvath_map
