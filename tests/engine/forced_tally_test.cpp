// The block tally of the forced estimator: sums that survive the split into
// words for the processes' reduction, and a spreading into pixels that keeps
// every block's sum and reproduces a linear field.
#include "scoring/forced_tally.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(ForcedTally, WordsAddAcrossProcessesWithoutLoss) {
  ForcedTally a, b;
  a.units[0] = (static_cast<ForcedUnits>(1) << 70) + 12345;  // beyond 64 bits
  b.units[0] = (static_cast<ForcedUnits>(0xffffffff) << 32) + 0xffffffff;
  a.units.back() = 7;
  std::vector<std::int64_t> words = forced_words(a);
  const std::vector<std::int64_t> more = forced_words(b);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] += more[i];  // what MPI_SUM does
  ForcedTally sum;
  set_forced_words(sum, words);
  EXPECT_TRUE(sum.units[0] == a.units[0] + b.units[0]);
  EXPECT_TRUE(sum.units.back() == 7);
}

// A level's block sums of a density 1 + x / 10 + y / 20 per pixel (pixel
// centres counted from the face's corner), in units, in the batches and
// orders given by `where` (batch, kind) of each block.
ForcedTally linear_level(int level, std::pair<int, int> (*where)(int bx, int by) = nullptr) {
  ForcedTally t;
  const int side = BLOCK_LEVELS[level], n = IMAGE_SIZE / side;
  for (int by = 0; by < n; ++by) {
    for (int bx = 0; bx < n; ++bx) {
      const double cx = (bx + 0.5) * side, cy = (by + 0.5) * side;
      const double sum = (1 + cx / 10 + cy / 20) * side * side;
      const auto [batch, kind] = where ? where(bx, by) : std::pair(by % BATCHES, 0);
      t.at(batch, kind, level, bx, by) += forced_units(sum);
    }
  }
  return t;
}

TEST(ForcedTally, SpreadingKeepsBlockSumsAndLinearFields) {
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    const ForcedTally t = linear_level(level);
    const ForcedScatter s = forced_scatter(t);
    const int side = BLOCK_LEVELS[level], n = IMAGE_SIZE / side;
    for (int by = 0; by < n; ++by) {
      for (int bx = 0; bx < n; ++bx) {
        double sum = 0;
        for (int iy = by * side; iy < (by + 1) * side; ++iy) {
          for (int ix = bx * side; ix < (bx + 1) * side; ++ix) sum += s.image[ix + IMAGE_SIZE * iy];
        }
        const double cx = (bx + 0.5) * side, cy = (by + 0.5) * side;
        EXPECT_NEAR(sum, (1 + cx / 10 + cy / 20) * side * side, 1e-6) << side << ": " << bx;
      }
    }
    // Between the outer block centres the linear density comes back per pixel.
    for (int iy = side; iy < IMAGE_SIZE - side; iy += 7) {
      for (int ix = side; ix < IMAGE_SIZE - side; ix += 7) {
        EXPECT_NEAR(s.image[ix + IMAGE_SIZE * iy], 1 + (ix + 0.5) / 10 + (iy + 0.5) / 20, 1e-6)
            << side << ": " << ix << ", " << iy;
      }
    }
  }
}

// Blocks scored in several batches and orders, and squared energies: every
// batch and order keeps its blocks' sums, and batches and orders add up to
// the image pixel by pixel.
TEST(ForcedTally, BatchesAndOrdersAddUpToTheImage) {
  const int level = 1, side = BLOCK_LEVELS[level], n = IMAGE_SIZE / side;
  ForcedTally t = linear_level(level, [](int bx, int by) {
    return std::pair((bx + 2 * by) % BATCHES, (bx + by) % FORCED_SQUARES);
  });
  t.at(3, FORCED_SQUARES, level, 4, 5) += forced_units(2500);
  const ForcedScatter s = forced_scatter(t);
  for (int iy = 0; iy < IMAGE_SIZE; ++iy) {
    for (int ix = 0; ix < IMAGE_SIZE; ++ix) {
      const std::size_t pixel = ix + IMAGE_SIZE * iy;
      double sum = 0;
      for (int b = 0; b < BATCHES; ++b) {
        for (int kind = 0; kind < FORCED_SQUARES; ++kind) sum += s.at(b, kind, pixel);
      }
      ASSERT_NEAR(sum, s.image[pixel], 1e-9 * s.image[pixel]) << ix << ", " << iy;
    }
  }
  for (int by = 0; by < n; ++by) {
    for (int bx = 0; bx < n; ++bx) {
      const int batch = (bx + 2 * by) % BATCHES, kind = (bx + by) % FORCED_SQUARES;
      double own = 0, squares = 0;
      for (int iy = by * side; iy < (by + 1) * side; ++iy) {
        for (int ix = bx * side; ix < (bx + 1) * side; ++ix) {
          own += s.at(batch, kind, ix + IMAGE_SIZE * iy);
          squares += s.at(3, FORCED_SQUARES, ix + IMAGE_SIZE * iy);
        }
      }
      const double cx = (bx + 0.5) * side, cy = (by + 0.5) * side;
      EXPECT_NEAR(own, (1 + cx / 10 + cy / 20) * side * side, 1e-6) << bx << ", " << by;
      EXPECT_NEAR(squares, bx == 4 && by == 5 ? 2500 : 0, 1e-9) << bx << ", " << by;
    }
  }
}

}  // namespace
}  // namespace lumora
