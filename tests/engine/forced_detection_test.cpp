// The forced-detection scatter image against analog transport: both in
// blocks of 10 x 10 pixels, a thin block so that analog statistics suffice.
#include "forced_detection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine_test_files.h"
#include "philox_stream.h"
#include "tally.h"

namespace lumora {
namespace {

using test::fixture_tables;

constexpr int kBlocks = 15;  // per side, 10 x 10 pixels each

using BlockImage = std::vector<double>;

BlockImage blocks_of(const PixelImage& image) {
  BlockImage b(kBlocks * kBlocks + 1, 0.0);
  for (int iy = 0; iy < IMAGE_SIZE; ++iy) {
    for (int ix = 0; ix < IMAGE_SIZE; ++ix) {
      b[ix / 10 + kBlocks * (iy / 10)] += image[ix + IMAGE_SIZE * iy];
      b.back() += image[ix + IMAGE_SIZE * iy];
    }
  }
  return b;
}

// Block means and variances of the mean over batches; the last entry is the
// whole image.
struct BlockEstimate {
  BlockImage mean = BlockImage(kBlocks * kBlocks + 1, 0.0);
  BlockImage variance = BlockImage(kBlocks * kBlocks + 1, 0.0);
};

template <class RunBatch>
BlockEstimate estimate(int batches, RunBatch run_batch) {
  std::vector<BlockImage> all;
  for (int b = 0; b < batches; ++b) all.push_back(blocks_of(run_batch(b)));
  BlockEstimate e;
  for (std::size_t k = 0; k < e.mean.size(); ++k) {
    double sum = 0, sum2 = 0;
    for (const BlockImage& b : all) {
      sum += b[k];
      sum2 += b[k] * b[k];
    }
    e.mean[k] = sum / batches;
    e.variance[k] = (sum2 / batches - e.mean[k] * e.mean[k]) / (batches - 1);
  }
  return e;
}

// Scatter images per history of a 5 cm block at `energy`: analog transport
// and the forced estimator, each from its own Philox streams; Pearson's
// chi-square of the block differences against their combined variance.
void expect_forced_matches_analog(float energy, const ForcedSettings& settings) {
  PhysicsTables tables = fixture_tables();
  tables.geometry.z_max = 5.0f;
  const BinStart start = bin_start(tables.material, energy);
  const ForcedTables forced = make_forced_tables(tables, settings);
  constexpr int kBatches = 20;
  const BlockEstimate analog = estimate(kBatches, [&](int batch) {
    ImageTally tally;
    for (int n = 0; n < 20000; ++n) {
      PhiloxStream gen = history_stream(7, batch, n);
      if (const auto exit = follow_photon(gen, tables, start))
        score_exit(tally, tables.geometry, *exit);
    }
    PixelImage image = make_pixel_image();
    for (int iy = 1; iy <= IMAGE_SIZE; ++iy) {
      for (int ix = 1; ix <= IMAGE_SIZE; ++ix) {
        image[(ix - 1) + IMAGE_SIZE * (iy - 1)] = tally.at(2, ix, iy) / 20000.0;
      }
    }
    return image;
  });
  const BlockEstimate fd = estimate(kBatches, [&](int batch) {
    ForcedTally tally;
    for (int n = 0; n < 4000; ++n) {
      PhiloxStream gen = history_stream(8, batch, n);
      run_forced_history(gen, tables, forced, start, n % BATCHES, tally);
    }
    PixelImage image = forced_scatter(tally).image;
    for (double& v : image) v /= 4000.0;
    return image;
  });
  double chi2 = 0;
  int used = 0;
  for (std::size_t k = 0; k + 1 < analog.mean.size(); ++k) {
    if (!(analog.variance[k] > 0)) continue;
    const double d = fd.mean[k] - analog.mean[k];
    chi2 += d * d / (analog.variance[k] + fd.variance[k]);
    ++used;
  }
  ASSERT_GT(used, 150);
  // The variances come from 20 batches each; the bound allows for that.
  EXPECT_LT(chi2, 1.2 * used + 5.3 * std::sqrt(2.0 * used))
      << energy << " keV: " << used << " blocks";
  const double total_sigma = std::sqrt(analog.variance.back() + fd.variance.back());
  EXPECT_NEAR(fd.mean.back(), analog.mean.back(), 4 * total_sigma)
      << energy << " keV: whole scatter image per history, forced against analog";
}

TEST(ForcedDetection, ScatterImageMatchesAnalogTransport) {
  expect_forced_matches_analog(60.0f, {});
  expect_forced_matches_analog(20.0f, {});
}

}  // namespace
}  // namespace lumora
