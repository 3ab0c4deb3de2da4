/*
 * Keeps the forced scatter tally's block sums as integer units and turns them into pixel images.
 * Tallies add unit by unit, and are split into 32-bit words for summing across processes and
 * rebuilt afterwards. forced_scatter takes each block level's sums in keV from level_sums and
 * spreads every block over its pixels by shares from pixel_shares. Every level then adds onto one
 * image and the per-batch order images.
 */
#include "scoring/forced_tally.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace lumora {

// Both tallies must be the same size; integer addition makes the result independent of the order
// of merges.
void add_forced_tally(ForcedTally& into, const ForcedTally& from) {
  for (std::size_t i = 0; i < into.units.size(); ++i) into.units[i] += from.units[i];
}

// Each count becomes its part above bit 32 and its low 32 bits, so that the words can be summed
// separately: high * 2^32 + low of the summed words is the summed counts, and low words adding
// past 32 bits simply carry.
std::vector<std::int64_t> forced_words(const ForcedTally& tally) {
  std::vector<std::int64_t> words;
  words.reserve(2 * tally.units.size());
  for (const ForcedUnits u : tally.units) {
    words.push_back(static_cast<std::int64_t>(u >> 32));
    words.push_back(static_cast<std::int64_t>(u & 0xffffffff));
  }
  return words;
}

void set_forced_words(ForcedTally& tally, const std::vector<std::int64_t>& words) {
  for (std::size_t i = 0; i < tally.units.size(); ++i) {
    tally.units[i] = (static_cast<ForcedUnits>(words[2 * i]) << 32) + words[2 * i + 1];
  }
}

namespace {

// The share of each pixel in its block's sum at one level, from that level's
// block sums `sums` (n x n blocks of `side` pixels).
std::vector<double> pixel_shares(const std::vector<double>& sums, int side) {
  // n blocks per side; clamping the block index makes edge pixels beyond the outer block centres
  // take the outer block's sum.
  const int n = IMAGE_SIZE / side;
  auto density = [&](int bx, int by) {
    return sums[std::clamp(bx, 0, n - 1) + n * std::clamp(by, 0, n - 1)];
  };
  std::vector<double> shape(IMAGE_SIZE * IMAGE_SIZE);
  std::vector<double> block_total(sums.size(), 0.0);
  for (int iy = 0; iy < IMAGE_SIZE; ++iy) {
    // The pixel centre in units of blocks from the first block's centre.
    const double py = (iy + 0.5) / side - 0.5;
    // Bilinear weights between the nearest block centres. With side 5, pixel 0 gives py = -0.4, by
    // = -1 (clamped to block 0) and fy = 0.6, while pixel 2 gives py = 0 and exactly block 0's
    // sum.
    const int by = static_cast<int>(std::floor(py));
    const double fy = py - by;
    for (int ix = 0; ix < IMAGE_SIZE; ++ix) {
      const double px = (ix + 0.5) / side - 0.5;
      const int bx = static_cast<int>(std::floor(px));
      const double fx = px - bx;
      const double v = (1 - fy) * ((1 - fx) * density(bx, by) + fx * density(bx + 1, by)) +
                       fy * ((1 - fx) * density(bx, by + 1) + fx * density(bx + 1, by + 1));
      shape[ix + IMAGE_SIZE * iy] = v;
      // Interpolated values are totalled per block so that the second pass can normalise them.
      block_total[ix / side + n * (iy / side)] += v;
    }
  }
  for (int iy = 0; iy < IMAGE_SIZE; ++iy) {
    for (int ix = 0; ix < IMAGE_SIZE; ++ix) {
      const double total = block_total[ix / side + n * (iy / side)];
      double& s = shape[ix + IMAGE_SIZE * iy];
      // Shares within a block add to 1, so spreading keeps each block's sum. A block whose
      // interpolated total is not positive is spread evenly.
      s = total > 0 ? s / total : 1.0 / (side * side);
    }
  }
  return shape;
}

// Each level's block sums (keV, or keV^2) of the kinds `first` to `last` - 1 added over
// those kinds, per batch ([batch][block]) and over all batches.
struct LevelSums {
  std::vector<std::vector<double>> batches;
  std::vector<double> all;
};

LevelSums level_sums(const ForcedTally& tally, int level, int first, int last) {
  const int n = IMAGE_SIZE / BLOCK_LEVELS[level];
  const int offset = level_offset(level);
  LevelSums sums{std::vector<std::vector<double>>(BATCHES, std::vector<double>(n * n)),
                 std::vector<double>(n * n, 0.0)};
  for (int b = 0; b < BATCHES; ++b) {
    for (int k = 0; k < n * n; ++k) {
      // Kinds are added as integer units before one division to keV, so their sum is exact.
      ForcedUnits units = 0;
      for (int kind = first; kind < last; ++kind) {
        units += tally.units[ForcedTally::index(b, kind, offset + k)];
      }
      sums.batches[b][k] = static_cast<double>(units) / FORCED_UNITS_PER_KEV;
      sums.all[k] += sums.batches[b][k];
    }
  }
  return sums;
}

}  // namespace

ForcedScatter forced_scatter(const ForcedTally& tally) {
  ForcedScatter out;
  out.image = make_pixel_image();
  out.batches.assign(static_cast<std::size_t>(BATCHES) * FORCED_KINDS * IMAGE_CELLS, 0.0);
  auto batch_pixel = [&](int b, int kind, std::size_t pixel) -> double& {
    return out.batches[(static_cast<std::size_t>(b) * FORCED_KINDS + kind) * IMAGE_CELLS + pixel];
  };
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    const int side = BLOCK_LEVELS[level];
    const int n = IMAGE_SIZE / side;
    // The shapes: of the energies of all orders, and of the squared energies.
    const LevelSums energies = level_sums(tally, level, 0, FORCED_SQUARES);
    const LevelSums squares = level_sums(tally, level, FORCED_SQUARES, FORCED_KINDS);
    auto shares_of = [&](const std::vector<double>& sums) {
      // At a level of single pixels a block is its pixel, so its sum goes to it whole.
      return side == 1 ? std::vector<double>(sums.size(), 1.0) : pixel_shares(sums, side);
    };
    const std::vector<double> energy_shares = shares_of(energies.all);
    const std::vector<double> square_shares = shares_of(squares.all);
    std::vector<LevelSums> orders;
    for (int kind = 0; kind < FORCED_SQUARES; ++kind) {
      orders.push_back(level_sums(tally, level, kind, kind + 1));
    }
    for (int iy = 0; iy < IMAGE_SIZE; ++iy) {
      for (int ix = 0; ix < IMAGE_SIZE; ++ix) {
        const int k = ix / side + n * (iy / side);
        const std::size_t pixel = ix + IMAGE_SIZE * iy;
        const double share = energy_shares[pixel];
        // Levels add up: a pixel's value is the sum of its blocks' shares at every level.
        out.image[pixel] += share * energies.all[k];
        for (int b = 0; b < BATCHES; ++b) {
          for (int kind = 0; kind < FORCED_SQUARES; ++kind) {
            batch_pixel(b, kind, pixel) += share * orders[kind].batches[b][k];
          }
          batch_pixel(b, FORCED_SQUARES, pixel) += square_shares[pixel] * squares.batches[b][k];
        }
      }
    }
  }
  return out;
}

}  // namespace lumora
