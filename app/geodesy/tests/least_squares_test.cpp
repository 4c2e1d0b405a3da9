// The dense-matrix routines and both solvers, against numpy on random
// full-rank systems and on the degenerate cases the estimates meet.
#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "geodesy/dense_matrix.h"
#include "geodesy/householder_qr.h"
#include "geodesy/weighted_adjustment.h"
#include "reference_tool.h"

namespace {
// Relative tolerance; ExpectClose multiplies it by the largest reference value, so a vector whose
// largest entry is 500 is compared within 5e-7.
constexpr double kRelative = 1e-9;

// Runs a numpy script on the given input (standard input holds the
// systems, written by the test) and returns its output lines.
std::vector<std::vector<double>> Numpy(const char* script, const std::string& input) {
  return RunReferenceTool({"/usr/bin/python3", "-c", script}, input);
}

// Fills a matrix with values between -10 and 10. The generator is taken by reference, so
// successive calls give different matrices. The seeds are fixed, but the distribution's algorithm
// is left to the standard library, which is why references are computed in the same run and not
// stored as constants.
Matrix Random(std::mt19937& random, size_t count) {
  std::uniform_real_distribution<double> value(-10, 10);
  Matrix m(count);
  for (double& v : m) v = value(random);
  return m;
}

// Writes the values on one line without ending it, so several matrices can form one system.
// Callers set the stream's precision to 17 digits, enough for numpy to read back the very same
// doubles.
void Write(std::ostream& out, const Matrix& m) {
  for (double v : m) out << v << ' ';
}

// Equal within kRelative of the largest reference value of the vector.
void ExpectClose(const Matrix& ours, const std::vector<double>& ref, const char* what, int id) {
  // A length mismatch ends only this helper, before the loop can index past the shorter vector;
  // the calling test goes on. If every reference value is 0 the tolerance is 0 too, and the match
  // must be exact.
  ASSERT_EQ(ours.size(), ref.size()) << what << " " << id;
  double scale = 0;
  for (double v : ref) scale = std::max(scale, std::fabs(v));
  for (size_t i = 0; i < ref.size(); ++i)
    EXPECT_NEAR(ours[i], ref[i], kRelative * scale) << what << " " << id << " [" << i << "]";
}

TEST(DenseMatrix, ElementaryRoutines) {
  // Matrices are flat vectors stored row by row, with the dimensions passed separately. The first
  // product entry is 1*1 + 2*0 + 3*2 = 7 and the last 4*0 + 5*1 + 6*(-1) = -1. The output starts
  // with a single value, so the routine has to resize it.
  const Matrix A = {1, 2, 3, 4, 5, 6};   // 2 x 3
  const Matrix B = {1, 0, 0, 1, 2, -1};  // 3 x 2
  Matrix C = {99};
  ASSERT_TRUE(MatrixMultiply(A, B, 2, 3, 2, C));
  EXPECT_EQ(C, (Matrix{7, -1, 16, -1}));
  ASSERT_TRUE(MatrixTranspose(A, 2, 3, C));
  EXPECT_EQ(C, (Matrix{1, 4, 2, 5, 3, 6}));
  ASSERT_TRUE(MatrixAdd(A, A, 2, 3, C));
  EXPECT_EQ(C, (Matrix{2, 4, 6, 8, 10, 12}));
  ASSERT_TRUE(MatrixSubtract(A, Matrix(6, 1.0), 3, 2, C));
  EXPECT_EQ(C, (Matrix{0, 1, 2, 3, 4, 5}));

  // Counts that do not match the values are refused, the output untouched.
  C = {42};
  EXPECT_FALSE(MatrixMultiply(A, B, 2, 3, 3, C));
  EXPECT_FALSE(MatrixMultiply(A, B, 3, 3, 2, C));
  EXPECT_FALSE(MatrixTranspose(A, 2, 2, C));
  EXPECT_FALSE(MatrixAdd(A, Matrix(5, 1.0), 2, 3, C));
  // The product of -2 and -3 is 6, exactly the number of values, so comparing counts alone would
  // accept these dimensions; the sign has to be checked as well.
  EXPECT_FALSE(MatrixSubtract(A, A, -2, -3, C));
  Matrix notSquare = A;
  EXPECT_EQ(MatrixInverse(notSquare, 2), 0);
  EXPECT_EQ(C, (Matrix{42}));
}

TEST(DenseMatrix, InverseOfSpecialMatrices) {
  for (int n : {1, 4, 7}) {
    Matrix I(size_t(n) * n, 0.0);
    for (int i = 0; i < n; ++i) I[size_t(i) * n + i] = 1;
    Matrix inverse = I;
    ASSERT_EQ(MatrixInverse(inverse, n), 1) << n;
    EXPECT_EQ(inverse, I) << n;
  }
  // Rows 3 and 4 repeat rows 1 and 2 of a four-parameter system at
  // millions of metres.
  const double x = 4433842.594, y = 756202.129;
  // Each point contributes the rows (1, 0, x, y) and (0, 1, y, -x), so a point entered twice
  // repeats both rows and makes the matrix singular.
  const Matrix kRepeated = {1, 0, x, y, 0, 1, y, -x, 1, 0, x, y, 0, 1, y, -x};
  struct Case {
    const char* what;
    Matrix m;
    double relativePivot;
    int result;
  };
  // With a relative pivot of 0 only the absolute floor of 1e-50 decides: a diagonal of 1e-40 is
  // inverted and one of 1e-51 is refused. The two rows with kRepeated show what the relative limit
  // adds, and the last row that it does not refuse a regular system of the same magnitude.
  const Case cases[] = {
      {"zero row", {1, 2, 3, 0, 0, 0, 4, 5, 7}, 0, 0},
      {"all zero", Matrix(9, 0.0), 0, 0},
      {"tiny but regular", {1e-40, 0, 0, 1e-40}, 0, 1},
      {"below the absolute floor", {1e-51, 0, 0, 1e-51}, 0, 0},
      // Rounding leaves pivots of the repeated rows far above 1e-50; only
      // a pivot judged against the matrix's scale finds them.
      {"repeated rows, absolute", kRepeated, 0, 1},
      {"repeated rows, relative", kRepeated, 1e-12, 0},
      {"spread rows, relative",
       {1, 0, x, y, 0, 1, y, -x, 1, 0, x + 900, y - 400, 0, 1, y - 400, -x - 900},
       1e-12,
       1},
  };
  for (const Case& c : cases) {
    Matrix m = c.m;
    // The order is recovered from the number of values, 9 giving 3 and 16 giving 4; rounding
    // protects the conversion to int from a root just below the whole number.
    const int n = int(std::lround(std::sqrt(double(m.size()))));
    EXPECT_EQ(MatrixInverse(m, n, c.relativePivot), c.result) << c.what;
  }
}

TEST(DenseMatrix, InverseEqualsNumpy) {
  std::mt19937 random(15);
  std::ostringstream input;
  // Orders 1 to 12 are sent in one batch, one matrix per line with its order in front, so numpy is
  // started once. Matrix i in the vector therefore has order i + 1, which the comparison loop
  // relies on.
  input.precision(17);
  std::vector<Matrix> matrices;
  for (int n = 1; n <= 12; ++n) {
    matrices.push_back(Random(random, size_t(n) * n));
    input << n << ' ';
    Write(input, matrices.back());
    input << '\n';
  }
  const auto ref = Numpy(
      "import sys, numpy as np\n"
      "np.set_printoptions(precision=17)\n"
      "for line in sys.stdin:\n"
      "  v = [float(t) for t in line.split()]\n"
      "  n = int(v[0])\n"
      "  inv = np.linalg.inv(np.array(v[1:]).reshape(n, n))\n"
      "  print(' '.join(repr(float(x)) for x in inv.ravel()))\n",
      input.str());
  ASSERT_EQ(ref.size(), matrices.size());
  for (size_t i = 0; i < matrices.size(); ++i) {
    Matrix inverse = matrices[i];
    ASSERT_EQ(MatrixInverse(inverse, int(i) + 1), 1);
    ExpectClose(inverse, ref[i], "inverse n =", int(i) + 1);
  }
}

// Refusals come first: more columns than rows, a column of zeros, and a dependent column found by
// the relative limit. They must leave Q alone. The accepted sizes, among them a square one and a
// single column, are then checked through the properties that define the factorization.
TEST(HouseholderQR, FactorsAndRefuses) {
  Matrix wide(12, 1.0), Q = {7};
  // Each refusal prints "fail" to standard output, so capturing has to start before the first
  // call; the collected text proves that there was one message for each of the three.
  testing::internal::CaptureStdout();
  EXPECT_EQ(HouseholderQR(wide, 3, 4, Q), 0);
  // A zero column has nothing to reflect.
  Matrix zeroColumn = {1, 0, 2, 0, 3, 0};
  EXPECT_EQ(HouseholderQR(zeroColumn, 3, 2, Q), 0);
  // The third column is the sum of the first two, up to rounding.
  Matrix dependent = {1e6, 3, 1e6 + 3, 2e6, -1, 2e6 - 1, 5e5, 7, 5e5 + 7, 1, 1, 2};
  Matrix copy = dependent;
  EXPECT_EQ(HouseholderQR(copy, 4, 3, Q, 1e-12), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "fail\nfail\nfail\n");
  EXPECT_EQ(Q, (Matrix{7}));

  std::mt19937 random(3);
  for (auto [m, n] : {std::pair{5, 3}, {4, 4}, {8, 1}}) {
    const Matrix A = Random(random, size_t(m) * n);
    // The factorization overwrites its input with R, so a copy goes in and A stays available for
    // comparing with Q R.
    Matrix R = A;
    ASSERT_EQ(HouseholderQR(R, m, n, Q), 1);
    Matrix QR, Qt, QtQ;
    MatrixMultiply(Q, R, m, m, n, QR);
    ExpectClose(QR, A, "Q R = A, m =", m);
    MatrixTranspose(Q, m, m, Qt);
    MatrixMultiply(Qt, Q, m, m, m, QtQ);
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < m; ++j) EXPECT_NEAR(QtQ[size_t(i) * m + j], i == j, 1e-12);
    // Exact zeros are required below the diagonal, not small remainders, so the entries have to be
    // set and not just computed.
    for (int j = 0; j < n; ++j)
      for (int i = j + 1; i < m; ++i) EXPECT_EQ(R[size_t(i) * n + j], 0) << m << " " << n;
  }
}

// Systems have 2n rows and 4 unknowns for n from 2 to 100, two rows per point as in the
// four-parameter estimate. The smallest is square, 4 by 4, and the largest 200 by 4.
TEST(HouseholderQR, LeastSquaresEqualsNumpyLstsq) {
  std::mt19937 random(41);
  std::ostringstream input;
  input.precision(17);
  std::vector<std::pair<Matrix, Matrix>> systems;
  for (int n = 2; n <= 100; ++n) {
    systems.emplace_back(Random(random, size_t(2 * n) * 4), Random(random, size_t(2 * n)));
    input << 2 * n << ' ';
    Write(input, systems.back().first);
    Write(input, systems.back().second);
    input << '\n';
  }
  const auto ref = Numpy(
      "import sys, numpy as np\n"
      "for line in sys.stdin:\n"
      "  v = [float(t) for t in line.split()]\n"
      "  m = int(v[0])\n"
      "  A = np.array(v[1:1 + 4 * m]).reshape(m, 4)\n"
      "  x = np.linalg.lstsq(A, np.array(v[1 + 4 * m:]), rcond=None)[0]\n"
      "  print(' '.join(repr(float(t)) for t in x))\n",
      input.str());
  ASSERT_EQ(ref.size(), systems.size());
  for (size_t i = 0; i < systems.size(); ++i) {
    const int m = 2 * (int(i) + 2);
    Matrix l = systems[i].second, Q;
    ASSERT_EQ(QRLeastSquares(systems[i].first, m, 4, l, Q), 1);
    // The right-hand side vector is also the output: the solution stands in its first four values,
    // and the rest is cut off before comparing.
    l.resize(4);
    ExpectClose(l, ref[i], "lstsq m =", m);
  }
}

TEST(WeightedAdjustment, EqualsNumpyNormalEquations) {
  struct Case {
    int m, u;
    bool fullWeights;  // a full symmetric positive-definite P, else diagonal
  };
  const Case cases[] = {{9, 7, false}, {12, 4, true}, {30, 7, false}, {21, 7, true}, {6, 1, false}};
  std::mt19937 random(7);
  std::uniform_real_distribution<double> weight(0.5, 4);
  std::ostringstream input;
  input.precision(17);
  struct System {
    Matrix A, L, P, S;
  };
  std::vector<System> systems;
  for (const Case& c : cases) {
    System s{Random(random, size_t(c.m) * c.u), Random(random, c.m), Matrix(size_t(c.m) * c.m, 0.0),
             Random(random, c.m)};
    if (c.fullWeights) {
      const Matrix B = Random(random, size_t(c.m) * c.m);
      Matrix Bt;
      MatrixTranspose(B, c.m, c.m, Bt);
      MatrixMultiply(B, Bt, c.m, c.m, c.m, s.P);
      // B times its transpose is symmetric but may be close to singular; adding m to the diagonal
      // keeps every eigenvalue at m or above, up to rounding, so P is clearly positive definite.
      for (int j = 0; j < c.m; ++j) s.P[size_t(j) * c.m + j] += c.m;
    } else {
      for (int j = 0; j < c.m; ++j) s.P[size_t(j) * c.m + j] = weight(random);
    }
    input << c.m << ' ' << c.u << ' ';
    // The order A, L, P, S is the order in which the script cuts the line into pieces, so the two
    // must be changed together.
    for (const Matrix* part : {&s.A, &s.L, &s.P, &s.S}) Write(input, *part);
    input << '\n';
    systems.push_back(s);
  }
  // Each system gives three lines: X, then sigma0 and sigmaX, then sigmaL.
  const auto ref = Numpy(
      "import sys, numpy as np\n"
      "def out(v): print(' '.join(repr(float(t)) for t in v))\n"
      "for line in sys.stdin:\n"
      "  v = [float(t) for t in line.split()]\n"
      "  m, u = int(v[0]), int(v[1])\n"
      "  o = 2\n"
      "  A = np.array(v[o:o + m * u]).reshape(m, u); o += m * u\n"
      "  L = np.array(v[o:o + m]); o += m\n"
      "  P = np.array(v[o:o + m * m]).reshape(m, m); o += m * m\n"
      "  S = np.array(v[o:o + m])\n"
      "  Ni = np.linalg.inv(A.T @ P @ A)\n"
      "  X = Ni @ A.T @ P @ (L - S)\n"
      "  V = A @ X + S - L\n"
      "  s0 = np.sqrt(V @ P @ V / (m - u))\n"
      "  out(X)\n"
      "  out([s0] + list(s0 * np.sqrt(np.abs(np.diag(Ni)))))\n"
      "  out(s0 * np.sqrt(np.abs(np.diag(A @ Ni @ A.T))))\n",
      input.str());
  ASSERT_EQ(ref.size(), 3 * systems.size());
  for (size_t i = 0; i < systems.size(); ++i) {
    const Case& c = cases[i];
    const System& s = systems[i];
    Matrix X(c.u, 0.0), sigmaX, sigmaL;
    ASSERT_EQ(LeastSquaresSolve(4, c.m, c.u, s.A, s.L, s.P, s.S, X, sigmaX, sigmaL), 1);
    ExpectClose(X, ref[3 * i], "X, case", int(i));
    // The second line of each system starts with sigma0, which the solver does not return
    // separately; dropping it leaves the u deviations of the unknowns. Every case has m greater
    // than u, as the script divides by m - u.
    std::vector<double> sigmaXRef(ref[3 * i + 1].begin() + 1, ref[3 * i + 1].end());
    ExpectClose(sigmaX, sigmaXRef, "sigmaX, case", int(i));
    ExpectClose(sigmaL, ref[3 * i + 2], "sigmaL, case", int(i));
  }
}

TEST(WeightedAdjustment, RefusesWhatItCannotSolve) {
  const int m = 4, u = 2;
  const Matrix A = {1, 0, 0, 1, 1, 1, 1, -1}, L = {1, 2, 3, 4}, S(4, 0.0);
  Matrix P(16, 0.0);
  for (int j = 0; j < m; ++j) P[size_t(j) * m + j] = 1;
  // The second column a multiple of the first, up to rounding, at 1e6.
  const Matrix dependent = {1e6, 3e6, 2e6, 6e6 * (1 + 1e-16), -1e6, -3e6, 5e5, 1.5e6};
  struct Case {
    const char* what;
    int m, u;
    Matrix A, L, P, S;
  };
  const Case cases[] = {
      {"no design matrix", m, u, {}, L, P, S},
      {"no observations", m, u, A, {}, P, S},
      {"no weights", m, u, A, L, {}, S},
      {"no constant part", m, u, A, L, P, {}},
      {"fewer observations than unknowns", 1, 2, {1, 1}, {1}, {1}, {0}},
      {"dependent columns", m, u, dependent, L, P, S},
  };
  for (const Case& c : cases) {
    // The outputs hold marker values of 0.5 and 9, so the checks below can tell that a refusal
    // wrote nothing into X or sigmaX.
    Matrix X(c.u, 0.5), sigmaX = {9}, sigmaL = {9};
    EXPECT_EQ(LeastSquaresSolve(4, c.m, c.u, c.A, c.L, c.P, c.S, X, sigmaX, sigmaL), 0) << c.what;
    EXPECT_EQ(X, Matrix(c.u, 0.5)) << c.what;
    EXPECT_EQ(sigmaX, Matrix{9}) << c.what;
  }
  // The same system, regular, is solved.
  Matrix X(u, 0.0), sigmaX, sigmaL;
  // Solving the unaltered data shows that the refusals above come from the argument changed in
  // each case, not from the shared matrices.
  EXPECT_EQ(LeastSquaresSolve(4, m, u, A, L, P, S, X, sigmaX, sigmaL), 1);
}
}  // namespace
