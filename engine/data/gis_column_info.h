#pragma once
// The descriptor of a vector layer as a whole (itf_column_info.h), kept in
// the layer's metadata as a fixed record.

#include "core/gis_persistent.h"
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

  void SetGeometryKind(int32_t kind) override { m_geometryKind = kind; }
  int32_t GetGeometryKind() override { return m_geometryKind; }
  void SetScaleMode(int32_t mode) override { m_scaleMode = mode; }
  int32_t GetScaleMode() override { return m_scaleMode; }
  void SetMeasureCode(int32_t code) override { m_measureCode = code; }
  int32_t GetMeasureCode() override { return m_measureCode; }
  void SetReferenceScale(double scale) override { m_referenceScale = scale; }
  void GetReferenceScale(double* out) override {
    if (out) *out = m_referenceScale;
  }
  void SetExtraPair(double first, double second) override {
    m_extraFirst = first, m_extraSecond = second;
  }
  void GetExtraPair(double* first, double* second) override;
  void SetExtraValue(double value) override { m_extraValue = value; }
  void GetExtraValue(double* out) override {
    if (out) *out = m_extraValue;
  }

 private:
  int32_t m_geometryKind = 0;           // 0: layer not usable
  int32_t m_scaleMode = 0;              // < 0: layer not usable; 1: draw at the reference scale
  int32_t m_measureCode = 0;            // map-unit code of the display transformation
  double m_referenceScale = 2000.0;     // scale denominator
  unsigned char m_reserved20[32] = {};  // kept, never read
  double m_extraValue = 0.01;
  double m_extraFirst = 0.0;
  double m_extraSecond = 0.0;
  double m_reserved76 = 0.0;  // kept, never read
  int32_t m_reserved84 = 0;
  int32_t m_reserved88 = 0;
  double m_reserved92 = 0.0;
};

}  // namespace korvath_map
