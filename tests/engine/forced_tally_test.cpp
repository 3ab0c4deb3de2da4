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
// centres counted from the face's corner), in units.
ForcedTally linear_level(int level) {
  ForcedTally t;
  const int side = BLOCK_LEVELS[level], n = IMAGE_SIZE / side;
  for (int by = 0; by < n; ++by) {
    for (int bx = 0; bx < n; ++bx) {
      const double cx = (bx + 0.5) * side, cy = (by + 0.5) * side;
      const double sum = (1 + cx / 10 + cy / 20) * side * side;
      t.at(by % BATCHES, level, bx, by) += forced_units(sum);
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

TEST(ForcedTally, BatchRegionSumsAddUpToTheImage) {
  const ForcedTally t = linear_level(1);
  const ForcedScatter s = forced_scatter(t);
  for (int r = 0; r < CENTRAL_REGIONS; ++r) {
    double batches = 0, pixels = 0;
    for (const auto& b : s.batch_region_kev) batches += b[r];
    for (int iy = REGION_FIRST_PIXEL[r] - 1; iy < REGION_LAST_PIXEL[r]; ++iy) {
      for (int ix = REGION_FIRST_PIXEL[r] - 1; ix < REGION_LAST_PIXEL[r]; ++ix)
        pixels += s.image[ix + IMAGE_SIZE * iy];
    }
    EXPECT_NEAR(batches, pixels, 1e-9 * pixels) << r;
  }
}

}  // namespace
}  // namespace lumora
