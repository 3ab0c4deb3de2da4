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

void score_units(CountTally& tally, const ExitPixel& pixel, ImageKind image_kind,
                 std::int64_t units) {
  tally.at(image_kind, pixel.ix, pixel.iy) += units;
  tally.at(ImageKind::All, pixel.ix, pixel.iy) += units;
}

ImageTally image_of(const CountTally& tally) {
  ImageTally image;
  for (std::size_t i = 0; i < tally.counts.size(); ++i) {
    image.image_tally[i] =
        static_cast<float>(tally.counts[i]) * static_cast<float>(1 / ENERGY_UNITS_PER_KEV);
  }
  return image;
}

}  // namespace lumora
