#pragma once
// Rubber-band feedback while the stylus drags geometries across the screen
// display (itf_tracker.h). The tracker draws the geometries once into a
// cache of its own, shows that cache moved with the stylus, and at Finish
// moves the geometries by the map length of the drag.

#include <vector>

#include "core/gis_object.h"
#include "display/display_symbols.h"
#include "itf_tracker.h"

namespace korvath_map {

class Gis_MoveTracker final : public Gis_Object<Gis_MoveTracker, ITF_MoveTracker> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_MoveTracker";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_GeometryTracker",
                                              L"ITF_MoveTracker", L"Gis_MoveTracker"};

  Gis_MoveTracker();
  ~Gis_MoveTracker();

  int Clone(ITF_Obj**) override { return 0; }

  int SetDisplay(ITF_Display* display) override;
  int GetDisplay(ITF_Display** out) override;
  int Detach() override;
  int SetSymbol(ITF_Symbol* symbol) override;
  int GetSymbol(int32_t kind, ITF_Symbol** out) override;
  int Start(int32_t x, int32_t y) override;
  int Finish() override;
  int IsTracking() override { return m_tracking ? 1 : 0; }
  int ReservedTrackerQuery() override { return 0; }
  int MoveTo(int32_t x, int32_t y) override;
  int Redraw() override;
  int Draw() override;
  int AddGeometry(ITF_Geometry* geometry) override;
  int NextGeometry(ITF_Geometry** out) override;
  int ResetGeometries() override;
  int32_t GetGeometryCount() override { return static_cast<int32_t>(m_geometries.size()); }
  int ClearGeometries() override;

 private:
  std::vector<Gis_ObjPtr<ITF_Geometry>> m_geometries;
  size_t m_next = 0;  // enumeration position
  POINT m_start{0, 0};
  POINT m_current{0, 0};
  Gis_ObjPtr<ITF_Display> m_display;
  Gis_ObjPtr<ITF_DisplayCache> m_cache;
  Gis_ObjPtr<ITF_DisplayTrans> m_trans;
  int32_t m_cacheId = -1;
  bool m_tracking = false;
  Gis_DisplaySymbols m_symbols;
};

}  // namespace korvath_map
