#include <cmath>

#include "stats/stats.h"

namespace stats {

namespace {

// Fourth powers of the deviations of the first N values of DATA from AVE,
// added to MU4 one at a time.
void add_fourth_powers(std::span<const float> DATA, std::int32_t N, float AVE, float& MU4) {
  for (std::int32_t I = 0; I < N; ++I) {
    const double d = double{DATA[I]} - double{AVE};
    const double d2 = d * d;
    MU4 = single(double{MU4} + d2 * d2);
  }
}

// The sample size that weighs a sample of RN values by the pooled kurtosis:
// n - 1 for a normal kurtosis of 3, more for a flatter distribution, less for a
// more peaked one; never below 2.
std::int32_t adjusted_size(float RN, float MU4, float SIG4) {
  const double quotient =
      2.0 * double{RN} / (double{MU4} / double{SIG4} - (double{RN} - 3.0) / (double{RN} - 1.0));
  // NaN, infinities and quotients beyond the 32-bit range fail this test.
  if (!(quotient > -2147483649.0 && quotient < 2147483648.0)) return 2;
  const auto size = static_cast<std::int32_t>(quotient);  // truncates toward zero
  return size < 2 ? 2 : size;
}

}  // namespace

void ftest(std::span<const float> DATA1, std::int32_t& N1, std::span<const float> DATA2,
           std::int32_t& N2, float& F, float& PROB) {
  float AVE1 = 0.0f, VAR1 = 0.0f, AVE2 = 0.0f, VAR2 = 0.0f;
  avevar(DATA1, N1, AVE1, VAR1);
  avevar(DATA2, N2, AVE2, VAR2);
  const float RN1 = single(double(N1));
  const float RN2 = single(double(N2));

  float MU4 = 0.0f;
  add_fourth_powers(DATA1, N1, AVE1, MU4);
  add_fourth_powers(DATA2, N2, AVE2, MU4);
  MU4 = single(double{MU4} / (double{RN1} + double{RN2}));
  const double pooled_variance =
      ((double{RN1} - 1.0) * double{VAR1} + (double{RN2} - 1.0) * double{VAR2}) /
      (double{RN1} + double{RN2});
  const float SIG4 = single(pooled_variance * pooled_variance);

  N1 = adjusted_size(RN1, MU4, SIG4);
  N2 = adjusted_size(RN2, MU4, SIG4);

  // Equal variances and NaN variances take the second branch.
  float DF1 = 0.0f, DF2 = 0.0f;
  if (VAR1 > VAR2) {
    F = single(double{VAR1} / double{VAR2});
    DF1 = single(double(N1 - 1));
    DF2 = single(double(N2 - 1));
  } else {
    F = single(double{VAR2} / double{VAR1});
    DF1 = single(double(N2 - 1));
    DF2 = single(double(N1 - 1));
  }

  const float a = single(0.5 * double{DF2});
  const float b = single(0.5 * double{DF1});
  const float x = single(double{DF2} / (double{DF2} + double{DF1} * double{F}));
  PROB = single(2.0 * double{betai(a, b, x)});
  if (PROB > 1.0f) PROB = single(2.0 - double{PROB});
}

}  // namespace stats
