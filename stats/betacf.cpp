/*
 * Evaluates the continued fraction of the incomplete beta function by the modified Lentz method:
 * each pass folds an even and an odd term into H through the ratios C and D, and every
 * intermediate is rounded to single precision.
 */
#include <cmath>

#include "stats/stats.h"

namespace stats {

namespace {

constexpr int kMaxPasses = 100;
constexpr float kTolerance = 3.0E-7f;
// C and D are divided by: a magnitude below this becomes this (positive) floor.
constexpr float kFloor = 1.0E-30f;

// Any tiny value, negative or zero, becomes the positive floor, so the next 1/D never divides by
// zero.
float floored(float value) { return std::fabs(double{value}) < double{kFloor} ? kFloor : value; }

}  // namespace

float betacf(float A, float B, float X) {
  const float QAB = single(double{A} + double{B});
  const float QAP = single(double{A} + 1.0);
  const float QAM = single(double{A} - 1.0);
  float C = 1.0f;
  float D = single(1.0 - double{QAB} * double{X} / double{QAP});
  D = floored(D);
  D = single(1.0 / double{D});
  float H = D;
  for (int M = 1; M <= kMaxPasses; ++M) {
    const int M2 = 2 * M;
    const double m = M;
    const double m2 = M2;

    // The even term: M 1, A 2, B 3 and X 0.5 give 1·2·0.5/(3·4) = 1/12.
    float AA = single(m * (double{B} - m) * double{X} / ((double{QAM} + m2) * (double{A} + m2)));
    D = floored(single(1.0 + double{AA} * double{D}));
    C = floored(single(1.0 + double{AA} / double{C}));
    D = single(1.0 / double{D});
    H = single(double{H} * double{D} * double{C});

    AA = single(-(double{A} + m) * (double{QAB} + m) * double{X} /
                ((double{A} + m2) * (double{QAP} + m2)));
    D = floored(single(1.0 + double{AA} * double{D}));
    C = floored(single(1.0 + double{AA} / double{C}));
    D = single(1.0 / double{D});
    const float DEL = single(double{D} * double{C});
    H = single(double{H} * double{DEL});
    // Only the odd half's factor is tested for nearness to one.
    if (std::fabs(double{DEL} - 1.0) < double{kTolerance}) break;
  }
  // Not converging within the passes is not reported: the value reached stands.
  return H;
}

}  // namespace stats
