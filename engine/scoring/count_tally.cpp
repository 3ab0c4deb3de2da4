/*
 * Converts a score in keV to whole 2^-22 keV units, rounded once to nearest.
 */
#include "scoring/count_tally.h"

#include <cassert>

namespace lumora {

std::int64_t score_units_of(double score) {
  assert(score >= 0 && score <= MAX_PHOTON_ENERGY);
  return static_cast<std::int64_t>(score * ENERGY_UNITS_PER_KEV + 0.5);
}

}  // namespace lumora
