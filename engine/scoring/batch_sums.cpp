/*
 * Turns batch images into integer central-region sums per batch, and estimates a region's total
 * and relative standard error from the spread of those sums.
 */
#include "scoring/batch_sums.h"

#include <cmath>

#include "scoring/count_tally.h"

namespace lumora {

BatchImages empty_batch_images() {
  BatchImages images;
  images.batches = BATCHES;
  images.kinds.assign(BATCH_KIND_NAMES.begin(), BATCH_KIND_NAMES.end());
  images.values.assign(static_cast<std::size_t>(BATCHES) * BATCH_KINDS * IMAGE_CELLS, 0.0);
  return images;
}

BatchSums central_sums(const BatchImages& images) {
  BatchSums sums;
  for (int b = 0; b < images.batches; ++b) {
    for (ImageKind kind : ALL_IMAGE_KINDS) {
      for (int region = 0; region < CENTRAL_REGIONS; ++region) {
        double kev = 0;
        for (int iy = REGION_FIRST_PIXEL[region]; iy <= REGION_LAST_PIXEL[region]; ++iy) {
          for (int ix = REGION_FIRST_PIXEL[region]; ix <= REGION_LAST_PIXEL[region]; ++ix) {
            // Region pixels are numbered from 1 and the images from 0, hence the - 1.
            kev += images.at(b, image_index(kind), ix - 1, iy - 1);
          }
        }
        sums.at(b, kind, region) = std::llround(kev * ENERGY_UNITS_PER_KEV);
      }
    }
  }
  return sums;
}

RegionEstimate region_estimate(const BatchSums& sums, ImageKind kind, int region) {
  double total = 0;
  for (int b = 0; b < BATCHES; ++b) total += static_cast<double>(sums.at(b, kind, region));
  RegionEstimate e;
  e.total_kev = total / ENERGY_UNITS_PER_KEV;
  // A zero total leaves the error unset, avoiding a division by a zero mean.
  if (total == 0) return e;
  const double mean = total / BATCHES;
  double squares = 0;
  for (int b = 0; b < BATCHES; ++b) {
    const double d = static_cast<double>(sums.at(b, kind, region)) - mean;
    squares += d * d;
  }
  // E.g. 19 batch sums of 10 units and one of 30: mean 11, squares 19 + 361 = 380, sqrt(380 / 380)
  // / 11 ≈ 0.091.
  e.relative_standard_error = std::sqrt(squares / (BATCHES * (BATCHES - 1.0))) / mean;
  return e;
}

}  // namespace lumora
