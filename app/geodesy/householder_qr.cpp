#include "geodesy/householder_qr.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <utility>

namespace {
int Fail() {
  std::fputs("fail\n", stdout);
  return 0;
}
}  // namespace

int HouseholderQR(Matrix& A, int m, int n, Matrix& Q, double relativeColumn) {
  if (n < 0 || m < n) return Fail();
  if (A.size() != size_t(m) * size_t(n)) return Fail();
  const auto a = [&](int i, int j) -> double& { return A[size_t(i) * n + j]; };
  Matrix q(size_t(m) * size_t(m), 0.0);
  const auto qa = [&](int i, int j) -> double& { return q[size_t(i) * m + j]; };
  for (int i = 0; i < m; ++i) qa(i, i) = 1;

  std::vector<double> columnLength(n, 0.0);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < m; ++i) columnLength[j] += a(i, j) * a(i, j);
    columnLength[j] = std::sqrt(columnLength[j]);
  }

  // A square matrix has nothing below its last diagonal entry to clear.
  const int columns = m == n ? n - 1 : n;
  std::vector<double> u(m);
  for (int k = 0; k < columns; ++k) {
    // The column's length below the diagonal, scaled by its largest entry
    // so that the squares can neither overflow nor underflow.
    double s = 0;
    for (int i = k; i < m; ++i) s = std::fmax(s, std::fabs(a(i, k)));
    double alpha = 0;
    if (s > 0) {
      for (int i = k; i < m; ++i) alpha += (a(i, k) / s) * (a(i, k) / s);
      alpha = s * std::sqrt(alpha);
    }
    if (a(k, k) > 0) alpha = -alpha;
    if (std::fabs(alpha) + 1 == 1 || std::fabs(alpha) <= relativeColumn * columnLength[k])
      return Fail();

    const double v = std::sqrt(2 * alpha * (alpha - a(k, k)));
    if (v + 1 == 1) continue;
    u[k] = (a(k, k) - alpha) / v;
    for (int i = k + 1; i < m; ++i) u[i] = a(i, k) / v;

    // Reflect with I - 2 u u^T: the rows k.. of Q and of the columns right
    // of k; column k itself becomes alpha on the diagonal and zeros below.
    for (int j = 0; j < m; ++j) {
      double t = 0;
      for (int i = k; i < m; ++i) t += u[i] * qa(i, j);
      for (int i = k; i < m; ++i) qa(i, j) -= 2 * t * u[i];
    }
    for (int j = k + 1; j < n; ++j) {
      double t = 0;
      for (int i = k; i < m; ++i) t += u[i] * a(i, j);
      for (int i = k; i < m; ++i) a(i, j) -= 2 * t * u[i];
    }
    a(k, k) = alpha;
    for (int i = k + 1; i < m; ++i) a(i, k) = 0;
  }

  // q now holds the product of the reflections, Q^T.
  for (int i = 0; i < m; ++i)
    for (int j = i + 1; j < m; ++j) std::swap(qa(i, j), qa(j, i));
  Q = std::move(q);
  return 1;
}

int QRLeastSquares(const Matrix& A, int m, int n, Matrix& l, Matrix& Q, double relativeColumn) {
  if (m < 0 || l.size() != size_t(m)) return 0;
  Matrix R = A;
  if (!HouseholderQR(R, m, n, Q, relativeColumn)) return 0;
  const auto r = [&](int i, int j) { return R[size_t(i) * n + j]; };

  // c = Q^T l, then R x = c from the bottom row up.
  std::vector<double> x(n);
  for (int i = 0; i < n; ++i) {
    double c = 0;
    for (int j = 0; j < m; ++j) c += Q[size_t(j) * m + i] * l[j];
    x[i] = c;
  }
  for (int i = n - 1; i >= 0; --i) {
    if (r(i, i) == 0) return 0;
    double c = x[i];
    for (int j = i + 1; j < n; ++j) c -= r(i, j) * x[j];
    x[i] = c / r(i, i);
  }
  for (int i = 0; i < n; ++i) l[i] = x[i];
  return 1;
}
