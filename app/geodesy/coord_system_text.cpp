// The two texts that store a coordinate system, in the configuration file,
// the project settings files and the coordinate-system store.
//
// SpatialValue: the target datum and the projection. Fields are separated
// by "," and every field is followed by "," (the text ends with a comma).
//   0  geographic system name  GCS_WGS_1984 | GCS_Beijing_1954 |
//                              GCS_Xian_1980 | GCS_China_2000     (ignored)
//   1  datum name              D_WGS_1984 | D_Beijing_1954 | ...   (ignored)
//   2  spheroid name           WGS_1984 | Krasovsky_1940 | Xian_1980 |
//                              China_2000: the ellipsoid type (any other
//                              name reads as type 0)
//   3  semi-major axis         a
//   4  inverse flattening      f = 1 / value, b = a - a*f
//   5  prime meridian          "0.0"                               (ignored)
//   6  angular unit            "Degree"                            (ignored)
//   7  angular unit factor     0.017453292519943295 for Beijing 1954,
//                              0.0174532925199433 otherwise        (ignored)
// Present only for a Gauss-Krueger projection (kind 1):
//   8  projection name         written "Gauss_Kruger"; "Gauss_Kruger" or
//                              "Transverse_Mercator" read as kind 1, any
//                              other name as kind 0
//   9  latitude of origin      decimal degrees, 2 decimals
//  10  central meridian        decimal degrees, 6 decimals
//  11  scale factor            2 decimals
//  12  false easting           2 decimals
//  13  false northing          2 decimals
//  14  linear unit             "Meter"                             (ignored)
//  15  linear unit factor      "1.0"                               (ignored)
// Empty fields are dropped on reading. A text of 5 to 8 fields is a
// geographic system; one of 14 or more a projected one; any other count is
// refused.
//
// RefPara: the transformation method and parameters, fields separated by
// "," and each followed by ",".
//   0        method code: 0 seven parameters, 1 four parameters
//   1, 2, 3  seven-parameter Dx, Dy, Dz, metres, 13 decimals
//   4, 5, 6  seven-parameter Rx, Ry, Rz, radians, 13 decimals
//   7        seven-parameter scale factor, 12 decimals
//   8, 9     four-parameter dx, dy, 13 decimals
//   10       four-parameter b, 13 decimals
//   11       four-parameter a, 13 decimals
//   12       four-parameter height offset, metres, 3 decimals; texts written
//            before it was carried end after field 11 and read as offset 0
//            (the default configuration has always carried a "0.000" there)
// Fields after the thirteenth are ignored on reading. A text of fewer than
// 12 fields resets the method to seven parameters with no shift and no
// offset; a method code other than 0 and 1 is refused. Numbers that do not
// parse read as 0.
#include <initializer_list>
#include <vector>

#include "geo_string.h"
#include "geodesy/coord_transform.h"
#include "geodesy/packed_angle.h"

namespace {
struct DatumTexts {
  const wchar_t* gcs;
  const wchar_t* datum;
  const wchar_t* spheroid;
  const wchar_t* a;
  const wchar_t* inverseFlattening;
  const wchar_t* unitFactor;
};
// Indexed by ellipsoid type.
constexpr DatumTexts kDatumTexts[] = {
    {L"GCS_WGS_1984", L"D_WGS_1984", L"WGS_1984", L"6378137.0", L"298.257223563",
     L"0.0174532925199433"},
    {L"GCS_Beijing_1954", L"D_Beijing_1954", L"Krasovsky_1940", L"6378245.0", L"298.3",
     L"0.017453292519943295"},
    {L"GCS_Xian_1980", L"D_Xian_1980", L"Xian_1980", L"6378140.0", L"298.257",
     L"0.0174532925199433"},
    {L"GCS_China_2000", L"D_China_2000", L"China_2000", L"6378137.0", L"298.257222101",
     L"0.0174532925199433"},
};
constexpr int kDatumTextCount = sizeof kDatumTexts / sizeof kDatumTexts[0];

constexpr size_t kGeographicMin = 5;   // up to the inverse flattening
constexpr size_t kGeographicMax = 8;   // all datum fields
constexpr size_t kProjectedMin = 14;   // up to the false northing
constexpr size_t kRefParaFields = 12;  // method and eleven values
constexpr size_t kHeightOffsetField = 12;

int32_t SpheroidType(const Geo_string& name) {
  for (int t = 0; t < kDatumTextCount; ++t)
    if (name == kDatumTexts[t].spheroid) return t;
  return kEllipsoidWgs84;
}

bool IsGaussName(const Geo_string& name) {
  return name == L"Gauss_Kruger" || name == L"Transverse_Mercator";
}

// A number field and the comma after it, as "%.*f" writes it under "C":
// the texts are the same whatever locale the program runs in.
void AppendField(Geo_string& text, double value, int decimals) {
  text += Geo_string(value, decimals);
  text += L',';
}
}  // namespace

int CCoordTransform::SetSpatialReference(const Geo_string& text) {
  if (text.empty()) return 0;
  std::vector<Geo_string> f;
  text.splitAny(f, L",");
  const size_t n = f.size();
  if (n < kGeographicMin || (n > kGeographicMax && n < kProjectedMin)) return 0;

  EllipsoidParam ellipsoid;
  ellipsoid.type = SpheroidType(f[2]);
  ellipsoid.a = f[3].toDouble();
  ellipsoid.f = 1 / f[4].toDouble();
  ellipsoid.b = ellipsoid.a - ellipsoid.a * ellipsoid.f;

  ProjectionParam proj;
  if (n >= kProjectedMin) {
    proj.kind = IsGaussName(f[8]) ? kProjectionGauss : kProjectionNone;
    proj.originLatitude = DegreesToDms(f[9].toDouble());
    proj.centralMeridian = DegreesToDms(f[10].toDouble());
    proj.scaleFactor = f[11].toDouble();
    proj.falseEasting = f[12].toDouble();
    proj.falseNorthing = f[13].toDouble();
  }
  m_target = ellipsoid;
  m_proj = proj;
  UpdateDerived();
  return 1;
}

int CCoordTransform::GetSpatialReference(Geo_string& text) const {
  const bool known = m_target.type >= 0 && m_target.type < kDatumTextCount;
  const DatumTexts& d = kDatumTexts[known ? m_target.type : kEllipsoidWgs84];
  Geo_string out;
  out.format(L"%ls,%ls,%ls,%ls,%ls,0.0,Degree,%ls,", d.gcs, d.datum, d.spheroid, d.a,
             d.inverseFlattening, d.unitFactor);
  if (m_proj.kind == kProjectionGauss) {
    out += L"Gauss_Kruger,";
    AppendField(out, DmsToDegrees(m_proj.originLatitude), 2);
    AppendField(out, DmsToDegrees(m_proj.centralMeridian), 6);
    AppendField(out, m_proj.scaleFactor, 2);
    AppendField(out, m_proj.falseEasting, 2);
    AppendField(out, m_proj.falseNorthing, 2);
    out += L"Meter,1.0,";
  }
  text = out;
  return 1;
}

int CCoordTransform::SetTransPara(const Geo_string& text) {
  if (text.empty()) return 0;
  std::vector<Geo_string> f;
  text.split(f, L",");

  int32_t method = kMethodSeven;
  SevenParams seven;
  FourParams four;
  double heightOffset = 0;
  if (f.size() >= kRefParaFields) {
    method = f[0].toInt();
    if (method != kMethodSeven && method != kMethodFour) return 0;
    seven = {f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(),
             f[5].toDouble(), f[6].toDouble(), f[7].toDouble()};
    four = {f[8].toDouble(), f[9].toDouble(), f[10].toDouble(), f[11].toDouble()};
    if (f.size() > kHeightOffsetField) heightOffset = f[kHeightOffsetField].toDouble();
  }
  m_method = method;
  m_seven = seven;
  m_four = four;
  m_heightOffset = heightOffset;
  ClearSevenSigmas();
  return 1;
}

int CCoordTransform::GetTransPara(Geo_string& text) const {
  Geo_string out(m_method);
  out += L',';
  for (double value : {m_seven.dx, m_seven.dy, m_seven.dz, m_seven.rx, m_seven.ry, m_seven.rz})
    AppendField(out, value, 13);
  AppendField(out, m_seven.scale, 12);
  for (double value : {m_four.dx, m_four.dy, m_four.b, m_four.a}) AppendField(out, value, 13);
  AppendField(out, m_heightOffset, 3);
  text = out;
  return 1;
}
