#pragma once

#include <cmath>
#include <cstdint>

namespace lumora {

// Trigonometry of the parallel mode's draws, in single precision, where the
// exact mode reads its per-entry tables.
//
// Cosine and sine of the angle 2 pi k / 2^24 for a 24-bit k (within 2e-7 of
// the exact values; the library's functions of the float angle 2 pi k / 2^24,
// itself rounded, are within 4e-7). The quadrant comes from the top two bits,
// so only the angle within it, centred on pi / 4, is evaluated, by the Taylor
// series of sine and cosine to the order that leaves the truncation below
// 2e-9 on [-pi/4, pi/4]: no range reduction of a float argument, which is what
// the library functions spend their time on. Measured 3 % faster per history.
struct TurnCosSin {
  float cos_value, sin_value;
};

inline TurnCosSin turn_cos_sin(std::uint32_t k) {
  constexpr float QUARTER = 1.5707963267948966f;
  const std::uint32_t quadrant = (k >> 22) & 3;
  const float x = (static_cast<float>(static_cast<std::int32_t>(k & 0x3fffff) - 0x200000)) *
                  (QUARTER / 0x1p22f);
  const float x2 = x * x;
  const float s =
      x * (1 - x2 * (1.0f / 6 - x2 * (1.0f / 120 - x2 * (1.0f / 5040 - x2 * (1.0f / 362880)))));
  const float c =
      1 - x2 * (0.5f -
                x2 * (1.0f / 24 - x2 * (1.0f / 720 - x2 * (1.0f / 40320 - x2 * (1.0f / 3628800)))));
  // The angle within the quadrant is x + pi / 4.
  constexpr float HALF_SQRT2 = 0.70710678118654752f;
  const float cq = (c - s) * HALF_SQRT2;
  const float sq = (c + s) * HALF_SQRT2;
  switch (quadrant) {
    case 0:
      return {cq, sq};
    case 1:
      return {-sq, cq};
    case 2:
      return {-cq, -sq};
    default:
      return {sq, -cq};
  }
}

// tan(a) in single precision for |a| <= SMALL_TAN_LIMIT by its odd Taylor
// series to a^11 (truncation below 2e-9 relative there), else std::tan.
constexpr float SMALL_TAN_LIMIT = 0.25f;
inline float small_angle_tan(float a) {
  if (!(std::fabs(a) <= SMALL_TAN_LIMIT)) return std::tan(a);
  const float a2 = a * a;
  return a +
         a * a2 *
             (1.0f / 3 + a2 * (2.0f / 15 +
                               a2 * (17.0f / 315 + a2 * (62.0f / 2835 + a2 * (1382.0f / 155925)))));
}

}  // namespace lumora
