#include "scoring/batch_sums.h"

#include <cmath>

namespace lumora {

namespace {

bool inside(int region, const ExitPixel& pixel) {
  const int first = REGION_FIRST_PIXEL[region];
  const int last = REGION_LAST_PIXEL[region];
  return pixel.ix >= first && pixel.ix <= last && pixel.iy >= first && pixel.iy <= last;
}

}  // namespace

void add_to_batches(BatchSums& sums, std::int64_t photon, ImageKind image_kind,
                    const ExitPixel& pixel, std::int64_t units) {
  const int batch = static_cast<int>(photon % BATCHES);
  for (int region = 0; region < CENTRAL_REGIONS; ++region) {
    if (!inside(region, pixel)) continue;
    sums.at(batch, image_kind, region) += units;
    sums.at(batch, ImageKind::All, region) += units;
  }
}

void add_batch_sums(BatchSums& into, const BatchSums& from) {
  for (std::size_t i = 0; i < into.sums.size(); ++i) into.sums[i] += from.sums[i];
}

RegionEstimate region_estimate(const BatchSums& sums, ImageKind kind, int region) {
  double total = 0;
  for (int b = 0; b < BATCHES; ++b) total += static_cast<double>(sums.at(b, kind, region));
  RegionEstimate e;
  e.total_kev = total / ENERGY_UNITS_PER_KEV;
  if (total == 0) return e;
  const double mean = total / BATCHES;
  double squares = 0;
  for (int b = 0; b < BATCHES; ++b) {
    const double d = static_cast<double>(sums.at(b, kind, region)) - mean;
    squares += d * d;
  }
  e.relative_standard_error = std::sqrt(squares / (BATCHES * (BATCHES - 1.0))) / mean;
  return e;
}

}  // namespace lumora
