#pragma once

#include <vector>

// Dense matrices of the parameter estimates: row-major arrays of doubles
// with their row and column counts passed beside them; a vector is a matrix
// of one column. A separate output comes last, after the counts. Each
// routine refuses (false or 0, outputs untouched) an input that holds fewer
// or more values than its counts say.
using Matrix = std::vector<double>;

// C = A * B with A m x n, B n x k; C becomes m x k.
bool MatrixMultiply(const Matrix& A, const Matrix& B, int m, int n, int k, Matrix& C);
// T = transpose of A (m x n); T becomes n x m.
bool MatrixTranspose(const Matrix& A, int m, int n, Matrix& T);
// C = A + B and C = A - B, element by element, all m x n.
bool MatrixAdd(const Matrix& A, const Matrix& B, int m, int n, Matrix& C);
bool MatrixSubtract(const Matrix& A, const Matrix& B, int m, int n, Matrix& C);

// Inverts the n x n matrix A in place by Gauss-Jordan elimination with full
// pivoting. Answers 0, A then undefined, when the largest remaining pivot is
// below 1e-50 or below relativePivot times the largest |a_ij| of the input
// (rounding leaves pivots of a rank-deficient matrix with large entries far
// above any absolute threshold); else 1.
int MatrixInverse(Matrix& A, int n, double relativePivot = 0);
