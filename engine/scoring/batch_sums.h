#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "scoring/count_tally.h"

namespace lumora {

// Sums of the central regions of the three images over 20 batches of
// histories (batch = photon index within its bin mod 20), in the energy units
// of the count tally (2^-22 keV). The spread of the batch sums estimates the
// statistical error of each region's total.
constexpr int BATCHES = 20;

// The two central squares of the exit face: 2 x 2 cm (pixels 71..80 in x and
// y) and 20 x 20 cm (pixels 26..125), both centred on the beam axis.
enum CentralRegion : int { CENTRE_2CM = 0, CENTRE_20CM = 1 };
constexpr int CENTRAL_REGIONS = 2;
constexpr std::array<int, CENTRAL_REGIONS> REGION_FIRST_PIXEL = {71, 26};
constexpr std::array<int, CENTRAL_REGIONS> REGION_LAST_PIXEL = {80, 125};

struct BatchSums {
  std::array<std::int64_t, BATCHES * IMAGE_KINDS * CENTRAL_REGIONS> sums{};

  std::int64_t& at(int batch, ImageKind kind, int region) {
    return sums[(batch * IMAGE_KINDS + image_index(kind)) * CENTRAL_REGIONS + region];
  }
  std::int64_t at(int batch, ImageKind kind, int region) const {
    return sums[(batch * IMAGE_KINDS + image_index(kind)) * CENTRAL_REGIONS + region];
  }
};

// Adds a score of `units` in `pixel` of image `image_kind` (and the all-photon image) to
// the batch of photon `photon` wherever the pixel lies in a central region.
void add_to_batches(BatchSums& sums, std::int64_t photon, ImageKind image_kind,
                    const ExitPixel& pixel, std::int64_t units);

// `from` added into `into`.
void add_batch_sums(BatchSums& into, const BatchSums& from);

// A region's total (keV) and the relative standard error of that total from
// the spread of its batch sums: sqrt(sum (s_b - m)^2 / (B (B - 1))) / m for
// the B = 20 batch sums s_b of mean m; none when the total is zero.
struct RegionEstimate {
  double total_kev = 0;
  std::optional<double> relative_standard_error;
};

RegionEstimate region_estimate(const BatchSums& sums, ImageKind kind, int region);

}  // namespace lumora
