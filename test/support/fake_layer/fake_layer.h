#pragma once
// A small editable layer for the layer and map tests: it paints one solid
// square into the cache it is given (its selection as a second square),
// reports the extent, map units, scale range and selection count it is
// told, can stop at a pending input or answer a fixed result, and counts
// the edit steps the map sends it. Its record body is its colour, so a
// loaded map paints as the saved one did. Registered as "FakeLayer".

#include <optional>

#include <gdi/gdi.h>

#include "core/gis_persistent.h"
#include "core/stream_io.h"
#include "layers/gis_custom_edit_layer.h"

namespace korvath_map::test {

struct EditCalls {
  int begin = 0, undo = 0, redo = 0, discard = 0, save = 0, modified = 0, flush = 0;
  bool operator==(const EditCalls&) const = default;
};

class FakeLayer final : public Gis_Persistent<FakeLayer, Gis_CustomEditLayer> {
 public:
  static constexpr const wchar_t* kClassName = L"FakeLayer";
  static constexpr Gis_InterfaceName kNames[] = {
      {L"ITF_Obj", 0},   {L"ITF_Persist", 0},   {L"Gis_Persist", 0},
      {L"ITF_Layer", 0}, {L"ITF_EditLayer", 1}, {L"FakeLayer", 0},
  };

  FakeLayer() = default;
  FakeLayer(const wchar_t* name, COLORREF colour, RECT square = {0, 0, 480, 640})
      : colour(colour), square(square) {
    SetName(name);
  }

  COLORREF colour = 0x0000FF;
  RECT square{0, 0, 480, 640};
  COLORREF selectionColour = 0x00FF00;
  RECT selectionSquare{0, 0, 10, 10};
  std::optional<Gis_EnvelopeRect> extent;
  int32_t mapUnits = kUnitsDegree;
  double minScale = 0, maxScale = 0;
  bool stopsAtInput = false;      // polls the cancel object first
  std::optional<int32_t> answer;  // a fixed draw result instead of painting
  int32_t modified = 0;           // what IsModified answers
  int32_t selected = 0;           // what GetSelectionCount answers
  int drawn = 0, selectionDrawn = 0;
  Gis_ObjPtr<ITF_TrackCancel> cancelSeen;  // what its last drawing was handed
  EditCalls calls;

  int GetExtent(Gis_EnvelopeRect* out) override {
    if (!extent || !out) return 0;
    *out = *extent;
    return 1;
  }
  int32_t GetMapUnits() override { return mapUnits; }
  int GetScaleFactor(double* out) override {
    if (out) *out = 1.0;
    return 1;
  }
  int32_t SelectByEnvelope(const Gis_EnvelopeRect*, int32_t, uint8_t) override { return 1; }
  int32_t SetSelectEnvelope(const Gis_EnvelopeRect*) override { return 1; }
  int32_t SubtractSelectEnvelope(const Gis_EnvelopeRect*, int32_t) override { return 1; }
  int32_t GetSelectionCount() override { return selected; }
  void ClearSelection() override { selected = 0; }

  int32_t BeginOperation() override { return ++calls.begin, 1; }
  int32_t Undo() override { return ++calls.undo, 1; }
  int32_t Redo() override { return ++calls.redo, 1; }
  int32_t DiscardEdits() override { return ++calls.discard, 1; }
  int32_t SaveEdits() override { return ++calls.save, 1; }
  int32_t IsModified() override { return ++calls.modified, modified; }
  int32_t Flush() override { return ++calls.flush, 1; }

 protected:
  uint32_t SaveExtra(ITF_StreamX* stream, Gis_PersistContext*) override {
    return WriteU32(stream, colour) ? 4 : 0;
  }
  uint32_t LoadExtra(ITF_StreamX* stream, Gis_PersistContext*) override {
    return ReadU32(stream, colour) ? 4 : 0;
  }
  int32_t DrawContent(Gis_ObjPtr<ITF_DisplayCache> cache, int32_t id, const Gis_EnvelopeRect*,
                      Gis_ObjPtr<ITF_TrackCancel> cancel) override {
    cancelSeen = cancel;
    if (stopsAtInput && cancel && cancel->Cancelled(0)) return kDrawCancelled;
    if (answer) return *answer;
    ++drawn;
    Paint(cache.get(), id, square, colour);
    return kDrawn;
  }
  int32_t DrawSelectionContent(Gis_ObjPtr<ITF_DisplayCache> cache, int32_t id,
                               const Gis_EnvelopeRect*, Gis_ObjPtr<ITF_TrackCancel>) override {
    if (!cache) return kDrawNoTarget;
    ++selectionDrawn;
    Paint(cache.get(), id, selectionSquare, selectionColour);
    return kDrawn;
  }
  void SetScaleRangeImpl(double lo, double hi) override { minScale = lo, maxScale = hi; }
  void GetScaleRangeImpl(double* lo, double* hi) override { *lo = minScale, *hi = maxScale; }

 private:
  static void Paint(ITF_DisplayCache* cache, int32_t id, const RECT& box, COLORREF colour) {
    HDC dc = nullptr;
    if (!cache->GetCacheDC(id, &dc) || !dc) return;
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &box, brush);
    DeleteObject(brush);
  }
};

}  // namespace korvath_map::test
