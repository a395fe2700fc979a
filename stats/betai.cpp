#include <cmath>

#include "stats/stats.h"
#include "textio/textio.h"

namespace stats {

float betai(float A, float B, float X) {
  // Written as two tests so that a NaN X passes without the prompt.
  if (X < 0.0f || X > 1.0f) textio::pause("bad argument x in betai");

  float BT = 0.0f;
  if (X != 0.0f && X != 1.0f) {
    // Outside 0..1 the logarithm of a negative number makes BT, and so the
    // result, NaN.
    const float AB = single(double{A} + double{B});
    BT = single(std::exp(double{gammln(AB)} - double{gammln(A)} - double{gammln(B)} +
                         double{A} * std::log(double{X}) + double{B} * std::log(1.0 - double{X})));
  }

  if (double{X} < (double{A} + 1.0) / (double{A} + double{B} + 2.0)) {
    return single(double{BT} * double{betacf(A, B, X)} / double{A});
  }
  // The fraction converges fast only below the threshold: use the symmetry
  // I_x(a, b) = 1 - I_(1-x)(b, a). A NaN X comes here too.
  const float X1 = single(1.0 - double{X});
  return single(1.0 - double{BT} * double{betacf(B, A, X1)} / double{B});
}

}  // namespace stats
