/*
 * Computes ln Gamma by the Lanczos series: SER adds each coefficient over X+1 through X+6, TMP
 * holds the leading term, and only the sum is rounded to single precision.
 */
#include <cmath>

#include "stats/stats.h"

namespace stats {

float gammln(float XX) {
  static constexpr double STP = 2.5066282746310007;  // the square root of 2 pi
  static constexpr double COF[6] = {76.18009172947146,  -86.50532032941678,   24.01409824083091,
                                    -1.231739572450155, 0.001208650973866179, -5.395239384953E-06};
  const double X = XX;
  double Y = X;
  double TMP = X + 5.5;
  TMP = (X + 0.5) * std::log(TMP) - TMP;
  double SER = 1.000000000190015;
  for (const double coefficient : COF) {
    Y = Y + 1.0;
    SER = SER + coefficient / Y;
  }
  return single(TMP + std::log(STP * SER / X));
}

}  // namespace stats
