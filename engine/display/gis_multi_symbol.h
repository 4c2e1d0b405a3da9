#pragma once
// What the three composite symbols (point, line, fill) share. A composite
// draws nothing itself: every draw goes to each member in list order, so
// later members paint over earlier ones. It hands its colour (to members
// whose flag is 0) and its placement down to them; members are shared,
// not copied, so their other holders see that too.
//
// A composite never holds a composite of its own class (AddSymbol,
// SetSymbolAt and Load all refuse one) and holds only symbols of its own
// kind, so it can never reach itself through its members, where Prepare,
// Draw and Save would recurse without end.
//
// The record is described in gis_multi_symbol.cpp.
//
// A composite class derives from
// Gis_MultiSymbolOf<Derived, Itf, Member, Placement> and supplies kKind,
// kClassName, kNames and kMemberName (the kind interface its members are
// asked for). Placement holds what the composite imposes on its members:
//   void Write(ITF_StreamX*) const;  bool Read(ITF_StreamX*);  (whole or false)
//   void PushTo(Member*) const;

#include <algorithm>

#include "core/gis_class_registry.h"
#include "display/gis_symbol.h"
#include "display/symbol_list.h"
#include "geometry/geometry_stream.h"

namespace korvath_map {

void WriteMultiColour(ITF_StreamX* stream, COLORREF colour, uint8_t flag);
// False when the remaining bytes do not hold the colour and the flag.
bool ReadMultiColour(ITF_StreamX* stream, COLORREF& colour, uint8_t& flag);

template <class Derived, class Itf, class Member, class Placement>
class Gis_MultiSymbolOf : public Gis_Symbol<Derived, Itf> {
  using Base = Gis_Symbol<Derived, Itf>;

 public:
  struct Body {
    COLORREF colour = 0;
    uint8_t flag = 0;
    Placement placement;
    SymbolList<Member> members;
  };

  // Binds the composite and every current member to the same three; a
  // member added later waits for the next Prepare.
  int Prepare(HDC dc, ITF_DisplayTrans* trans, int32_t rop2) override {
    if (!Base::Prepare(dc, trans, rop2)) return 0;
    for (const auto& member : m_members) member->Prepare(dc, trans, rop2);
    return 1;
  }

  // Each member checks its own binding and clips as its kind does.
  int Draw(Gis_ObjPtr<ITF_Geometry> geometry) override {
    if (!geometry) return 0;
    for (const auto& member : m_members) member->Draw(geometry);
    return 1;
  }

  // Every member reads the same record. The stream ends past the record
  // when any member read it, also when a member added since the last
  // Prepare read nothing; without members the record is read and dropped.
  uint32_t DrawStream(Gis_ObjPtr<ITF_StreamX> stream) override {
    if (!this->Bound() || !stream) return 0;
    const uint32_t start = stream->GetPosition();
    if (m_members.Count() == 0) {
      Gis_ObjPtr<ITF_Geometry> dropped;
      return GeometryFromStream(stream, dropped);
    }
    uint32_t end = start;
    for (const auto& member : m_members) {
      stream->Seek(start, kSeekBegin);
      member->DrawStream(stream);
      end = std::max(end, stream->GetPosition());
    }
    stream->Seek(end, kSeekBegin);
    return end - start;
  }

  int DrawRecord(const uint8_t* record) override {
    for (const auto& member : m_members) member->DrawRecord(record);
    return 1;
  }

  // A member whose flag is set keeps its own colour.
  int SetColor(COLORREF colour) override {
    this->m_colour = colour;
    for (const auto& member : m_members) {
      uint8_t flag = 0;
      member->GetFlag(&flag);
      if (flag == 0) member->SetColor(colour);
    }
    return 1;
  }

  // The first member gives the composite its colour; later ones do not.
  int AddSymbol(Member* symbol) override {
    if (!Takes(symbol)) return 0;
    m_placement.PushTo(symbol);
    m_members.Append(symbol);
    TakeColourOfOnlyMember();
    return 1;
  }
  int SetSymbolAt(Member* symbol, uint32_t index) override {
    if (!m_members.Has(index) || !Takes(symbol)) return 0;
    m_placement.PushTo(symbol);
    m_members.Replace(index, symbol);
    TakeColourOfOnlyMember();
    return 1;
  }
  int RemoveSymbolAt(uint32_t index) override { return m_members.RemoveAt(index); }
  int GetSymbolAt(Member** out, uint32_t index) override {
    if (!out) return 0;
    *out = nullptr;
    if (!m_members.Has(index)) return 0;
    Member* member = m_members.At(index);
    member->AddRef();
    *out = member;
    return 1;
  }
  int MoveSymbol(Member* symbol, uint32_t index) override { return m_members.Move(symbol, index); }
  uint32_t GetSymbolCount() override { return m_members.Count(); }
  void RemoveAllSymbols() override { m_members.Clear(); }

  void SaveBody(ITF_StreamX* stream, Gis_PersistContext* context) {
    WriteMultiColour(stream, this->m_colour, this->m_flag);
    m_placement.Write(stream);
    m_members.Save(stream, context);
  }
  // Members the composite would not take are left out, as AddSymbol would
  // refuse them: records of another kind, or of its own class (a record
  // that holds the composite itself among them).
  bool ReadBody(ITF_StreamX* stream, Gis_PersistContext* context, Body& body) {
    return ReadMultiColour(stream, body.colour, body.flag) && body.placement.Read(stream) &&
           SymbolList<Member>::Read(
               stream, context, Derived::kMemberName,
               [](Member* member) { return !OfOwnClass(member); }, body.members);
  }
  // The colour stays the record's; the members get the placement read.
  void CommitBody(Body&& body) {
    this->m_colour = body.colour;
    this->m_flag = body.flag;
    m_placement = body.placement;
    m_members = std::move(body.members);
    PushPlacement();
  }
  // Members are copied and added as AddSymbol adds them (so the copy's
  // colour becomes its first member's); a member that cannot be copied is
  // left out.
  void CopyBodyTo(Derived& copy) const {
    copy.m_placement = m_placement;
    for (const auto& member : m_members) {
      if (auto twin = CloneMember<Member>(member.get(), Derived::kMemberName))
        copy.AddSymbol(twin.get());
    }
  }

 protected:
  Gis_MultiSymbolOf(int32_t id, const wchar_t* name, COLORREF colour) : Base(id, name, colour) {}
  ~Gis_MultiSymbolOf() = default;

  void PushPlacement() {
    for (const auto& member : m_members) m_placement.PushTo(member.get());
  }

  using Base::Fetch;
  using Base::Store;

  // Stores one placement value and pushes the placement to every member.
  int StoreAndPush(const double* value, double& into) {
    if (!Store(value, into)) return 0;
    PushPlacement();
    return 1;
  }
  // The point and line composites' scale: below 0 (or not a number)
  // refused, 0 taken.
  int StoreScale(const double* scale) {
    if (scale && !(*scale >= 0.0)) return 0;
    return StoreAndPush(scale, m_placement.scale);
  }

  // A new symbol of the named class, set up by `setup` and added as
  // AddSymbol adds; 0 when the class cannot be made. By name, as the
  // simple symbols are classes of their own that need nothing of this one.
  template <class Simple, class Setup>
  int AddNew(const wchar_t* className, const wchar_t* name, Setup setup) {
    Gis_ObjPtr<Simple> made = CreateObjectAs<Simple>(className, name);
    if (!made) return 0;
    setup(made.get());
    return AddSymbol(made.get());
  }

  Placement m_placement;

 private:
  static bool OfOwnClass(ITF_Obj* symbol) {
    Gis_ObjPtr<ITF_Obj> same;
    return same.QueryFrom(symbol, Derived::kClassName);
  }
  static bool Takes(Member* symbol) { return symbol && !OfOwnClass(symbol); }

  void TakeColourOfOnlyMember() {
    if (m_members.Count() == 1) m_members.At(0)->GetColor(&this->m_colour);
  }

  SymbolList<Member> m_members;
};

}  // namespace korvath_map
