/*
 * Checks the two comma-separated texts that a CCoordTransform writes and reads: the spatial
 * reference, which holds the target ellipsoid and an optional projection, and the transformation
 * parameters. Tests set up a transform through its setters, compare the written text literally, or
 * parse a text and inspect the getters. Reading is tested from a state deliberately unlike the
 * expected result, so a field left over from before shows up. Refused texts must return 0 and
 * leave the transform writing the same text as before. The last test repeats both round trips
 * under a locale whose decimal separator is a comma, which would clash with the field separator.
 */
#include <gtest/gtest.h>

#include "comma_locale.h"
#include "geo_string.h"
#include "geodesy/coord_transform.h"
#include "target_transform.h"

namespace {
// Sixteen fields: eight for the ellipsoid, then eight for the projection. The eleventh is the
// central meridian in decimal degrees and the thirteenth the false easting; the fifth is the
// inverse flattening, not the flattening.
const wchar_t kWgs84Gauss117[] =
    L"GCS_WGS_1984,D_WGS_1984,WGS_1984,6378137.0,298.257223563,0.0,Degree,0.0174532925199433,"
    L"Gauss_Kruger,0.00,117.000000,1.00,500000.00,0.00,Meter,1.0,";
// The texts the default configuration file carries.
const wchar_t kDefaultSpatialValue[] =
    L"GCS_WGS_1984,WGS_1984,WGS_1984,6378137.0,298.257223563,0.0000000000000000,Degree,"
    L"0.0174532925199433,";
// Method 1 followed by zeros, thirteen fields in all. The eighth field, the scale of the seven
// parameters, is 0 here and is read as 0, whereas a new transform writes 1.000000000000 in that
// place.
const wchar_t kDefaultRefPara[] =
    L"1,0.0000000000000,0.0000000000000,0.0000000000000,0.0000000000000,0.0000000000000,"
    L"0.0000000000000,0.000000000000,0.0000000000000,0.0000000000000,0.0000000000000,"
    L"0.0000000000000,0.000,";

// A failed status is recorded by EXPECT but does not stop the helper, so the caller still gets
// whatever string was filled in.
Geo_string SpatialText(const CCoordTransform& t) {
  Geo_string s;
  EXPECT_EQ(t.GetSpatialReference(s), 1);
  return s;
}

Geo_string ParaText(const CCoordTransform& t) {
  Geo_string s;
  EXPECT_EQ(t.GetTransPara(s), 1);
  return s;
}

TEST(EllipsoidParam, BuiltInAxes) {
  struct Case {
    int32_t type;
    double a, inverseFlattening, b;
  } cases[] = {
      {kEllipsoidWgs84, 6378137.0, 298.257223563, 6356752.314245179},
      {kEllipsoidBeijing1954, 6378245.0, 298.3, 6356863.018773047},
      {kEllipsoidXian1980, 6378140.0, 298.257, 6356755.288157528},
      {kEllipsoidCgcs2000, 6378137.0, 298.257222101, 6356752.314140356},
  };
  // The minor axis follows from b = a - a * f: for WGS 84, 6378137 - 6378137 / 298.257223563 =
  // 6356752.314245179. Doubles of this size lie about 9.3e-10 apart, so the tolerance of 1e-9 lets
  // b differ by one step at most. The inverse flattening is compared with DOUBLE_EQ because taking
  // the reciprocal twice may round.
  for (const Case& c : cases) {
    const EllipsoidParam e(c.type);
    EXPECT_EQ(e.type, c.type);
    EXPECT_EQ(e.a, c.a);
    EXPECT_DOUBLE_EQ(1 / e.f, c.inverseFlattening);
    EXPECT_NEAR(e.b, c.b, 1e-9) << c.type;
  }
  EXPECT_EQ(EllipsoidParam().type, kEllipsoidWgs84);
  EllipsoidParam copy;
  copy = EllipsoidParam(kEllipsoidXian1980);
  EXPECT_EQ(copy.a, 6378140.0);
}

TEST(SpatialValue, WritesFixedTexts) {
  CCoordTransform t;
  // The target ellipsoid is left at its default here, so this first text also shows that a new
  // transform targets WGS 84.
  ProjectionParam p;
  p.kind = kProjectionGauss;
  t.SetProjParam(p);
  EXPECT_EQ(SpatialText(t), Geo_string(kWgs84Gauss117));

  t.SetTargetEllipsoid(EllipsoidParam(kEllipsoidBeijing1954));
  // A default ProjectionParam has no projection, which cuts the text down to its eight ellipsoid
  // fields. The Beijing text also carries the degree factor with more digits than the WGS 84 and
  // CGCS 2000 texts, so the factor cannot be shared between them.
  t.SetProjParam(ProjectionParam());
  EXPECT_EQ(SpatialText(t),
            Geo_string(L"GCS_Beijing_1954,D_Beijing_1954,Krasovsky_1940,6378245.0,298.3,0.0,"
                       L"Degree,0.017453292519943295,"));
  t.SetTargetEllipsoid(EllipsoidParam(kEllipsoidCgcs2000));
  EXPECT_EQ(SpatialText(t),
            Geo_string(L"GCS_China_2000,D_China_2000,China_2000,6378137.0,298.257222101,0.0,"
                       L"Degree,0.0174532925199433,"));
  t.SetTargetEllipsoid(EllipsoidParam(7));  // unknown type: WGS 84 texts
  EXPECT_EQ(SpatialText(t).substr(0, 13), L"GCS_WGS_1984,");
}

// The rows cover the accepted lengths: five fields are enough for the ellipsoid, and a projection
// comes with all sixteen. The type is taken from the spheroid name in the third field, as the
// placeholder names G and D in front of it do not matter. The central meridian is expected in
// packed degrees and minutes, so 117.500000 in the text reads as 117.3, that is 117 degrees 30
// minutes.
TEST(SpatialValue, Reads) {
  struct Case {
    const wchar_t* text;
    int32_t type;
    double a, inverseFlattening;
    int32_t kind;
    double centralMeridian, falseEasting;
  } cases[] = {
      {kWgs84Gauss117, 0, 6378137.0, 298.257223563, 1, 117.0, 500000.0},
      // Without the trailing comma.
      {L"GCS_WGS_1984,D_WGS_1984,WGS_1984,6378137.0,298.257223563,0.0,Degree,0.0174532925199433,"
       L"Gauss_Kruger,0.00,117.000000,1.00,500000.00,0.00,Meter,1.0",
       0, 6378137.0, 298.257223563, 1, 117.0, 500000.0},
      {kDefaultSpatialValue, 0, 6378137.0, 298.257223563, 0, 117.0, 500000.0},
      {L"G,D,Krasovsky_1940,6378245.0,298.3,0.0,Degree,0.017453292519943295,"
       L"Transverse_Mercator,0.00,117.500000,1.00,39500000.00,0.00,Meter,1.0,",
       1, 6378245.0, 298.3, 1, 117.3, 39500000.0},
      // An unknown spheroid name keeps type 0; a and f still come from the text.
      {L"G,D,Bessel_1841,6377397.155,299.1528128,0.0,Degree,0.0174532925199433,", 0, 6377397.155,
       299.1528128, 0, 117.0, 500000.0},
      // An unknown projection name reads as kind 0 with the other fields taken.
      {L"G,D,Xian_1980,6378140.0,298.257,0.0,Degree,0.0174532925199433,"
       L"Lambert,0.00,120.000000,1.00,400000.00,0.00,Meter,1.0,",
       2, 6378140.0, 298.257, 0, 120.0, 400000.0},
      {L"G,D,China_2000,6378137.0,298.257222101,", 3, 6378137.0, 298.257222101, 0, 117.0, 500000.0},
  };
  for (const Case& c : cases) {
    CCoordTransform t;
    // A Gauss projection at meridian 99 is set first, so a text without projection fields has to
    // reset it: the rows of that sort expect kind 0, meridian 117 and false easting 500000.
    ProjectionParam old;
    old.kind = kProjectionGauss;
    old.centralMeridian = 99;
    t.SetProjParam(old);
    ASSERT_EQ(t.SetSpatialReference(c.text), 1) << c.text;
    const EllipsoidParam& e = t.GetTargetEllipsoid();
    EXPECT_EQ(e.type, c.type) << c.text;
    EXPECT_EQ(e.a, c.a) << c.text;
    EXPECT_DOUBLE_EQ(1 / e.f, c.inverseFlattening) << c.text;
    EXPECT_DOUBLE_EQ(e.b, e.a - e.a * e.f) << c.text;
    ProjectionParam p;
    t.GetProjParam(p);
    EXPECT_EQ(p.kind, c.kind) << c.text;
    // The meridian goes through a conversion from decimal to packed degrees, which may round,
    // while the false easting is parsed directly and must match exactly.
    EXPECT_NEAR(p.centralMeridian, c.centralMeridian, 1e-12) << c.text;
    EXPECT_EQ(p.falseEasting, c.falseEasting) << c.text;
    EXPECT_EQ(t.GetSourceEllipsoid().type, kEllipsoidWgs84);
  }
}

// A text needs at least five fields, and once a projection is begun it must be complete: nine or
// thirteen fields are refused, not read in part.
TEST(SpatialValue, RefusesTextsItCannotReadWhole) {
  const wchar_t* refused[] = {
      L"",
      L",,,",
      L"GCS_WGS_1984,",
      L"GCS_WGS_1984,D_WGS_1984,WGS_1984,6378137.0,",  // four fields
      L"GCS_WGS_1984,D_WGS_1984,WGS_1984,6378137.0,298.257223563,0.0,Degree,0.0174532925199433,"
      L"Gauss_Kruger,",  // nine fields
      L"GCS_WGS_1984,D_WGS_1984,WGS_1984,6378137.0,298.257223563,0.0,Degree,0.0174532925199433,"
      L"Gauss_Kruger,0.00,117.000000,1.00,500000.00,",  // thirteen fields
  };
  for (const wchar_t* text : refused) {
    // The starting state is Xian 1980 with a Gauss projection while the longer refused texts name
    // WGS 84, so values taken over before the refusal would change the text compared below.
    CCoordTransform t = Target(kEllipsoidXian1980, kProjectionGauss, 120);
    const Geo_string before = SpatialText(t);
    EXPECT_EQ(t.SetSpatialReference(text), 0) << text;
    EXPECT_EQ(SpatialText(t), before) << text;
  }
}

// The packed meridian 117.3 must leave as 117.500000 decimal degrees and return as 117.3. Writing
// it unconverted would put the meridian 0.2 degrees off for any reader of the text.
TEST(SpatialValue, CentralMeridianRoundTrips) {
  CCoordTransform t;
  ProjectionParam p;
  p.kind = kProjectionGauss;
  p.centralMeridian = 117.3;
  t.SetProjParam(p);
  const Geo_string text = SpatialText(t);
  EXPECT_NE(text.find(L",117.500000,"), Geo_string::npos) << text.toWString();
  CCoordTransform back;
  ASSERT_EQ(back.SetSpatialReference(text), 1);
  back.GetProjParam(p);
  EXPECT_NEAR(p.centralMeridian, 117.3, 1e-12);
  // Compared as text as well, because the six written decimals absorb a last-digit difference in
  // the packed value, and a stored file must not drift when it is read and saved again.
  EXPECT_EQ(SpatialText(back), text);
}

TEST(RefPara, WritesThirteenAndTwelveDecimals) {
  CCoordTransform t;
  EXPECT_EQ(ParaText(t),
            Geo_string(L"0,0.0000000000000,0.0000000000000,0.0000000000000,0.0000000000000,"
                       L"0.0000000000000,0.0000000000000,1.000000000000,0.0000000000000,"
                       L"0.0000000000000,0.0000000000000,0.0000000000000,0.000,"));
  // The fields are the method, three shifts, three rotations in radians, the scale, then the four
  // plane parameters and the height offset. The scale has 12 decimals, the offset 3 and the others
  // 13. The rotations are 1, -0.5 and 0.25 arc seconds, small enough that fewer decimals would
  // lose most of their digits.
  const wchar_t text[] =
      L"1,-15.4150000000000,120.5000000000000,80.2500000000000,0.0000048481368,"
      L"-0.0000024240684,0.0000012120342,1.000002190000,100.1250000000000,-50.5000000000000,"
      L"0.0000009696274,0.9999980000000,-12.345,";
  ASSERT_EQ(t.SetTransPara(text), 1);
  EXPECT_EQ(ParaText(t), Geo_string(text));
  EXPECT_EQ(t.GetHeightOffset(), -12.345);
  int32_t method = -1;
  t.GetTransMethod(method);
  EXPECT_EQ(method, kMethodFour);
  EXPECT_EQ(t.GetSevenParams().dy, 120.5);
  EXPECT_EQ(t.GetFourParams().a, 0.999998);
}

// At least twelve fields are needed to take any parameter over. A shorter text that is not empty
// still returns 1 but resets to method 0, zero shifts, scale 1 and a = 0, so success does not mean
// that the values came from the text.
TEST(RefPara, Reads) {
  struct Case {
    const wchar_t* text;
    int32_t method;
    double dx, scale, fourA;
  } cases[] = {
      {kDefaultRefPara, kMethodFour, 0, 0, 0},
      {L"0,1,2,3,0,0,0,1.5,4,5,6,7,", kMethodSeven, 1, 1.5, 7},
      {L"0,1,2,3,0,0,0,1.5,4,5,6,7", kMethodSeven, 1, 1.5, 7},  // exactly twelve
      // Eleven fields: back to seven parameters with no shift.
      {L"1,1,2,3,0,0,0,1.5,4,5,6", kMethodSeven, 0, 1.0, 0},
      {L"junk", kMethodSeven, 0, 1.0, 0},
      // A number that does not parse reads as 0.
      {L"0,x,2,3,0,0,0,1.5,4,5,6,7,", kMethodSeven, 0, 1.5, 7},
  };
  for (const Case& c : cases) {
    CCoordTransform t;
    t.SetTransPara(L"1,9,9,9,9,9,9,9,9,9,9,9,");
    // Set after SetTransPara, since that call replaces the offset as well: its text ends at the
    // twelfth field, which would turn 12.5 into 0.
    t.SetHeightOffset(12.5);
    ASSERT_EQ(t.SetTransPara(c.text), 1) << c.text;
    int32_t method = -1;
    t.GetTransMethod(method);
    EXPECT_EQ(method, c.method) << c.text;
    EXPECT_EQ(t.GetSevenParams().dx, c.dx) << c.text;
    EXPECT_EQ(t.GetSevenParams().scale, c.scale) << c.text;
    EXPECT_EQ(t.GetFourParams().a, c.fourA) << c.text;
    EXPECT_EQ(t.GetHeightOffset(), 0) << c.text;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(t.GetSevenSigmas()[i], 0);
  }
}

// The height offset of the four parameters rides in a thirteenth field;
// texts that end after the twelfth carry none.
TEST(RefPara, HeightOffsetIsTheThirteenthField) {
  struct Case {
    const wchar_t* text;
    double offset;
  } cases[] = {
      {L"1,0,0,0,0,0,0,1,5,6,0,1,12.345,", 12.345},
      {L"1,0,0,0,0,0,0,1,5,6,0,1,-0.5,99,", -0.5},  // later fields ignored
      {L"1,0,0,0,0,0,0,1,5,6,0,1,", 0},
      {L"1,0,0,0,0,0,0,1,5,6,0,1", 0},
      {L"1,0,0,0,0,0,0,1,5,6,0,1,,", 0},
      {L"1,0,0,0,0,0,0,1,5,6,0,1,x,", 0},
      {L"1,0,0,0,0,0,0,1,5,6,0,", 0},  // too short: no parameters at all
  };
  for (const Case& c : cases) {
    CCoordTransform t;
    // A nonzero start value makes the expected zeros meaningful: a text without a usable
    // thirteenth field must clear the old offset, not keep it.
    t.SetHeightOffset(7);
    ASSERT_EQ(t.SetTransPara(c.text), 1) << c.text;
    EXPECT_EQ(t.GetHeightOffset(), c.offset) << c.text;
  }
  // Written with 3 decimals, as the default text has it.
  CCoordTransform t;
  t.SetHeightOffset(12.3456);
  const Geo_string text = ParaText(t);
  // The text ends with a comma, so its last eight characters are the offset with both separators;
  // 12.3456 is rounded to 12.346, not cut to 12.345.
  EXPECT_EQ(text.substr(text.size() - 8), L",12.346,");
}

// Unlike a short text such as "junk", which resets the parameters and returns 1, an empty text or
// a method other than 0 and 1 returns 0 and changes nothing, the height offset included.
TEST(RefPara, RefusesEmptyTextAndUnknownMethods) {
  const wchar_t* refused[] = {L"", L"2,1,2,3,0,0,0,1,4,5,6,7,", L"-1,1,2,3,0,0,0,1,4,5,6,7,"};
  for (const wchar_t* text : refused) {
    CCoordTransform t;
    t.SetTransPara(L"1,9,9,9,9,9,9,9,9,9,9,9,");
    t.SetHeightOffset(12.5);
    const Geo_string before = ParaText(t);
    EXPECT_EQ(t.SetTransPara(text), 0) << text;
    EXPECT_EQ(ParaText(t), before) << text;
    EXPECT_EQ(t.GetHeightOffset(), 12.5) << text;
  }
}
}  // namespace

// Both texts are stored in files: under a locale with a decimal comma they
// are written byte for byte as under "C", and read back to the same values.
TEST(CoordSystemTexts, DecimalCommaLocaleChangesNothing) {
  // The false easting and northing have fractions on purpose: a parser that follows the locale
  // would stop at the point and read 39500000.25 as 39500000, and a writer that follows it would
  // put a comma inside a field and shift the fields behind it.
  const wchar_t spatialValue[] =
      L"GCS_Beijing_1954,D_Beijing_1954,Krasovsky_1940,6378245.0,298.3,0.0,Degree,"
      L"0.017453292519943295,Gauss_Kruger,0.00,117.500000,1.00,39500000.25,-0.50,Meter,1.0,";
  const wchar_t refPara[] =
      L"0,-15.4150000000000,120.5000000000000,80.2500000000000,0.0000048481368,"
      L"-0.0000024240684,0.0000012120342,1.000002190000,100.1250000000000,-50.5000000000000,"
      L"0.0000009696274,0.9999980000000,12.345,";

  CommaLocale comma;
  // Without such a locale the test is skipped, not passed, as the comparisons below would then run
  // under a decimal point and prove nothing.
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma: " << comma.failure();
  CCoordTransform t;
  ASSERT_EQ(t.SetSpatialReference(spatialValue), 1);
  ASSERT_EQ(t.SetTransPara(refPara), 1);
  EXPECT_EQ(t.GetTargetEllipsoid().a, 6378245.0);
  EXPECT_DOUBLE_EQ(1 / t.GetTargetEllipsoid().f, 298.3);
  ProjectionParam p;
  t.GetProjParam(p);
  EXPECT_NEAR(p.centralMeridian, 117.3, 1e-12);
  EXPECT_EQ(p.falseEasting, 39500000.25);
  EXPECT_EQ(p.falseNorthing, -0.5);
  EXPECT_EQ(t.GetSevenParams().dx, -15.415);
  EXPECT_EQ(t.GetSevenParams().scale, 1.00000219);
  EXPECT_EQ(t.GetFourParams().a, 0.999998);
  EXPECT_EQ(t.GetHeightOffset(), 12.345);
  EXPECT_EQ(SpatialText(t), Geo_string(spatialValue));
  EXPECT_EQ(ParaText(t), Geo_string(refPara));
}
