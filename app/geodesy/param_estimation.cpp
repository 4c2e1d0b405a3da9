// Datum-shift parameters from control points: a pure translation from one
// point, the four plane parameters by an exact or a QR least-squares
// solution, the seven Bursa-Wolf parameters by the weighted adjustment.
#include <cmath>
#include <new>

#include "geodesy/coord_transform.h"
#include "geodesy/geocentric.h"
#include "geodesy/householder_qr.h"
#include "geodesy/packed_angle.h"
#include "geodesy/weighted_adjustment.h"
#include "platform_debug.h"

namespace {
// A column or pivot below this share of the matrix's own scale is rounding
// noise: with coordinates of millions of metres, identical points leave
// pivots far above any absolute threshold.
constexpr double kRelativeRank = 1e-12;
// The seven-parameter adjustment is linear; the further iterations only
// confirm the first.
constexpr int kSevenIterations = 4;
constexpr int kSevenUnknowns = 7;

bool Finite(const Matrix& values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Points, design matrix and observation vectors of the seven-parameter
// estimate, made only for someone watching the debugger output.
void DumpSevenParamSystem(int points, const Matrix& A, const Matrix& L, const Matrix& S) {
  if (!DebugOutputListening()) return;
  Geo_string text;
  for (int i = 0; i < points; ++i) {
    const size_t r = size_t(3) * i;
    text.appendFormat(L"X:%.3f  Y:%.3f  H:%f\n", L[r], L[r + 1], L[r + 2]);
    text.appendFormat(L"X:%.3f  Y:%.3f  H:%f\n", S[r], S[r + 1], S[r + 2]);
  }
  for (size_t r = 0; r < L.size(); ++r) {
    for (int c = 0; c < kSevenUnknowns; ++c) text.appendFormat(L"%.3f,", A[r * kSevenUnknowns + c]);
    text += L"\n";
  }
  for (const Matrix* v : {&L, &S}) {
    for (double x : *v) text.appendFormat(L"%.3f,", x);
    text += L"\n";
  }
  OutputDebugStringW(text.c_str());
}
}  // namespace

bool CCoordTransform::ControlPointGeocentric(const ControlPoint& p, double target[3],
                                             double source[3]) const {
  double B, L;
  if (!std::isfinite(p.h) || !std::isfinite(p.B) || !std::isfinite(p.L) || !std::isfinite(p.H) ||
      !PlaneToTargetRadians(p.north, p.east, B, L))
    return false;
  GeocentricFromGeodetic(Shape(kTargetEllipsoid), B, L, p.h, target[0], target[1], target[2]);
  GeodeticToGeocentric(kSourceEllipsoid, p.B, p.L, p.H, source[0], source[1], source[2]);
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(target[i]) || !std::isfinite(source[i])) return false;
  return true;
}

int CCoordTransform::CalibrateOnePoint(const ControlPoint& point) {
  double target[3], source[3];
  if (!ControlPointGeocentric(point, target, source)) return 0;
  m_seven = {target[0] - source[0], target[1] - source[1], target[2] - source[2], 0, 0, 0, 1.0};
  // Deviations of an earlier fit would otherwise stand beside parameters
  // they do not belong to.
  ClearSevenSigmas();
  return 1;
}

int CCoordTransform::EstimateParams(std::span<const ControlPoint> points,
                                    std::vector<double>& residuals) {
  const int n = int(points.size());
  if (n < 1) return kEstimateNoPoints;
  try {
    // Unknowns (dx, dy, c, d) with a = 1 + c and b = d, two rows per point:
    // north - x = dx + c x + d y and east - y = dy + c y - d x.
    std::vector<double> x(n), y(n);
    const int m = 2 * n;
    Matrix A(size_t(m) * 4), l(m);
    for (int i = 0; i < n; ++i) {
      const ControlPoint& p = points[i];
      if (m_proj.kind != kProjectionNone) {
        GaussForward(kSourceEllipsoid, p.B, p.L, x[i], y[i]);
      } else {
        x[i] = DmsToDegrees(p.B);
        y[i] = DmsToDegrees(p.L);
      }
      const double rows[2][4] = {{1, 0, x[i], y[i]}, {0, 1, y[i], -x[i]}};
      for (int c = 0; c < 4; ++c) {
        A[size_t(8) * i + c] = rows[0][c];
        A[size_t(8) * i + 4 + c] = rows[1][c];
      }
      l[2 * i] = p.north - x[i];
      l[2 * i + 1] = p.east - y[i];
    }

    Matrix solution;
    if (n == 2) {
      Matrix inverse = A;
      if (!MatrixInverse(inverse, 4, kRelativeRank)) return kEstimateUnsolvable;
      MatrixMultiply(inverse, l, 4, 4, 1, solution);
    } else {
      Matrix Q;
      if (!QRLeastSquares(A, m, 4, l, Q, kRelativeRank)) return kEstimateUnsolvable;
      solution.assign(l.begin(), l.begin() + 4);
    }
    if (!Finite(solution)) return kEstimateUnsolvable;

    FourParams estimate;
    estimate.dx = solution[0];
    estimate.dy = solution[1];
    estimate.a = 1 + solution[2];
    estimate.b = solution[3];
    std::vector<double> distances(n);
    const FourParams previous = m_four;
    m_four = estimate;
    for (int i = 0; i < n; ++i) {
      double north, east;
      PlaneSimilarity(x[i], y[i], north, east);
      distances[i] = std::hypot(north - points[i].north, east - points[i].east);
    }
    if (!Finite(distances)) {
      m_four = previous;
      return kEstimateUnsolvable;
    }
    residuals = std::move(distances);
    return kEstimateOk;
  } catch (const std::bad_alloc&) {
    return kEstimateNoPoints;
  }
}

int CCoordTransform::EstimateSevenParams(std::span<const ControlPoint> points,
                                         std::array<double, 7>& sigmas,
                                         std::vector<double>& observationSigmas) {
  const int n = int(points.size());
  if (n < 3) return 0;
  try {
    const int m = 3 * n, u = kSevenUnknowns;
    // Unknowns (Dx, Dy, Dz, k, Rx, Ry, Rz), scale = 1 + k; L = A X + S.
    Matrix A(size_t(m) * u), L(m), S(m);
    for (int i = 0; i < n; ++i) {
      double t[3], s[3];
      if (!ControlPointGeocentric(points[i], t, s)) return 0;
      const double X = s[0], Y = s[1], Z = s[2];
      const double rows[3][kSevenUnknowns] = {
          {1, 0, 0, X, 0, -Z, Y}, {0, 1, 0, Y, Z, 0, -X}, {0, 0, 1, Z, -Y, X, 0}};
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < u; ++c) A[size_t(3 * i + r) * u + c] = rows[r][c];
        L[3 * i + r] = t[r];
        S[3 * i + r] = s[r];
      }
    }
    DumpSevenParamSystem(n, A, L, S);

    Matrix P(size_t(m) * m, 0.0);
    for (int j = 0; j < m; ++j) P[size_t(j) * m + j] = 1;
    Matrix X(u, 0.0), sigmaX, sigmaL;
    if (!LeastSquaresSolve(kSevenIterations, m, u, A, L, P, S, X, sigmaX, sigmaL) || !Finite(X) ||
        !Finite(sigmaX) || !Finite(sigmaL))
      return 0;

    m_seven = {X[0], X[1], X[2], X[4], X[5], X[6], 1 + X[3]};
    const double instanceOrder[7] = {sigmaX[0], sigmaX[1], sigmaX[2], sigmaX[4],
                                     sigmaX[5], sigmaX[6], sigmaX[3]};
    for (int i = 0; i < u; ++i) {
      sigmas[i] = sigmaX[i];
      m_sevenSigma[i] = instanceOrder[i];
    }
    observationSigmas = std::move(sigmaL);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
