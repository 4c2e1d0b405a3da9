/*
 * Provides the small dense linear algebra for the parameter estimates, on flat row-major arrays.
 * Each routine first checks the array sizes against the counts passed with them. The product,
 * transpose, sum and difference build their result in a local array and move it out at the end, so
 * an output may be one of the inputs. The inverse instead works inside its argument and records
 * its pivot swaps to undo them afterwards.
 */
#include "geodesy/dense_matrix.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {
// The absolute floor of a usable pivot.
constexpr double kMinPivot = 1e-50;

// Negative counts are refused before the casts, which would turn them into huge sizes.
bool Holds(const Matrix& M, int rows, int cols) {
  return rows >= 0 && cols >= 0 && M.size() == size_t(rows) * size_t(cols);
}

template <typename Op>
bool ElementWise(const Matrix& A, const Matrix& B, int m, int n, Matrix& C, Op op) {
  if (!Holds(A, m, n) || !Holds(B, m, n)) return false;
  Matrix out(A.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = op(A[i], B[i]);
  C = std::move(out);
  return true;
}
}  // namespace

bool MatrixMultiply(const Matrix& A, const Matrix& B, int m, int n, int k, Matrix& C) {
  if (!Holds(A, m, n) || !Holds(B, n, k)) return false;
  Matrix out(size_t(m) * size_t(k), 0.0);
  for (int i = 0; i < m; ++i)
    for (int l = 0; l < n; ++l) {
      // The i, l, j order runs along rows of B and of the result, adding a multiple of one row of
      // B at a time.
      const double a = A[size_t(i) * n + l];
      const double* b = &B[size_t(l) * k];
      double* c = &out[size_t(i) * k];
      for (int j = 0; j < k; ++j) c[j] += a * b[j];
    }
  C = std::move(out);
  return true;
}

bool MatrixTranspose(const Matrix& A, int m, int n, Matrix& T) {
  if (!Holds(A, m, n)) return false;
  Matrix out(A.size());
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) out[size_t(j) * m + i] = A[size_t(i) * n + j];
  T = std::move(out);
  return true;
}

bool MatrixAdd(const Matrix& A, const Matrix& B, int m, int n, Matrix& C) {
  return ElementWise(A, B, m, n, C, [](double a, double b) { return a + b; });
}

bool MatrixSubtract(const Matrix& A, const Matrix& B, int m, int n, Matrix& C) {
  return ElementWise(A, B, m, n, C, [](double a, double b) { return a - b; });
}

int MatrixInverse(Matrix& A, int n, double relativePivot) {
  if (!Holds(A, n, n)) return 0;
  const auto at = [&](int i, int j) -> double& { return A[size_t(i) * n + j]; };
  double largest = 0;
  for (double v : A) largest = std::max(largest, std::fabs(v));
  // With a largest entry of 1e6 and relativePivot 1e-12, pivots below 1e-6 are refused.
  const double minPivot = std::max(kMinPivot, relativePivot * largest);

  std::vector<int> pivotRow(n), pivotCol(n);
  for (int k = 0; k < n; ++k) {
    double d = 0;
    for (int i = k; i < n; ++i)
      for (int j = k; j < n; ++j)
        if (std::fabs(at(i, j)) > d) {
          d = std::fabs(at(i, j));
          pivotRow[k] = i;
          pivotCol[k] = j;
        }
    // An all-zero remainder leaves d at 0 and the pivot indices unset; returning here keeps them
    // from being used.
    if (d < minPivot) return 0;
    if (pivotRow[k] != k)
      for (int j = 0; j < n; ++j) std::swap(at(k, j), at(pivotRow[k], j));
    if (pivotCol[k] != k)
      for (int i = 0; i < n; ++i) std::swap(at(i, k), at(i, pivotCol[k]));

    // The pivot's row and column are reused to store the inverse, so order matters: row k is
    // scaled first, the other rows are then reduced with the still original column k, and that
    // column is replaced last.
    at(k, k) = 1 / at(k, k);
    const double pivot = at(k, k);
    for (int j = 0; j < n; ++j)
      if (j != k) at(k, j) *= pivot;
    for (int i = 0; i < n; ++i)
      if (i != k)
        for (int j = 0; j < n; ++j)
          if (j != k) at(i, j) -= at(i, k) * at(k, j);
    for (int i = 0; i < n; ++i)
      if (i != k) at(i, k) = -at(i, k) * pivot;
  }
  // A row swap of the matrix is a column swap of its inverse, and the other
  // way round.
  for (int k = n - 1; k >= 0; --k) {
    // Swaps are undone from last to first, with the column record applied to rows and the row
    // record to columns.
    if (pivotCol[k] != k)
      for (int j = 0; j < n; ++j) std::swap(at(k, j), at(pivotCol[k], j));
    if (pivotRow[k] != k)
      for (int i = 0; i < n; ++i) std::swap(at(i, k), at(i, pivotRow[k]));
  }
  return 1;
}
