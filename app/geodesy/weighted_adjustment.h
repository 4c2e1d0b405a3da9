#pragma once

#include "geodesy/dense_matrix.h"

// Iterated weighted least-squares adjustment of the linear model
// L = A * X + S + V: m observations L with their constant part S, u unknowns
// X, design matrix A (m x u), weights P (m x m).
//   N = A^T P A, K = N^-1 A^T P; each iteration l = L - (A X + S),
//   dX = K l, X += dX, V = A dX - l;
//   sigma0 = sqrt(V^T P V / (m - u)) (0 when m = u: no redundancy);
//   sigmaX[i] = sigma0 sqrt|N^-1 ii|, sigmaL[j] = sigma0 sqrt|(A N^-1 A^T) jj|.
// X comes in as the starting values and goes out adjusted; sigmaX gets u
// values, sigmaL m. Answers 0, outputs untouched, when an input does not
// hold the values its counts say, m < u, or N is singular: N is judged
// after scaling it to a unit diagonal, so that a rank-deficient system is
// found whatever the units of the unknowns. Else 1.
int LeastSquaresSolve(int iterations, int m, int u, const Matrix& A, const Matrix& L,
                      const Matrix& P, const Matrix& S, Matrix& X, Matrix& sigmaX, Matrix& sigmaL);
