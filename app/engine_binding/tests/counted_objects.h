#pragma once
// Engine objects that count their references and do nothing else, for the
// fake engine library and the binding's probe program: a plain object and
// a layer. Each binary that includes this keeps its own count of the
// objects alive.

#include "itf_layer.h"

namespace counted {

inline int g_liveObjects = 0;

// Every layer operation beyond the object's own answers 0 and does nothing.
class LayerStubs : public korvath_map::ITF_Layer {
 public:
  using Stream = korvath_map::ITF_StreamX;
  using Context = korvath_map::Gis_PersistContext;
  using Display = korvath_map::ITF_Display;
  using Cache = korvath_map::ITF_DisplayCache;
  using Cancel = korvath_map::ITF_TrackCancel;
  using Rect = korvath_map::Gis_EnvelopeRect;

  uint32_t Save(Stream*, Context*) override { return 0; }
  uint32_t Load(Stream*, Context*) override { return 0; }
  uint32_t SaveObject(Stream*, Context*) override { return 0; }
  uint32_t SaveObject(Stream*) override { return 0; }
  int32_t DrawInCache(Display*, int32_t, const Rect*, Cancel*) override { return 0; }
  int32_t Draw(Display*, const Rect*, Cancel*) override { return 0; }
  int32_t DrawToCache(Cache*, int32_t, const Rect*, Cancel*) override { return 0; }
  int32_t DrawSelectionToCache(Cache*, int32_t, const Rect*, Cancel*) override { return 0; }
  int GetExtent(Rect*) override { return 0; }
  int32_t GetMapUnits() override { return 0; }
  int GetScaleFactor(double*) override { return 0; }
  void SetName(const wchar_t*) override {}
  const wchar_t* GetName() override { return L""; }
  void SetVisible(uint8_t) override {}
  uint8_t IsVisible() override { return 0; }
  void SetUserByte(uint8_t) override {}
  uint8_t GetUserByte() override { return 0; }
  void SetScaleRange(double, double) override {}
  void GetScaleRange(double*, double*) override {}
  void SetUserValue(int32_t) override {}
  int32_t GetUserValue() override { return 0; }
  void SetSelectable(uint8_t) override {}
  uint8_t IsSelectable() override { return 0; }
  int32_t SelectByEnvelope(const Rect*, int32_t, uint8_t) override { return 0; }
  int32_t SetSelectEnvelope(const Rect*) override { return 0; }
  int32_t SubtractSelectEnvelope(const Rect*, int32_t) override { return 0; }
  int32_t GetSelectionCount() override { return 0; }
  void ClearSelection() override {}

 protected:
  ~LayerStubs() = default;
};

// Born with the one reference its maker hands out; gone with the last.
template <class Interface>
class Counted final : public Interface {
 public:
  Counted() { ++g_liveObjects; }

  void Reserved() override {}
  uint32_t AddRef() override { return ++m_count; }
  uint32_t Release() override {
    const uint32_t left = --m_count;
    if (left == 0) delete this;
    return left;
  }
  uint32_t GetRefCount() override { return m_count; }
  int QueryInterface(const wchar_t*, void** out) override {
    if (out) *out = nullptr;
    return 0;
  }
  const wchar_t* GetClassName() override { return L"Counted"; }
  int Clone(korvath_map::ITF_Obj**) override { return 0; }

 private:
  ~Counted() { --g_liveObjects; }

  uint32_t m_count = 1;
};

using Object = Counted<korvath_map::ITF_Obj>;
using Layer = Counted<LayerStubs>;

}  // namespace counted
