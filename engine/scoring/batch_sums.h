#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/batch_images.h"
#include "formats/images.h"

namespace lumora {

// A run with options keeps its images per batch of histories: BATCHES
// batches (batch = photon index within its bin mod BATCHES), whose spread
// estimates the statistical error of any region's sum. Twenty batches
// estimate a standard error to about 16 % (1 / sqrt(2 (B - 1))), against 24 %
// for ten, at twice the memory per worker and the size of the batch file
// (20 x 7 kinds x 150 x 150 float64 values: 25 MB).
constexpr int BATCHES = 20;

// The kinds of image of the batch file (Result.batches.npy), in its order:
// Result.dat's three images, the squared energies of all photons (keV^2), and
// the scattered image split by the photons' scatter orders (they add up to
// it).
enum BatchKind : int {
  BATCH_PRIMARY,
  BATCH_SCATTERED,
  BATCH_ALL,
  BATCH_ALL_E2,
  BATCH_SINGLE_COMPTON,
  BATCH_SINGLE_RAYLEIGH,
  BATCH_MULTIPLE,
  BATCH_KINDS
};
constexpr std::array<const char*, BATCH_KINDS> BATCH_KIND_NAMES = {
    "primary", "scattered", "all", "all_e2", "single_compton", "single_rayleigh", "multiple"};
static_assert(BATCH_PRIMARY == image_index(ImageKind::Primary) &&
              BATCH_SCATTERED == image_index(ImageKind::Scattered) &&
              BATCH_ALL == image_index(ImageKind::All));

// BATCHES batches of every kind, all zero.
BatchImages empty_batch_images();

// The two central squares of the exit face: 2 x 2 cm (pixels 71..80 in x and
// y) and 20 x 20 cm (pixels 26..125), both centred on the beam axis.
enum CentralRegion : int { CENTRE_2CM = 0, CENTRE_20CM = 1 };
constexpr int CENTRAL_REGIONS = 2;
constexpr std::array<int, CENTRAL_REGIONS> REGION_FIRST_PIXEL = {71, 26};
constexpr std::array<int, CENTRAL_REGIONS> REGION_LAST_PIXEL = {80, 125};

// Sums of the central regions of Result.dat's three images per batch, in
// units of 2^-22 keV (count_tally.h), for Result.json.
struct BatchSums {
  std::array<std::int64_t, BATCHES * IMAGE_KINDS * CENTRAL_REGIONS> sums{};

  std::int64_t& at(int batch, ImageKind kind, int region) {
    return sums[(batch * IMAGE_KINDS + image_index(kind)) * CENTRAL_REGIONS + region];
  }
  std::int64_t at(int batch, ImageKind kind, int region) const {
    return sums[(batch * IMAGE_KINDS + image_index(kind)) * CENTRAL_REGIONS + region];
  }
};

// The central sums of the batch images, each rounded to the unit (exact for
// the analog scorers' images, whose every value is a whole number of units).
BatchSums central_sums(const BatchImages& images);

// A region's total (keV) and the relative standard error of that total from
// the spread of its batch sums: sqrt(sum (s_b - m)^2 / (B (B - 1))) / m for
// the B = 20 batch sums s_b of mean m; none when the total is zero.
struct RegionEstimate {
  double total_kev = 0;
  std::optional<double> relative_standard_error;
};

RegionEstimate region_estimate(const BatchSums& sums, ImageKind kind, int region);

}  // namespace lumora
