#pragma once

#include "geodesy/dense_matrix.h"

// Householder factorisation A = Q * R of an m x n matrix with m >= n: R is
// left in A (zeros below the diagonal), Q (m x m, orthogonal) is written to
// Q. Answers 0 when m < n or a column has vanished: its part on and below
// the diagonal is zero to rounding, or at most relativeColumn times the
// length of the column as given (a column that is a combination of the
// columns before it). Every failure prints "fail" on standard output.
int HouseholderQR(Matrix& A, int m, int n, Matrix& Q, double relativeColumn = 0);

// Least-squares solution x of A * x ~ l (A m x n, l m values) through
// HouseholderQR; x is written over the first n entries of l, Q is working
// space. Answers 0, l untouched, when the factorisation fails or R has a
// zero on its diagonal.
int QRLeastSquares(const Matrix& A, int m, int n, Matrix& l, Matrix& Q, double relativeColumn = 0);
