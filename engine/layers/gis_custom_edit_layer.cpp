#include "gis_custom_edit_layer.h"

#include "layer_cache_drawing.h"
#include "stream_io.h"
#include "string_record.h"

namespace korvath_map {

namespace {
constexpr double kNoLimit = 0.0001;
}

bool OutsideScaleRange(double scale, double minScale, double maxScale) {
  return (minScale > kNoLimit && scale > minScale) || (maxScale > kNoLimit && scale < maxScale);
}

double CacheDisplayScale(ITF_DisplayCache* cache) {
  Gis_ObjPtr<ITF_Display> display;
  Gis_ObjPtr<ITF_DisplayTrans> trans;
  if (!display.QueryFrom(cache, L"Gis_Display") || !display->GetDisplayTrans(&trans) || !trans)
    return 0;
  double scale = 0;
  trans->GetScale(&scale);
  return scale;
}

uint32_t Gis_CustomEditLayer::Save(ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream) return 0;
  StreamSpan span(stream);
  WriteI32(stream, m_userValue);
  WriteU8(stream, m_visible);
  WriteU8(stream, m_userByte);
  WriteU8(stream, m_selectable);
  WriteU8(stream, 0);
  WriteWString(stream, m_name);
  SaveExtra(stream, context);
  return span.Moved();
}

// A record cut short changes nothing; the bytes it had are still consumed.
uint32_t Gis_CustomEditLayer::Load(ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream) return 0;
  StreamSpan span(stream);
  int32_t userValue = 0;
  uint8_t visible = 0, userByte = 0, selectable = 0, reserved = 0;
  if (!ReadI32(stream, userValue) || !ReadU8(stream, visible) || !ReadU8(stream, userByte) ||
      !ReadU8(stream, selectable) || !ReadU8(stream, reserved))
    return span.Moved();
  std::wstring name;
  ReadWString(stream, name);
  m_userValue = userValue;
  m_visible = visible;
  m_userByte = userByte;
  m_selectable = selectable;
  m_name = name;
  LoadExtra(stream, context);
  return span.Moved();
}

bool Gis_CustomEditLayer::OutsideScaleRange(ITF_DisplayCache* cache) {
  double minScale = 0, maxScale = 0;
  GetScaleRangeImpl(&minScale, &maxScale);
  return korvath_map::OutsideScaleRange(CacheDisplayScale(cache), minScale, maxScale);
}

int32_t Gis_CustomEditLayer::DrawChecked(Gis_ObjPtr<ITF_DisplayCache> cache, int32_t cacheId,
                                         const Gis_EnvelopeRect* extent,
                                         Gis_ObjPtr<ITF_TrackCancel> cancel) {
  if (!m_visible) return kDrawHidden;
  if (OutsideScaleRange(cache.get())) return kDrawOutOfScale;
  return DrawContent(cache, cacheId, extent, cancel);
}

int32_t Gis_CustomEditLayer::DrawToCache(ITF_DisplayCache* cache, int32_t cacheId,
                                         const Gis_EnvelopeRect* extent, ITF_TrackCancel* cancel) {
  if (!cache) return kDrawNoTarget;
  return DrawChecked(cache, cacheId, extent, cancel);
}

int32_t Gis_CustomEditLayer::Draw(ITF_Display* display, const Gis_EnvelopeRect* extent,
                                  ITF_TrackCancel* cancel) {
  if (!display) return kDrawNoTarget;
  if (!m_visible) return kDrawHidden;
  return DrawInLayerCache(display, [&](ITF_DisplayCache* cache, int32_t id) {
    return DrawChecked(cache, id, extent, cancel);
  });
}

int32_t Gis_CustomEditLayer::DrawInCache(ITF_Display* display, int32_t cacheId,
                                         const Gis_EnvelopeRect* extent, ITF_TrackCancel* cancel) {
  if (!display) return kDrawNoTarget;
  if (!m_visible) return kDrawHidden;
  Gis_ObjPtr<ITF_DisplayCache> cache = CacheOf(display);
  if (!cache) return kDrawNoTarget;
  if (cacheId >= 0) return DrawChecked(cache, cacheId, extent, cancel);
  return DrawInTemporaryCache(cache.get(), display->GetBackColor(),
                              [&](ITF_DisplayCache* temporary, int32_t id) {
                                return DrawChecked(temporary, id, extent, cancel);
                              });
}

// The selection of a hidden layer is highlighted too.
int32_t Gis_CustomEditLayer::DrawSelectionToCache(ITF_DisplayCache* cache, int32_t cacheId,
                                                  const Gis_EnvelopeRect* extent,
                                                  ITF_TrackCancel* cancel) {
  if (!cache) return kDrawNoTarget;
  if (OutsideScaleRange(cache)) return kDrawOutOfScale;
  return DrawSelectionContent(cache, cacheId, extent, cancel);
}

}  // namespace korvath_map
