#include "scoring/forced_result.h"

#include <cmath>

namespace lumora {

ScoredImages forced_result(const PixelImage& primary, const ForcedScatter& scatter) {
  ScoredImages r;
  std::array<double, CENTRAL_REGIONS> primary_region{};
  for (int iy = 1; iy <= IMAGE_SIZE; ++iy) {
    for (int ix = 1; ix <= IMAGE_SIZE; ++ix) {
      const std::size_t i = (ix - 1) + IMAGE_SIZE * (iy - 1);
      r.tally.at(ImageKind::Primary, ix, iy) = static_cast<float>(primary[i]);
      r.tally.at(ImageKind::Scattered, ix, iy) = static_cast<float>(scatter.image[i]);
      r.tally.at(ImageKind::All, ix, iy) = static_cast<float>(primary[i] + scatter.image[i]);
      for (int region = 0; region < CENTRAL_REGIONS; ++region) {
        if (ix >= REGION_FIRST_PIXEL[region] && ix <= REGION_LAST_PIXEL[region] &&
            iy >= REGION_FIRST_PIXEL[region] && iy <= REGION_LAST_PIXEL[region]) {
          primary_region[region] += primary[i];
        }
      }
    }
  }
  auto units = [](double kev) { return std::llround(kev * ENERGY_UNITS_PER_KEV); };
  for (int b = 0; b < BATCHES; ++b) {
    for (int region = 0; region < CENTRAL_REGIONS; ++region) {
      const double p = primary_region[region] / BATCHES;
      const double s = scatter.batch_region_kev[b][region];
      r.batches.at(b, ImageKind::Primary, region) = units(p);
      r.batches.at(b, ImageKind::Scattered, region) = units(s);
      r.batches.at(b, ImageKind::All, region) = units(p + s);
    }
  }
  return r;
}

}  // namespace lumora
