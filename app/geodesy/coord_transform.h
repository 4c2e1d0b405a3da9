#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "geodesy/control_point.h"
#include "geodesy/ellipsoid_param.h"
#include "geodesy/ellipsoid_shape.h"
#include "geodesy/gauss_kruger.h"
#include "geodesy/projection_param.h"

class Geo_string;

// Bursa-Wolf parameters, coordinate-frame rotation convention.
struct SevenParams {
  double dx = 0, dy = 0, dz = 0;  // translations, metres
  double rx = 0, ry = 0, rz = 0;  // rotations, radians
  double scale = 1.0;             // scale factor; 1 is no change
};

// Plane similarity north' = a*x + b*y + dx, east' = -b*x + a*y + dy.
// a = b = 0 (the stored default) is taken as no change.
struct FourParams {
  double dx = 0, dy = 0;  // plane units
  double b = 0;           // rotation term
  double a = 0;           // scale term
};

// Transformation method codes of the RefPara text.
enum : int32_t { kMethodSeven = 0, kMethodFour = 1 };

// Ellipsoid selectors of the step operations.
enum : int { kSourceEllipsoid = 0, kTargetEllipsoid = 1 };

// Results of GaussForward and GaussInverse.
enum : int {
  kGaussOk = 0,
  kGaussNoProjection = 5,  // projection kind 0: nothing computed
  kGaussNoSolution = 6,    // input not finite or footpoint latitude did not settle
};

// Results of EstimateParams.
enum : int {
  kEstimateOk = 0,
  kEstimateNoPoints = 6,    // no points, or no memory to work in
  kEstimateUnsolvable = 7,  // too few or degenerate points
};

// Converts WGS 84 positions (decimal degrees, ellipsoidal height) to a
// coordinate system's plane (east, north, height) and back. The plane side
// holds Gauss-Krueger metres for projection kind 1 and decimal degrees
// (east = longitude, north = latitude) for kind 0.
//
// No internal lock: conversions only read the instance; whoever shares one
// instance between threads guards changes to it.
class CCoordTransform {
 public:
  CCoordTransform();
  ~CCoordTransform();

  // The two chains answer false, leaving their outputs untouched, when an
  // input or a result is not finite.
  bool GeographicToPlane(double lon, double lat, double h, double& east, double& north,
                         double& height) const;
  bool PlaneToGeographic(double east, double north, double h, double& lon, double& lat,
                         double& height) const;
  // Web Mercator x, y (ellipsoidal, common's MercatorToLonLat) to this transformation's plane
  // coordinates with the height; x, y and h replaced. False when the conversion fails.
  bool MercatorToPlane(double& x, double& y, double& h) const;

  void SetProjParam(const ProjectionParam& proj);
  void GetProjParam(ProjectionParam& proj) const;
  void SetTargetEllipsoid(const EllipsoidParam& ellipsoid);
  void GetTransMethod(int32_t& method) const;

  // SpatialValue text: target datum and projection. RefPara text: method
  // and parameters. All four answer 1 on success; the readers answer 0 and
  // change nothing for a text they cannot read whole.
  int GetSpatialReference(Geo_string& text) const;
  int SetSpatialReference(const Geo_string& text);
  int GetTransPara(Geo_string& text) const;
  int SetTransPara(const Geo_string& text);

  // Parameter sets as the parameter page and the estimates see them.
  const EllipsoidParam& GetSourceEllipsoid() const { return m_source; }
  const EllipsoidParam& GetTargetEllipsoid() const { return m_target; }
  void SetTransMethod(int32_t method) { m_method = method; }
  const SevenParams& GetSevenParams() const { return m_seven; }
  void SetSevenParams(const SevenParams& p) { m_seven = p; }
  const FourParams& GetFourParams() const { return m_four; }
  void SetFourParams(const FourParams& p) { m_four = p; }
  double GetHeightOffset() const { return m_heightOffset; }
  void SetHeightOffset(double metres) { m_heightOffset = metres; }
  // Standard deviations in the order dx, dy, dz, rx, ry, rz, scale.
  const double* GetSevenSigmas() const { return m_sevenSigma; }
  // Deviations describe the fit that gave the parameters: once a parameter
  // is typed in by hand they no longer apply.
  void ClearSevenSigmas();

  // Parameter estimation from control points, whose target north and east
  // are Gauss-Krueger metres for projection kind 1 and decimal degrees for
  // kind 0. None of them changes the method code.
  //
  // The translation from one point's source to its target in geocentric
  // coordinates, no rotation, scale 1. Answers 1, or 0 without changing
  // anything when the point cannot be placed (a coordinate not finite).
  int CalibrateOnePoint(const ControlPoint& point);
  // The four plane parameters: an exact solution for two points, least
  // squares for more. residuals gets each point's planar distance to its
  // target under the new parameters. Answers kEstimate...; on failure the
  // parameters and residuals stay as they were.
  int EstimateParams(std::span<const ControlPoint> points, std::vector<double>& residuals);
  // The seven Bursa-Wolf parameters by weighted least squares from three
  // or more points. sigmas gets the unknowns' standard deviations in the
  // order dx, dy, dz, scale - 1, rx, ry, rz (the instance keeps them in the
  // order of GetSevenSigmas); observationSigmas gets 3 per point (X, Y, Z).
  // Answers 1, or 0 with nothing changed for fewer than three points or a
  // set that does not determine the parameters.
  int EstimateSevenParams(std::span<const ControlPoint> points, std::array<double, 7>& sigmas,
                          std::vector<double>& observationSigmas);

  // Single steps. Angles are packed ddd.mmss; the selector picks the
  // source (0) or the target (1) ellipsoid.
  int GaussForward(int selector, double lat, double lon, double& north, double& east) const;
  int GaussInverse(int selector, double north, double east, double& lat, double& lon) const;
  void GeodeticToGeocentric(int selector, double lat, double lon, double h, double& x, double& y,
                            double& z) const;
  // False, outputs untouched, when an input is not finite or the latitude
  // did not settle.
  bool GeocentricToGeodetic(int selector, double x, double y, double z, double& lat, double& lon,
                            double& h) const;
  void SevenParamShift(double x, double y, double z, double& xs, double& ys, double& zs) const;
  void SevenParamShiftInverse(double xs, double ys, double zs, double& x, double& y,
                              double& z) const;
  void PlaneSimilarity(double x, double y, double& xs, double& ys) const;
  void PlaneSimilarityInverse(double xs, double ys, double& x, double& y) const;

 private:
  const EllipsoidShape& Shape(int selector) const;
  const GaussKrugerOrigin& Origin(int selector) const;
  // Recomputes what the formulas derive from the ellipsoids and the
  // projection; every change of either goes through it.
  void UpdateDerived();
  // Plane (north, east) to latitude and longitude in radians on the target,
  // as the projection kind says.
  bool PlaneToTargetRadians(double north, double east, double& B, double& L) const;
  // A control point's target and source in geocentric coordinates; false
  // when the target cannot be placed or a coordinate is not finite.
  bool ControlPointGeocentric(const ControlPoint& p, double target[3], double source[3]) const;

  EllipsoidParam m_source;          // WGS 84, never changed
  EllipsoidParam m_target;          // datum of the coordinate system
  ProjectionParam m_proj;           // projection of the coordinate system
  SevenParams m_seven;              // seven-parameter method
  double m_sevenSigma[7];           // their standard deviations, from the estimate
  FourParams m_four;                // four-parameter method
  double m_heightOffset = 0;        // subtracted from heights by the four-parameter method
  int32_t m_method = kMethodSeven;  // kMethodSeven or kMethodFour

  // Derived from the fields above by UpdateDerived, so that a conversion
  // computes nothing that depends only on the parameters.
  EllipsoidShape m_shape[2];      // source and target, by selector
  GaussKrugerOrigin m_origin[2];  // the projection on each of them, by selector
};
