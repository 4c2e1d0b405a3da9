#pragma once
// What every symbol class shares: the common state, the ITF_Symbol slots
// that behave alike, Clone, and the record body's common head with an
// all-or-nothing Save and Load around the class's own part.
//
// The head is described in gis_symbol.cpp.
//
// A class built on Gis_Symbol<Derived, Itf> supplies:
//   static constexpr int32_t kKind;               a SymbolKind
//   struct Body;                                  its part of the record
//   void SaveBody(ITF_StreamX*, Gis_PersistContext*);
//   bool ReadBody(ITF_StreamX*, Gis_PersistContext*, Body&);  false when
//                                                 the record does not hold it
//   void CommitBody(Body&&);                      takes a body read whole
//   void CopyBodyTo(Derived& copy) const;         what Clone copies of it
//   Draw, DrawStream and DrawRecord.
// Derived must be default-constructible (its class factory makes it so).

#include <new>
#include <string>
#include <utility>

#include "core/gis_persistent.h"
#include "core/stream_io.h"
#include "display/render_context.h"
#include "itf_symbol.h"

namespace korvath_map {

// The common head of a symbol record.
struct SymbolHead {
  int32_t id = -1;
  int32_t rop2 = R2_COPYPEN;
  std::wstring name;
};

uint32_t WriteSymbolHead(ITF_StreamX* stream, const SymbolHead& head);
// False, with the stream somewhere inside the head, when the remaining
// bytes do not hold it whole.
bool ReadSymbolHead(ITF_StreamX* stream, SymbolHead& head);

// A member object of a symbol record (a dash template, a point symbol) is
// an object record written with the save's context, so that a member held
// by several symbols of one save is written once. No member: a record
// without class (id 0, no name), which reads back as none.
void WriteMember(ITF_StreamX* stream, ITF_Persist* member, Gis_PersistContext* context);

// Reads one member record into `out` as its interface `name`: false when
// the record is cut short (the symbol then refuses its own record); a
// record that gives no object, or one without that interface, leaves `out`
// null.
template <class Itf>
bool ReadMember(ITF_StreamX* stream, Gis_PersistContext* context, const wchar_t* name,
                Gis_ObjPtr<Itf>& out) {
  Gis_ObjPtr<ITF_Obj> read;
  if (LoadMemberObject(stream, &read, context) == 0) return false;
  out.QueryFrom(read.get(), name);
  return true;
}

// A copy of a member for a cloned symbol, asked for its interface `name`;
// null when there is no member or it could not be copied.
template <class Itf>
Gis_ObjPtr<Itf> CloneMember(Itf* member, const wchar_t* name) {
  Gis_ObjPtr<Itf> copy;
  ITF_Obj* raw = nullptr;
  if (!member || !member->Clone(&raw)) return copy;
  copy.QueryFrom(raw, name);
  raw->Release();
  return copy;
}

template <class Derived, class Itf>
class Gis_Symbol : public Gis_Persistent<Derived, Itf> {
 public:
  int SetId(const int32_t* id) override {
    if (!id) return 0;
    m_head.id = *id;
    return 1;
  }
  int32_t GetId() override { return m_head.id; }
  int SetName(const wchar_t* name) override {
    if (!name) return 0;
    m_head.name = name;
    return 1;
  }
  const wchar_t* GetName() override { return m_head.name.c_str(); }
  int GetDC(HDC* out) override {
    if (!out) return 0;
    *out = m_dc;
    return 1;
  }
  int GetDisplayTrans(ITF_DisplayTrans** out) override {
    if (!out || !m_trans) return 0;
    m_trans->AddRef();
    *out = m_trans.get();
    return 1;
  }
  int GetROP2(int32_t* out) override {
    if (!out) return 0;
    *out = m_head.rop2;
    return 1;
  }
  int Prepare(HDC dc, ITF_DisplayTrans* trans, int32_t rop2) override {
    if (!trans) return 0;
    Bind(dc, trans, rop2);
    return 1;
  }
  int SetColor(COLORREF colour) override {
    m_colour = colour;
    return 1;
  }
  int GetColor(COLORREF* out) override {
    if (!out) return 0;
    *out = m_colour;
    return 1;
  }
  void SetFlag(uint8_t flag) override { m_flag = flag; }
  void GetFlag(uint8_t* out) override {
    if (out) *out = m_flag;
  }
  int32_t GetKind() override { return Derived::kKind; }

  // A new symbol of the class with the persisted state copied; it is not
  // bound, and what an owner imposed (placement) is not copied.
  int Clone(ITF_Obj** out) override {
    if (!out) return 0;
    Derived* copy = new (std::nothrow) Derived();
    if (!copy) return 0;
    copy->m_head = m_head;
    copy->m_colour = m_colour;
    copy->m_flag = m_flag;
    Self().CopyBodyTo(*copy);
    return HandOut(copy, out);
  }

  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override {
    if (!stream) return 0;
    StreamSpan span(stream);
    WriteSymbolHead(stream, m_head);
    Self().SaveBody(stream, context);
    return span.Moved();
  }

  // All or nothing: a record that does not hold the head and the whole
  // body is refused with 0, the stream put back and the symbol unchanged.
  // The binding (context, transformation) stays; the mode becomes the
  // record's.
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override {
    if (!stream) return 0;
    StreamSpan span(stream);
    uint32_t start = stream->GetPosition();
    SymbolHead head;
    typename Derived::Body body;
    if (!ReadSymbolHead(stream, head) || !Self().ReadBody(stream, context, body)) {
      stream->Seek(start, kSeekBegin);
      return 0;
    }
    m_head = std::move(head);
    Self().CommitBody(std::move(body));
    return span.Moved();
  }

 protected:
  Gis_Symbol(int32_t id, const wchar_t* name, COLORREF colour) : m_colour(colour) {
    m_head.id = id;
    m_head.name = name;
  }
  ~Gis_Symbol() = default;

  // Binds what the following draws use; a null transformation unbinds.
  void Bind(HDC dc, ITF_DisplayTrans* trans, int32_t rop2) {
    m_dc = dc;
    m_trans = trans;
    m_head.rop2 = rop2;
  }
  bool Bound() const { return static_cast<bool>(m_trans); }
  // What the setters and getters of a value behind a pointer do: refuse a
  // null one with 0.
  template <class T>
  static int Store(const T* value, T& into) {
    if (!value) return 0;
    into = *value;
    return 1;
  }
  template <class T>
  static int Fetch(const T& value, T* out) {
    if (!out) return 0;
    *out = value;
    return 1;
  }
  // The factor and resolution of a draw call; only while bound.
  RenderContext ReadContext() const { return ReadRenderContext(m_trans.get()); }

  SymbolHead m_head;                     // id, raster-operation mode, name
  HDC m_dc = nullptr;                    // borrowed from the caller
  Gis_ObjPtr<ITF_DisplayTrans> m_trans;  // null while unbound
  COLORREF m_colour;                     // 0x00BBGGRR
  uint8_t m_flag = 0;                    // nonzero: a composite leaves the colour alone

 private:
  Derived& Self() { return static_cast<Derived&>(*this); }
  const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

}  // namespace korvath_map
