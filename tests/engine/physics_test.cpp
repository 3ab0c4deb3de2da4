// Statistical checks of the physics against independent calculations, each
// within 4 standard deviations of the sampled mean.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_test_files.h"
#include "physics/interactions.h"
#include "run/exact_run.h"
#include "run/parallel_run.h"
#include "scoring/analog_scorers.h"
#include "scoring/tally.h"
#include "transport/transport.h"

namespace lumora {
namespace {

using test::fixture;
using test::fixture_tables;
using test::image_total;

TEST(Incoherent, KahnSamplingFollowsKleinNishina) {
  ScatteringTable t = load_scattering_table(fixture("Water.xfs"));
  t.xfs_incoh_max = 0;  // no S(x) thinning: the pure Klein-Nishina distribution
  const double E = 60.0;
  const double k = E / 511.0;
  // Mean cos(theta) of the Klein-Nishina cross section, by the midpoint rule.
  double weight = 0, moment = 0;
  const int steps = 200000;
  for (int i = 0; i < steps; ++i) {
    const double mu = -1 + (i + 0.5) * 2.0 / steps;
    const double ratio = 1 / (1 + k * (1 - mu));
    const double w = ratio * ratio * (ratio + 1 / ratio - (1 - mu * mu));
    weight += w;
    moment += w * mu;
  }
  const double expected = moment / weight;

  Generator g = seed_generator();
  const int n = 200000;
  double sum = 0, sum2 = 0;
  for (int i = 0; i < n; ++i) {
    const ScatterResult r = sample_incoherent(g, t, static_cast<float>(E));
    sum += r.cos_theta_s;
    sum2 += 1.0 * r.cos_theta_s * r.cos_theta_s;
  }
  const double mean = sum / n;
  const double sigma = std::sqrt((sum2 / n - mean * mean) / n);
  EXPECT_NEAR(mean, expected, 4 * sigma);
}

// Primary photons of a 60 keV beam: the image total against Beer-Lambert
// transmission through the 20 cm block along each ray, averaged over the
// uniform projected beam angles, with the attenuation of the same table.
TEST(PhysicsCheck, PrimaryTransmissionFollowsBeerLambert) {
  const PhysicsTables tables = fixture_tables();
  const float energy = 60.0f;
  const double mu = static_cast<double>(lookup_coefficients(tables.material, energy).mu_total) *
                    tables.material.mix_density;
  const double h = tables.geometry.field_half_angle;
  const int steps = 400;
  double mean = 0;
  for (int i = 0; i < steps; ++i) {
    for (int j = 0; j < steps; ++j) {
      const double xs = 80 * std::tan(h * (2 * (i + 0.5) / steps - 1));
      const double ys = 80 * std::tan(h * (2 * (j + 0.5) / steps - 1));
      const double path = 20 * std::sqrt(80 * 80 + xs * xs + ys * ys) / 80;
      mean += std::exp(-mu * path);
    }
  }
  const double p = mean / (steps * steps);

  const int n = 300000;
  FloatAnalogScorer analog{.geometry = tables.geometry};
  Generator gen = seed_generator();
  const BinStart start = bin_start(tables.material, energy);
  for (int i = 0; i < n; ++i) follow_photon(gen, tables, start, analog);
  const double primaries = image_total(analog.images, ImageKind::Primary) / energy;
  const double sigma = std::sqrt(n * p * (1 - p));
  EXPECT_NEAR(primaries, n * p, 4 * sigma) << "expected transmission " << p;
}

// A total over photons, estimated from independent batches: the sum of the
// batch totals and its variance from their spread.
struct Estimate {
  double total = 0;
  double variance = 0;
};

Estimate estimate(const std::vector<double>& batches) {
  const double n = static_cast<double>(batches.size());
  double sum = 0;
  for (double b : batches) sum += b;
  const double mean = sum / n;
  double spread = 0;
  for (double b : batches) spread += (b - mean) * (b - mean);
  return {sum, n * spread / (n - 1)};
}

// The images of the parallel mode against those of the exact engine, block by
// block: 20 batches of each (consecutive parts of the single stream; 20 seeds
// of the parallel mode) give each block's total and variance, and the sum of
// the squared standardised differences over the 6 x 6 cm blocks of the
// primary and scattered images must stay within the chi-square distribution's
// bulk (mean k, standard deviation sqrt(2k), for k blocks).
TEST(ParallelMode, ImagesAgreeWithTheExactEngineBlockByBlock) {
  const PhysicsTables tables = fixture_tables();
  const BinStart start = bin_start(tables.material, 60.0f);
  constexpr int kBatches = 20;
  constexpr int kPerBatch = 5000;
  constexpr int kBlock = 30;  // pixels: 6 cm
  constexpr int kBlocks = IMAGE_SIZE / kBlock;
  // block_sums[image index][block][batch]: primary, scattered
  using Sums = std::vector<std::vector<std::vector<double>>>;
  auto add_blocks = [&](const ImageTally& t, Sums& sums) {
    for (ImageKind kind : {ImageKind::Primary, ImageKind::Scattered}) {
      for (int by = 0; by < kBlocks; ++by) {
        for (int bx = 0; bx < kBlocks; ++bx) {
          double s = 0;
          for (int iy = by * kBlock + 1; iy <= (by + 1) * kBlock; ++iy) {
            for (int ix = bx * kBlock + 1; ix <= (bx + 1) * kBlock; ++ix) s += t.at(kind, ix, iy);
          }
          sums[image_index(kind)][by * kBlocks + bx].push_back(s);
        }
      }
    }
  };
  Sums exact(2, std::vector<std::vector<double>>(kBlocks * kBlocks));
  Sums parallel = exact;
  Generator gen = seed_generator();
  for (int b = 0; b < kBatches; ++b) {
    FloatAnalogScorer analog{.geometry = tables.geometry};
    for (int n = 0; n < kPerBatch; ++n) follow_photon(gen, tables, start, analog);
    add_blocks(analog.images, exact);
    const CountAnalogScorer counts = run_parallel(
        tables, {{120, start, kPerBatch}}, {static_cast<std::uint64_t>(100 + b), 2, {}},
        CountAnalogScorer{.geometry = tables.geometry}, {});
    add_blocks(image_of(counts.tally), parallel);
  }
  double chi2 = 0;
  int k = 0;
  for (int kind = 0; kind < 2; ++kind) {
    for (int block = 0; block < kBlocks * kBlocks; ++block) {
      const Estimate e = estimate(exact[kind][block]);
      const Estimate p = estimate(parallel[kind][block]);
      if (e.variance + p.variance == 0) continue;
      chi2 += (e.total - p.total) * (e.total - p.total) / (e.variance + p.variance);
      ++k;
    }
  }
  ASSERT_GT(k, 30);
  EXPECT_LT(std::abs(chi2 - k), 4 * std::sqrt(2.0 * k)) << "chi-square " << chi2 << " over " << k;
}

}  // namespace
}  // namespace lumora
