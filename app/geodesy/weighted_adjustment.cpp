#include "geodesy/weighted_adjustment.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace {
// A pivot of the unit-diagonal normal matrix below this is rounding noise:
// the unknowns are not all determined by the observations.
constexpr double kRelativePivot = 1e-12;

// N^-1 through D N D with D = 1 / sqrt|N_ii|, then D (D N D)^-1 D.
int ScaledInverse(const Matrix& N, int u, Matrix& inverse) {
  std::vector<double> d(u);
  for (int i = 0; i < u; ++i) {
    const double nii = std::fabs(N[size_t(i) * u + i]);
    d[i] = nii > 0 ? 1 / std::sqrt(nii) : 1;
  }
  Matrix scaled(N.size());
  for (int i = 0; i < u; ++i)
    for (int j = 0; j < u; ++j) scaled[size_t(i) * u + j] = d[i] * N[size_t(i) * u + j] * d[j];
  if (!MatrixInverse(scaled, u, kRelativePivot)) return 0;
  for (int i = 0; i < u; ++i)
    for (int j = 0; j < u; ++j) scaled[size_t(i) * u + j] *= d[i] * d[j];
  inverse = std::move(scaled);
  return 1;
}

bool Holds(const Matrix& M, int rows, int cols) { return M.size() == size_t(rows) * size_t(cols); }
}  // namespace

int LeastSquaresSolve(int iterations, int m, int u, const Matrix& A, const Matrix& L,
                      const Matrix& P, const Matrix& S, Matrix& X, Matrix& sigmaX, Matrix& sigmaL) {
  if (u < 0 || m < u || !Holds(A, m, u) || !Holds(L, m, 1) || !Holds(P, m, m) || !Holds(S, m, 1) ||
      !Holds(X, u, 1))
    return 0;

  Matrix At, AtP, N, Ninv, K;
  MatrixTranspose(A, m, u, At);
  MatrixMultiply(At, P, u, m, m, AtP);
  MatrixMultiply(AtP, A, u, m, u, N);
  if (!ScaledInverse(N, u, Ninv)) return 0;
  MatrixMultiply(Ninv, AtP, u, u, m, K);

  Matrix x = X, AX, l, dX, AdX, V;
  for (int it = 0; it < iterations; ++it) {
    MatrixMultiply(A, x, m, u, 1, AX);
    MatrixAdd(AX, S, m, 1, AX);
    MatrixSubtract(L, AX, m, 1, l);
    MatrixMultiply(K, l, u, m, 1, dX);
    MatrixAdd(x, dX, u, 1, x);
    MatrixMultiply(A, dX, m, u, 1, AdX);
    MatrixSubtract(AdX, l, m, 1, V);
  }

  double sigma0 = 0;
  if (m > u && V.size() == size_t(m)) {
    Matrix PV;
    MatrixMultiply(P, V, m, m, 1, PV);
    double vpv = 0;
    for (int j = 0; j < m; ++j) vpv += V[j] * PV[j];
    sigma0 = std::sqrt(vpv / (m - u));
  }

  Matrix sx(u), sl(m);
  for (int i = 0; i < u; ++i) sx[i] = sigma0 * std::sqrt(std::fabs(Ninv[size_t(i) * u + i]));
  // Only the diagonal of A N^-1 A^T is wanted: row j of A against N^-1.
  for (int j = 0; j < m; ++j) {
    const double* aj = &A[size_t(j) * u];
    double q = 0;
    for (int r = 0; r < u; ++r)
      for (int c = 0; c < u; ++c) q += aj[r] * Ninv[size_t(r) * u + c] * aj[c];
    sl[j] = sigma0 * std::sqrt(std::fabs(q));
  }
  X = std::move(x);
  sigmaX = std::move(sx);
  sigmaL = std::move(sl);
  return 1;
}
