#include "stats/stats.h"

namespace stats {

void avevar(std::span<const float> DATA, std::int32_t N, float& AVE, float& VAR) {
  AVE = 0.0f;
  for (std::int32_t J = 0; J < N; ++J) AVE = single(double{AVE} + double{DATA[J]});
  AVE = single(double{AVE} / double(N));

  // The sum of the deviations, EP, would be zero but for the round-off in the
  // mean; subtracting its square removes that round-off from the variance.
  VAR = 0.0f;
  float EP = 0.0f;
  for (std::int32_t J = 0; J < N; ++J) {
    const float S = single(double{DATA[J]} - double{AVE});
    EP = single(double{EP} + double{S});
    VAR = single(double{VAR} + double{S} * double{S});
  }
  // N - 1 is an integer difference: for N of 0 or 1 this is 0/0, a NaN.
  VAR = single((double{VAR} - double{EP} * double{EP} / double(N)) / double(N - 1));
}

}  // namespace stats
