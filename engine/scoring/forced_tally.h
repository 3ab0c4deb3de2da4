#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "scoring/batch_sums.h"
#include "scoring/pixel_image.h"
#include "transport/transport.h"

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
// a block would need 2^64 such contributions to overflow: never. The squared
// energies are kept in units of 2^-32 keV^2: a contribution below
// 2^31 * 150 keV^2 < 2^71 units, 2^56 of them to overflow: never either.
constexpr double FORCED_UNITS_PER_KEV = 0x1p32;
using ForcedUnits = __int128;

// The kinds of block sums: the expected energy by the scatter order of the
// photons it stands for (the scattering's own order: single Compton, single
// Rayleigh or multiple), then the expected squared energy of them all.
constexpr int FORCED_KINDS = SCATTER_ORDERS;
constexpr int FORCED_SQUARES = FORCED_KINDS - 1;
constexpr int forced_kind(ScatterOrder order) {
  return static_cast<int>(order) - 1;
}

// Memory: BATCHES * LEVEL_BLOCKS * FORCED_KINDS * 16 bytes = 30 MB for each
// worker thread of a process.
struct ForcedTally {
  // BATCHES runs of LEVEL_BLOCKS blocks, each with its FORCED_KINDS sums side
  // by side (one cache line, which an event's energy and squares both add
  // to); within a level, block (bx, by) from 0 at bx + n * by, n blocks a
  // side. Batch = photon index within its bin mod BATCHES.
  std::vector<ForcedUnits> units =
      std::vector<ForcedUnits>(static_cast<std::size_t>(BATCHES) * LEVEL_BLOCKS * FORCED_KINDS);
  static std::size_t index(int batch, int kind, int block) {
    return (static_cast<std::size_t>(batch) * LEVEL_BLOCKS + block) * FORCED_KINDS + kind;
  }
  ForcedUnits& at(int batch, int kind, int level, int bx, int by) {
    return units[index(batch, kind,
                       level_offset(level) + bx + (IMAGE_SIZE / BLOCK_LEVELS[level]) * by)];
  }
};

// A non-negative contribution (keV or keV^2) in units, rounded to the nearest.
// (Through 64 bits where they suffice: the wider conversion is a library call.)
inline ForcedUnits forced_units(double kev) {
  const double units = kev * FORCED_UNITS_PER_KEV + 0.5;
  return units < 0x1p63 ? static_cast<std::int64_t>(units) : static_cast<ForcedUnits>(units);
}

void add_forced_tally(ForcedTally& into, const ForcedTally& from);

// The tally as 64-bit words (high and low 32 bits of each sum) that can be
// added across processes without overflow, and back.
std::vector<std::int64_t> forced_words(const ForcedTally& tally);
void set_forced_words(ForcedTally& tally, const std::vector<std::int64_t>& words);

// The scatter image (keV per pixel) and the batch images of every kind. Each
// block's sum is spread over its pixels in proportion to the bilinear
// interpolation, at the pixel centres, of its level's summed image (per unit
// area, between block centres, held constant beyond the outer ones): a smooth
// image whose every block keeps its own sum exactly. The energies' shape is
// that of all orders and batches together, so the scatter image does not
// depend on the split into orders, and each batch and order is spread with
// the same shares; the squared energies are spread by their own shape.
struct ForcedScatter {
  PixelImage image;
  std::vector<double> batches;  // [batch][kind][pixel], FORCED_KINDS kinds of PixelImage

  double at(int batch, int kind, std::size_t pixel) const {
    return batches[(static_cast<std::size_t>(batch) * FORCED_KINDS + kind) * IMAGE_CELLS + pixel];
  }
};

ForcedScatter forced_scatter(const ForcedTally& tally);

}  // namespace lumora
