#pragma once
// The descriptor of a vector layer as a whole (itf_column_info.h), kept in
// the layer's metadata as a fixed record.

#include "gis_persistent.h"
#include "itf_column_info.h"

namespace korvath_map {

class Gis_ColumnInfo final : public Gis_Persistent<Gis_ColumnInfo, ITF_ColumnInfo> {
public:
  static constexpr const wchar_t* kClassName = L"Gis_ColumnInfo";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_ColumnInfo", L"Gis_ColumnInfo"};
  // Bytes of the record; the vector layer lays out its metadata after it.
  static constexpr uint32_t RecordSize = 100;

  int Clone(ITF_Obj** out) override;
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext*) override { return WriteBody(stream); }
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext*) override { return ReadBody(stream); }

  // The record on its own, for the vector layer's metadata: bytes moved.
  uint32_t WriteBody(Gis_ObjPtr<ITF_StreamX> stream);
  uint32_t ReadBody(Gis_ObjPtr<ITF_StreamX> stream);

  void SetGeometryKind(int32_t kind) override { geometryKind_ = kind; }
  int32_t GetGeometryKind() override { return geometryKind_; }
  void SetScaleMode(int32_t mode) override { scaleMode_ = mode; }
  int32_t GetScaleMode() override { return scaleMode_; }
  void SetMeasureCode(int32_t code) override { measureCode_ = code; }
  int32_t GetMeasureCode() override { return measureCode_; }
  void SetReferenceScale(double scale) override { referenceScale_ = scale; }
  void GetReferenceScale(double* out) override { if (out) *out = referenceScale_; }
  void SetExtraPair(double first, double second) override { extraFirst_ = first, extraSecond_ = second; }
  void GetExtraPair(double* first, double* second) override;
  void SetExtraValue(double value) override { extraValue_ = value; }
  void GetExtraValue(double* out) override { if (out) *out = extraValue_; }

private:
  int32_t geometryKind_ = 0;          // 0: layer not usable
  int32_t scaleMode_ = 0;             // < 0: layer not usable; 1: draw at the reference scale
  int32_t measureCode_ = 0;           // map-unit code of the display transformation
  double referenceScale_ = 2000.0;    // scale denominator
  unsigned char reserved20_[32] = {}; // kept, never read
  double extraValue_ = 0.01;
  double extraFirst_ = 0.0;
  double extraSecond_ = 0.0;
  double reserved76_ = 0.0;           // kept, never read
  int32_t reserved84_ = 0;
  int32_t reserved88_ = 0;
  double reserved92_ = 0.0;
};

}  // namespace korvath_map
