#include "scoring/count_tally.h"

#include <cassert>

#include "physics/precision.h"

namespace lumora {

std::int64_t energy_units(float energy) {
  assert(energy >= ENERGY_CUTOFF && energy <= MAX_PHOTON_ENERGY);
  const double units = wide(energy) * ENERGY_UNITS_PER_KEV;  // exact: a power-of-two scale
  assert(units == static_cast<double>(static_cast<std::int64_t>(units)));
  return static_cast<std::int64_t>(units);
}

}  // namespace lumora
