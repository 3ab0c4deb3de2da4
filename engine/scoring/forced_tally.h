#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "scoring/batch_sums.h"
#include "scoring/pixel_image.h"

namespace lumora {

// The scatter image of the forced-detection estimator before it becomes
// pixels. Each scattering adds the expected energy its next flight carries
// through squares of the exit face ("blocks") of 15, 5 or 1 pixels a side:
// large blocks far from the scattering point, where the expected fluence is
// smooth on their scale, small ones near it (the quarters of the blocks the
// estimator integrates over, forced_detection.h). A level holds the block sums
// of one block size; all its contributions come from the same evaluations of
// each event, so its block sums sample one smooth function.
constexpr std::array<int, 3> BLOCK_LEVELS = {15, 5, 1};  // pixels a side
constexpr int LEVEL_COUNT = static_cast<int>(BLOCK_LEVELS.size());

// Where level `level`'s blocks begin in one batch's run of blocks, and how
// many blocks all levels have.
constexpr int level_offset(int level) {
  int offset = 0;
  for (int l = 0; l < level; ++l) {
    const int n = IMAGE_SIZE / BLOCK_LEVELS[l];
    offset += n * n;
  }
  return offset;
}
constexpr int LEVEL_BLOCKS = level_offset(LEVEL_COUNT);
static_assert(LEVEL_BLOCKS == 100 + 900 + 22500);

// Block sums are exact integers of FORCED_UNITS_PER_KEV, so that the image
// does not depend on which worker scored what or in which order: each
// contribution is rounded once to the unit (2^-32 keV, far below any value
// the image shows) and added as a 128-bit integer. A contribution is at most
// the weighted energy of one scattering, below 2^31 keV, so below 2^63 units;
// a block would need 2^64 such contributions to overflow: never.
constexpr double FORCED_UNITS_PER_KEV = 0x1p32;
using ForcedUnits = __int128;

struct ForcedTally {
  // BATCHES runs of LEVEL_BLOCKS; within a level, block (bx, by) from 0 at
  // bx + n * by, n blocks a side. Batch = photon index within its bin mod BATCHES.
  std::vector<ForcedUnits> units = std::vector<ForcedUnits>(BATCHES * LEVEL_BLOCKS);
  ForcedUnits& at(int batch, int level, int bx, int by) {
    return units[batch * LEVEL_BLOCKS + level_offset(level) + bx +
                 (IMAGE_SIZE / BLOCK_LEVELS[level]) * by];
  }
};

// A non-negative contribution (keV) in units, rounded to the nearest.
inline ForcedUnits forced_units(double kev) {
  return static_cast<std::int64_t>(kev * FORCED_UNITS_PER_KEV + 0.5);
}

void add_forced_tally(ForcedTally& into, const ForcedTally& from);

// The tally as 64-bit words (high and low 32 bits of each sum) that can be
// added across processes without overflow, and back.
std::vector<std::int64_t> forced_words(const ForcedTally& tally);
void set_forced_words(ForcedTally& tally, const std::vector<std::int64_t>& words);

// The scatter image (keV per pixel) and, per batch, the sums of the central
// regions (keV). Each block's sum is spread over its pixels in proportion to
// the bilinear interpolation, at the pixel centres, of its level's summed
// image (per unit area, between block centres, held constant beyond the outer
// ones): a smooth image whose every block keeps its own sum exactly. The
// batches are spread with the same shares as the sum of all batches.
struct ForcedScatter {
  PixelImage image;
  std::array<std::array<double, CENTRAL_REGIONS>, BATCHES> batch_region_kev{};
};

ForcedScatter forced_scatter(const ForcedTally& tally);

}  // namespace lumora
