#pragma once
// The display transformation: map coordinates (doubles in the map's units)
// to device pixels (32-bit integers) and back. Slot order is binding (see
// itf_obj.h); the slots continue from ITF_Persist at slot 11.
//
// The view is a factor f (device pixels per map unit), the map point shown
// in the middle of the device frame, and the frame itself. The scale
// denominator S of 1:S is derived from f, the horizontal dots per inch and
// the map units. "To fire" below means calling the change callback with the
// new visible extent.

#include <gdi/gdi_types.h>

#include "itf_geometry.h"

namespace korvath_map {

// Map-units codes: what one map unit is.
enum MapUnits : int32_t {
  kUnitsDegree = 0,
  kUnitsMetre = 1,
  kUnitsKilometre = 2,
  kUnitsCentimetre = 3,
  kUnitsMillimetre = 4,
  kUnitsMile = 5,
  kUnitsNauticalMile = 6,
  kUnitsInch = 7,
  kUnitsFoot = 8,
};

// Told the visible extent after every view change; its result is ignored.
typedef int (*DisplayChangeCallback)(const Gis_EnvelopeRect* visible);

class ITF_DisplayTrans : public ITF_Persist {
 public:
  virtual int SetMapUnits(int32_t code) = 0;  // slot 11: 0 for a code outside 0..8; f kept, no fire
  virtual int32_t GetMapUnits() = 0;          // slot 12
  virtual int SetScale(const double* denominator) = 0;  // slot 13: not below the minimum; fires
  virtual double GetScale(double* out) = 0;             // slot 14: stored and returned
  virtual int GetPixelsPerUnit(double* out) = 0;        // slot 15: f
  virtual int SetCenter(const double* xy) = 0;          // slot 16: fires
  virtual int GetCenter(double* xy) = 0;                // slot 17
  virtual int SetVisibleExtent(
      const Gis_EnvelopeRect* extent) = 0;                  // slot 18: centre and fit; fires
  virtual int GetVisibleExtent(Gis_EnvelopeRect* out) = 0;  // slot 19
  virtual int SetMinScale(
      const double* denominator) = 0;        // slot 20: applied by the next view change
  virtual int GetMinScale(double* out) = 0;  // slot 21
  virtual int SetDeviceFrame(
      const RECT* frame) = 0;                    // slot 22: 0 and no change for a flat frame; fires
  virtual int GetDeviceFrame(RECT* out) = 0;     // slot 23
  virtual int SetDPI(int32_t x, int32_t y) = 0;  // slot 24: 0 unless both > 0; f kept
  virtual int GetDPI(int32_t* x, int32_t* y) = 0;               // slot 25
  virtual double DeviceXToMapX(int32_t devX, double* out) = 0;  // slot 26: stored and returned
  virtual double DeviceYToMapY(int32_t devY, double* out) = 0;  // slot 27: stored and returned
  virtual int DevicePointToMap(const POINT* device, double* xy) = 0;                // slot 28
  virtual int DeviceRectToEnvelope(const RECT* device, Gis_EnvelopeRect* out) = 0;  // slot 29
  virtual int32_t MapXToDeviceX(const double* x,
                                int32_t* out) = 0;  // slot 30: truncated; stored and returned
  virtual int32_t MapYToDeviceY(const double* y,
                                int32_t* out) = 0;  // slot 31: truncated; stored and returned
  virtual int MapPointToDevice(const double* xy, POINT* out) = 0;                     // slot 32
  virtual int EnvelopeToDeviceRect(const Gis_EnvelopeRect* envelope, RECT* out) = 0;  // slot 33
  virtual int SetReferenceScale(const double* denominator) = 0;  // slot 34: 0 means none; no fire
  virtual int GetReferenceScale(double* out) = 0;                // slot 35
  virtual int SetChangeCallback(DisplayChangeCallback callback) = 0;  // slot 36: null removes; 1

 protected:
  ~ITF_DisplayTrans() = default;
};

}  // namespace korvath_map
