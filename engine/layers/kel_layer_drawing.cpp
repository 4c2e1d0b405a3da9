// A vector layer's drawing. Features are found through the R-tree and
// drawn straight from the geometry bytes of its leaf entries. An index
// node lying wholly in view that maps to less than 4 x 4 pixels is not
// descended, so a dense cluster at a small scale costs little; the pixels
// its box covers are filled in the layer symbol's colour instead, so that
// nothing under the drawn extent goes missing. The pass hands its state to
// the R-tree's callbacks through their pointer-sized user arguments: `a`
// the pass, `b` the display transformation.

#include <gdi/gdi.h>
#include <gdi/system_time.h>

#include <algorithm>
#include <optional>

#include "geo_stopwatch.h"
#include "geo_string.h"
#include "geometry/envelope_rect.h"
#include "geometry/geometry_stream.h"
#include "index/geo_region.h"
#include "layers/gis_kel_layer.h"
#include "layers/kel_labels.h"
#include "layers/progress_throttle.h"

namespace korvath_map {

namespace {

constexpr double kLeastReferenceScale = 0.01;
constexpr int32_t kAnnotationMode = 1;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kSelectionRed = 0x0000FF;
constexpr LONG kLeastNodePixels = 4;
constexpr int32_t kMeets = 1;  // IntersectsEnvelope: touching is enough

// The display behind a cache, its transformation and the box to query.
struct DrawTarget {
  Gis_ObjPtr<ITF_Display> display;
  Gis_ObjPtr<ITF_DisplayTrans> trans;
  Gis_EnvelopeRect box{};
};

bool TargetOf(ITF_DisplayCache* cache, const Gis_EnvelopeRect* extent, DrawTarget& out) {
  if (!out.display.QueryFrom(cache, L"Gis_Display") || !out.display->GetDisplayTrans(&out.trans) ||
      !out.trans)
    return false;
  if (extent) {
    out.box = *extent;
    EnvelopeNormalize(&out.box);
  } else {
    out.trans->GetVisibleExtent(&out.box);
  }
  return true;
}

Geo_Region RegionOf(const Gis_EnvelopeRect& e) {
  const double low[2] = {e.left, e.bottom}, high[2] = {e.right, e.top};
  return Geo_Region(low, high, 2);
}

// Puts the transformation's reference scale back however the pass ends.
class ReferenceScaleKept {
 public:
  explicit ReferenceScaleKept(ITF_DisplayTrans* trans) : m_trans(trans) {
    m_trans->GetReferenceScale(&m_scale);
  }
  ~ReferenceScaleKept() { m_trans->SetReferenceScale(&m_scale); }
  ReferenceScaleKept(const ReferenceScaleKept&) = delete;
  ReferenceScaleKept& operator=(const ReferenceScaleKept&) = delete;

 private:
  ITF_DisplayTrans* m_trans;
  double m_scale = 0;
};

// A cache the pass draws into before the target sees anything; removed
// however the pass ends.
class TemporaryCache {
 public:
  TemporaryCache(ITF_DisplayCache* cache, uint8_t spare)
      : m_cache(cache), m_id(cache->CreateCache(kWhite, spare, 0, SRCCOPY)) {}
  ~TemporaryCache() {
    if (m_id >= 0) m_cache->RemoveCache(m_id);
  }
  TemporaryCache(const TemporaryCache&) = delete;
  TemporaryCache& operator=(const TemporaryCache&) = delete;
  int32_t Id() const { return m_id; }

 private:
  ITF_DisplayCache* m_cache;
  int32_t m_id;
};

// Lends a leaf entry's bytes to the scratch stream for one draw. They
// belong to the R-tree's node and live only during the callback, so the
// stream lets go of them however the draw ends; it only reads them.
class LentBytes {
 public:
  LentBytes(Gis_MemoryStream* stream, const uint8_t* data, uint32_t length)
      : m_stream(stream),
        m_data(const_cast<uint8_t*>(data)),
        m_lent(stream->Attach(m_data, length) != 0) {}
  ~LentBytes() {
    if (m_lent) m_stream->Detach(m_data);
  }
  LentBytes(const LentBytes&) = delete;
  LentBytes& operator=(const LentBytes&) = delete;
  explicit operator bool() const { return m_lent; }

 private:
  Gis_MemoryStream* m_stream;
  uint8_t* m_data;
  bool m_lent;
};

// A solid brush, deleted however the pass ends.
class SolidBrush {
 public:
  explicit SolidBrush(COLORREF colour) : m_brush(CreateSolidBrush(colour)) {}
  ~SolidBrush() { DeleteObject(m_brush); }
  SolidBrush(const SolidBrush&) = delete;
  SolidBrush& operator=(const SolidBrush&) = delete;
  HBRUSH Get() const { return m_brush; }

 private:
  HBRUSH m_brush;
};

struct FeaturePass {
  ITF_DisplayCache* cache;
  int32_t cacheId;  // the temporary cache
  HDC cacheDC;      // of the temporary cache, for the nodes too small to walk
  HBRUSH nodeBrush;
  ITF_TrackCancel* cancel;
  Gis_MemoryStream* scratch;
  KelLabelQueue* labels;  // null without a label field
  ProgressTicks ticks;
};

struct SelectionPass {
  ITF_DisplayCache* cache;
  int32_t cacheId;
  ITF_TrackCancel* cancel;
  Gis_MemoryStream* scratch;
  KelSelection* selection;
  Gis_EnvelopeRect rect;  // the selection rectangle being queried
  ProgressTicks ticks;
  bool cancelled = false;
};

template <class Pass>
Pass& PassOf(uintptr_t a) {
  return *reinterpret_cast<Pass*>(a);
}

// The device pixels a node's box covers, edges included.
RECT NodePixels(ITF_DisplayTrans* trans, ITC_Shape* mbr) {
  Geo_Region box;
  mbr->getMBR(box);
  const Gis_EnvelopeRect e{box.getLow(0), box.getHigh(1), box.getHigh(0), box.getLow(1)};
  RECT device{};
  trans->EnvelopeToDeviceRect(&e, &device);
  return RECT{std::min(device.left, device.right), std::min(device.top, device.bottom),
              std::max(device.left, device.right) + 1, std::max(device.top, device.bottom) + 1};
}

bool BigEnough(const RECT& pixels) {
  return pixels.right - pixels.left > kLeastNodePixels ||
         pixels.bottom - pixels.top > kLeastNodePixels;
}

uint32_t NodeBigEnough(uintptr_t, uintptr_t b, uintptr_t, ITC_Shape* mbr) {
  return BigEnough(NodePixels(reinterpret_cast<ITF_DisplayTrans*>(b), mbr));
}

// Walks a node big enough to show its features apart; fills the pixels of
// a smaller one, which its features would nearly cover anyway.
uint32_t WalkOrFillNode(uintptr_t a, uintptr_t b, uintptr_t, ITC_Shape* mbr) {
  const RECT pixels = NodePixels(reinterpret_cast<ITF_DisplayTrans*>(b), mbr);
  if (BigEnough(pixels)) return 1;
  const FeaturePass& pass = PassOf<FeaturePass>(a);
  FillRect(pass.cacheDC, &pixels, pass.nodeBrush);
  return 0;
}

uint32_t DrawFeature(uintptr_t a, uintptr_t, uintptr_t, uintptr_t, ITC_Shape*, uint32_t id,
                     const uint8_t* data, uint32_t length) {
  FeaturePass& pass = PassOf<FeaturePass>(a);
  if (LentBytes lent{pass.scratch, data, length}) {
    if (!pass.labels) {
      pass.cache->DrawGeometryStreamInCache(pass.cacheId, pass.scratch);
    } else {
      Gis_ObjPtr<ITF_Geometry> geometry;
      GeometryFromStream(pass.scratch, geometry);
      if (geometry) {
        pass.cache->DrawGeometryInCache(pass.cacheId, geometry);
        pass.labels->Offer(id, geometry);
      }
    }
  }
  return ProgressThrottle(pass.ticks, pass.cancel, pass.cacheId, false);
}

uint32_t DrawSelected(uintptr_t a, uintptr_t, uintptr_t, uintptr_t, ITC_Shape*, uint32_t id,
                      const uint8_t* data, uint32_t length) {
  SelectionPass& pass = PassOf<SelectionPass>(a);
  KelSelection& selection = *pass.selection;
  {
    LentBytes lent{pass.scratch, data, length};
    if (!lent) return 0;
    Gis_ObjPtr<ITF_Geometry> geometry;
    GeometryFromStream(pass.scratch, geometry);
    if (!geometry || !geometry->IntersectsEnvelope(&pass.rect, kMeets)) return 0;
    if (selection.mode == KelSelection::kByIds && !selection.ids.count(int32_t(id))) return 0;
    if (selection.mode == KelSelection::kByEnvelopes) selection.ids.insert(int32_t(id));
    pass.scratch->Seek(0, kSeekBegin);
    pass.cache->DrawGeometryStreamInCache(pass.cacheId, pass.scratch);
  }
  if (selection.mode == KelSelection::kByEnvelopes && selection.singleEnvelope) return 1;
  pass.cancelled = ProgressThrottle(pass.ticks, pass.cancel, pass.cacheId, true) != 0;
  return pass.cancelled;
}

int32_t CancelResult(ITF_TrackCancel* cancel) {
  return cancel && cancel->Cancelled(0) ? kDrawCancelled : kDrawn;
}

}  // namespace

// A storage fault ends the query like a cancel: what was drawn stays and
// the pass finishes as usual, so the display is not left drawing.
void Gis_KelLayer::Query(Geo_QueryDataFn draw, Geo_QueryNodeFn node, uintptr_t pass,
                         ITF_DisplayTrans* trans, const Gis_EnvelopeRect& box) {
  try {
    m_index->intersectsWithQuery(draw, node, pass, reinterpret_cast<uintptr_t>(trans), 0, 0,
                                 RegionOf(box));
  } catch (const Geo_Exception&) {
  }
}

int32_t Gis_KelLayer::DrawContent(Gis_ObjPtr<ITF_DisplayCache> cache, int32_t targetId,
                                  const Gis_EnvelopeRect* extent,
                                  Gis_ObjPtr<ITF_TrackCancel> cancel) {
  if (!IsOpen()) return kDrawUnable;
  DrawTarget target;
  if (!TargetOf(cache.get(), extent, target)) return kDrawNoTarget;

  ReferenceScaleKept keptScale(target.trans.get());
  if (m_referenceScale > kLeastReferenceScale) {
    target.trans->SetReferenceScale(&m_referenceScale);
  } else if (m_meta.columnInfo->GetScaleMode() == kAnnotationMode) {
    double factor = 0;
    m_meta.columnInfo->GetReferenceScale(&factor);
    target.trans->SetReferenceScale(&factor);
  }

  TemporaryCache temporary(cache.get(), m_properties.userByte);
  cache->DrawCacheIntoCacheAt(targetId, temporary.Id(), 0, 0);
  cache->SetCacheSymbol(temporary.Id(), m_layerSymbol);
  if (!target.display->StartDrawing()) return kDrawNotStarted;

  COLORREF colour = 0;
  if (m_layerSymbol) m_layerSymbol->GetColor(&colour);
  const SolidBrush nodeBrush(colour);
  HDC cacheDC = nullptr;
  cache->GetCacheDC(temporary.Id(), &cacheDC);

  KelLabelQueue labels;
  FeaturePass pass{cache.get(),
                   temporary.Id(),
                   cacheDC,
                   nodeBrush.Get(),
                   cancel.get(),
                   m_scratch.get(),
                   m_labelField.empty() ? nullptr : &labels,
                   {}};
  ProgressThrottle(pass.ticks, nullptr, pass.cacheId, false);
  // The timing line costs a format; it is made only for a listener.
  std::optional<Geo_Stopwatch> watch;
  if (DebugOutputListening()) watch.emplace();
  Query(DrawFeature, WalkOrFillNode, reinterpret_cast<uintptr_t>(&pass), target.trans.get(),
        target.box);
  if (watch) {
    watch->mark(1);
    Geo_string line;
    line.format(L"总时间开销：%.6lf\n", watch->elapsed(0, 1));
    OutputDebugStringW(line.c_str());
  }
  labels.Draw(*m_db, m_labelField, cache.get(), temporary.Id());

  target.display->FinishDrawing();
  cache->DrawCacheIntoCacheAt(temporary.Id(), targetId, 0, 0);
  return CancelResult(cancel.get());
}

// Only the selection rectangles decide what is drawn; the extent is not
// used.
int32_t Gis_KelLayer::DrawSelectionContent(Gis_ObjPtr<ITF_DisplayCache> cache, int32_t cacheId,
                                           const Gis_EnvelopeRect* extent,
                                           Gis_ObjPtr<ITF_TrackCancel> cancel) {
  if (!IsOpen()) return kDrawUnable;
  DrawTarget target;
  if (!TargetOf(cache.get(), extent, target)) return kDrawNoTarget;

  Gis_ObjPtr<ITF_Symbol> red;
  GetLayerSymbol(&red);
  if (red) red->SetColor(kSelectionRed);
  cache->SetCacheSymbol(cacheId, red);
  if (!target.display->StartDrawing()) return kDrawNotStarted;

  SelectionPass pass{cache.get(), cacheId, cancel.get(), m_scratch.get(), &m_selection, {}, {}};
  ProgressThrottle(pass.ticks, nullptr, cacheId, true);
  for (const Gis_EnvelopeRect& rect : m_selection.rects) {
    pass.rect = rect;
    Query(DrawSelected, NodeBigEnough, reinterpret_cast<uintptr_t>(&pass), target.trans.get(),
          rect);
    if (pass.cancelled) break;
  }

  target.display->FinishDrawing();
  return CancelResult(cancel.get());
}

}  // namespace korvath_map
