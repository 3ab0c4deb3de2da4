#include "scoring/forced_tally.h"

#include <algorithm>
#include <cmath>

namespace lumora {

void add_forced_tally(ForcedTally& into, const ForcedTally& from) {
  for (std::size_t i = 0; i < into.units.size(); ++i) into.units[i] += from.units[i];
}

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
  const int n = IMAGE_SIZE / side;
  auto density = [&](int bx, int by) {
    return sums[std::clamp(bx, 0, n - 1) + n * std::clamp(by, 0, n - 1)];
  };
  std::vector<double> shape(IMAGE_SIZE * IMAGE_SIZE);
  std::vector<double> block_total(sums.size(), 0.0);
  for (int iy = 0; iy < IMAGE_SIZE; ++iy) {
    // The pixel centre in units of blocks from the first block's centre.
    const double py = (iy + 0.5) / side - 0.5;
    const int by = static_cast<int>(std::floor(py));
    const double fy = py - by;
    for (int ix = 0; ix < IMAGE_SIZE; ++ix) {
      const double px = (ix + 0.5) / side - 0.5;
      const int bx = static_cast<int>(std::floor(px));
      const double fx = px - bx;
      const double v = (1 - fy) * ((1 - fx) * density(bx, by) + fx * density(bx + 1, by)) +
                       fy * ((1 - fx) * density(bx, by + 1) + fx * density(bx + 1, by + 1));
      shape[ix + IMAGE_SIZE * iy] = v;
      block_total[ix / side + n * (iy / side)] += v;
    }
  }
  for (int iy = 0; iy < IMAGE_SIZE; ++iy) {
    for (int ix = 0; ix < IMAGE_SIZE; ++ix) {
      const double total = block_total[ix / side + n * (iy / side)];
      double& s = shape[ix + IMAGE_SIZE * iy];
      s = total > 0 ? s / total : 1.0 / (side * side);
    }
  }
  return shape;
}

bool in_region(int ix, int iy, int region) {
  // Pixels counted from 1 in the region bounds.
  const int first = REGION_FIRST_PIXEL[region] - 1, last = REGION_LAST_PIXEL[region] - 1;
  return ix >= first && ix <= last && iy >= first && iy <= last;
}

}  // namespace

ForcedScatter forced_scatter(const ForcedTally& tally) {
  ForcedScatter out;
  out.image = make_pixel_image();
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    const int side = BLOCK_LEVELS[level];
    const int n = IMAGE_SIZE / side;
    const int offset = level_offset(level);
    std::vector<std::vector<double>> batch_sums(BATCHES, std::vector<double>(n * n));
    std::vector<double> sums(n * n, 0.0);
    for (int b = 0; b < BATCHES; ++b) {
      for (int k = 0; k < n * n; ++k) {
        batch_sums[b][k] =
            static_cast<double>(tally.units[b * LEVEL_BLOCKS + offset + k]) / FORCED_UNITS_PER_KEV;
        sums[k] += batch_sums[b][k];
      }
    }
    const std::vector<double> shares =
        side == 1 ? std::vector<double>(sums.size(), 1.0) : pixel_shares(sums, side);
    // Each block's share inside each central region.
    std::vector<std::array<double, CENTRAL_REGIONS>> region_share(n * n);
    for (int iy = 0; iy < IMAGE_SIZE; ++iy) {
      for (int ix = 0; ix < IMAGE_SIZE; ++ix) {
        const int k = ix / side + n * (iy / side);
        const double share = shares[ix + IMAGE_SIZE * iy];
        out.image[ix + IMAGE_SIZE * iy] += share * sums[k];
        for (int r = 0; r < CENTRAL_REGIONS; ++r) {
          if (in_region(ix, iy, r)) region_share[k][r] += share;
        }
      }
    }
    for (int b = 0; b < BATCHES; ++b) {
      for (int k = 0; k < n * n; ++k) {
        for (int r = 0; r < CENTRAL_REGIONS; ++r) {
          out.batch_region_kev[b][r] += region_share[k][r] * batch_sums[b][k];
        }
      }
    }
  }
  return out;
}

}  // namespace lumora
