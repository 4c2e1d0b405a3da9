#pragma once
// The display transformation object (itf_displaytrans.h). Every display
// owns one, the map forwards its view operations to it, and the drawing
// functions and symbols convert through it. Its record is described in
// gis_display_trans.cpp.

#include <string>

#include "core/gis_persistent.h"
#include "display/device_units.h"
#include "geo_wgs84_text.h"
#include "itf_displaytrans.h"

namespace korvath_map {

class Gis_DisplayTrans final : public Gis_Persistent<Gis_DisplayTrans, ITF_DisplayTrans> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_DisplayTrans";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_DisplayTrans", L"Gis_DisplayTrans"};
  // The WGS 84 geographic system every new view starts in.
  static constexpr const char* kDefaultCoordSys = kWgs84CoordSysText;

  Gis_DisplayTrans() = default;

  // A view is not copyable: each display owns its own.
  int Clone(ITF_Obj**) override { return 0; }
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  int SetMapUnits(int32_t code) override;
  int32_t GetMapUnits() override { return m_view.units; }
  int SetScale(const double* denominator) override;
  double GetScale(double* out) override;
  int GetPixelsPerUnit(double* out) override;
  int SetCenter(const double* xy) override;
  int GetCenter(double* xy) override;
  int SetVisibleExtent(const Gis_EnvelopeRect* extent) override;
  int GetVisibleExtent(Gis_EnvelopeRect* out) override;
  int SetMinScale(const double* denominator) override;
  int GetMinScale(double* out) override;
  int SetDeviceFrame(const RECT* frame) override;
  int GetDeviceFrame(RECT* out) override;
  int SetDPI(int32_t x, int32_t y) override;
  int GetDPI(int32_t* x, int32_t* y) override;
  double DeviceXToMapX(int32_t devX, double* out) override;
  double DeviceYToMapY(int32_t devY, double* out) override;
  int DevicePointToMap(const POINT* device, double* xy) override;
  int DeviceRectToEnvelope(const RECT* device, Gis_EnvelopeRect* out) override;
  int32_t MapXToDeviceX(const double* x, int32_t* out) override;
  int32_t MapYToDeviceY(const double* y, int32_t* out) override;
  int MapPointToDevice(const double* xy, POINT* out) override;
  int EnvelopeToDeviceRect(const Gis_EnvelopeRect* envelope, RECT* out) override;
  int SetReferenceScale(const double* denominator) override;
  int GetReferenceScale(double* out) override;
  int SetChangeCallback(DisplayChangeCallback callback) override;

  // The coordinate-system text is kept and persisted, never interpreted.
  // 0 and the old text kept for a text that is null, empty or not text of
  // the ANSI code page.
  int SetCoordSys(const char* text);
  int GetCoordSys(std::string& out) const;
  // A second text kept for the map's sake only; never persisted or read.
  int SetAltCoordSys(int32_t ignored, const char* text);

 private:
  // The persisted view, in record order.
  struct View {
    double f = 1.0;                 // device pixels per map unit
    double cx = 0.0, cy = 0.0;      // map point at the middle of the frame
    RECT frame = {0, 0, 800, 600};  // device rectangle
    int32_t units = kUnitsDegree;   // map-units code
    int32_t dpiX = 96, dpiY = 96;   // only dpiX enters any computation
    double referenceScale = 0.0;    // symbol sizes are nominal at 1:this; 0 none
  };

  // Whether the view can be drawn through: a known map-units code and a
  // frame of non-zero width and height (anything else divides by zero).
  static bool Drawable(const View& view);
  DeviceMapping Mapping() const;
  void Fire();

  View m_view;
  std::string m_coordSys = kDefaultCoordSys;   // ANSI code page
  std::string m_altCoordSys;                   // ANSI code page, not persisted
  double m_minScale = 50.0;                    // smallest denominator allowed; not persisted
  DisplayChangeCallback m_callback = nullptr;  // lives as long as the object
};

// Conversions of points held as two doubles, for the drawing functions that
// work on any transformation: to device through the integer forms (still
// truncated) handed back as doubles; to map with the formulas of
// DevicePointToMap on a device point that is not a whole pixel.
void MapPointToDeviceD(ITF_DisplayTrans* trans, const double* xy, double* device);
void DevicePointToMapD(ITF_DisplayTrans* trans, const double* device, double* xy);

}  // namespace korvath_map
