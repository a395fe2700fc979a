// The F-test of equal variance and the functions behind it.
//
// Every named quantity is single precision; each right-hand side is worked out
// in double precision from its single-precision operands and rounded once, when
// it is stored (`single`). gammln alone works wholly in double precision. None
// of these keeps anything between calls, and none traps: degenerate samples give
// NaN or infinity and flow on.
#pragma once

#include <cstdint>
#include <span>

namespace stats {

// Rounds a double-precision right-hand side to the single-precision quantity
// that stores it: the one rounding each assignment makes.
inline float single(double value) { return static_cast<float>(value); }

// Mean and variance (corrected two-pass formula) of the first N values of DATA.
// N of 0 or 1 gives a NaN variance.
void avevar(std::span<const float> DATA, std::int32_t N, float& AVE, float& VAR);

// Compares the variances of the first N1 values of DATA1 and the first N2 of
// DATA2. F is the larger variance over the smaller, PROB its two-tailed
// probability. N1 and N2 come back as the sizes adjusted for the pooled
// kurtosis (2 or more), so a caller that needs its counts passes copies.
void ftest(std::span<const float> DATA1, std::int32_t& N1, std::span<const float> DATA2,
           std::int32_t& N2, float& F, float& PROB);

// The regularised incomplete beta function I_X(A, B). An X outside 0..1 shows
// the pause prompt "bad argument x in betai" and then gives NaN.
float betai(float A, float B, float X);

// The continued fraction of the incomplete beta function (modified Lentz
// method), at most 100 passes; returns the value reached, converged or not.
float betacf(float A, float B, float X);

// ln(Gamma(XX)) for XX > 0 (Lanczos, six terms), in double precision.
float gammln(float XX);

}  // namespace stats
