#include "run/parallel_run.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "engine_test_files.h"
#include "random/philox_stream.h"
#include "scoring/analog_scorers.h"

namespace lumora {
namespace {

using test::fixture_tables;

std::vector<BinWork> two_bins(const PhysicsTables& tables) {
  // 9001 photons: two full chunks and a part of one in the first bin.
  return {{60, bin_start(tables.material, 30.0f), 9001},
          {160, bin_start(tables.material, 80.0f), 3000}};
}

// The sum of every process's share, as the processes' reduction adds them.
CountAnalogScorer run_split(const PhysicsTables& tables, std::uint64_t seed, int threads,
                            int ranks) {
  const CountAnalogScorer empty{.geometry = tables.geometry};
  CountAnalogScorer total = empty;
  for (int rank = 0; rank < ranks; ++rank) {
    total.merge(run_parallel(tables, two_bins(tables), {seed, threads, {rank, ranks}}, empty, {}));
  }
  return total;
}

// The same seed gives the same counts, batch by batch, however the photons
// are split over threads and processes; another seed gives others.
TEST(ParallelRun, CountsDoNotDependOnTheSplit) {
  const PhysicsTables tables = fixture_tables();
  const CountAnalogScorer one = run_split(tables, 7, 1, 1);
  EXPECT_GT(test::image_total(image_of(one.tally), ImageKind::Scattered), 0.0);
  const struct { int threads, ranks; } splits[] = {{2, 1}, {3, 1}, {1, 2}, {2, 3}};
  for (const auto& s : splits) {
    const CountAnalogScorer other = run_split(tables, 7, s.threads, s.ranks);
    EXPECT_EQ(other.tally.units, one.tally.units)
        << s.threads << " threads, " << s.ranks << " ranks";
  }
  EXPECT_NE(run_split(tables, 8, 2, 1).tally.units, one.tally.units);
}

TEST(ParallelRun, EveryBinIsShownOnceInOrder) {
  const PhysicsTables tables = fixture_tables();
  for (int threads : {1, 3}) {
    for (Cluster cluster : {Cluster{0, 1}, Cluster{1, 4}}) {
      std::vector<int> shown;
      run_parallel(tables, two_bins(tables), {1, threads, cluster},
                   CountAnalogScorer{.geometry = tables.geometry},
                   [&](const BinWork& b) { shown.push_back(b.bin); });
      EXPECT_EQ(shown, (std::vector<int>{60, 160})) << threads << " threads, rank " << cluster.rank;
    }
  }
}

// The batch images add up to Result.dat's images, the orders to the
// scattered image and the primary and scattered to all; the squared energies
// lie between 2 keV and 150 keV times the energies; the central sums are the
// regions' pixels.
TEST(ParallelRun, BatchImagesAddUpToTheImages) {
  const PhysicsTables tables = fixture_tables();
  const CountAnalogScorer r = run_split(tables, 3, 2, 1);
  const ImageTally images = image_of(r.tally);
  const BatchImages batches = batch_images_of(r.tally);
  ASSERT_EQ(batches.batches, BATCHES);
  ASSERT_EQ(batches.kinds,
            (std::vector<std::string>{"primary", "scattered", "all", "all_e2", "single_compton",
                                      "single_rayleigh", "multiple"}));
  std::array<double, BATCH_KINDS> kind_totals{};
  for (int iy = 1; iy <= IMAGE_SIZE; ++iy) {
    for (int ix = 1; ix <= IMAGE_SIZE; ++ix) {
      std::array<double, BATCH_KINDS> sums{};
      for (int b = 0; b < BATCHES; ++b) {
        auto at = [&](int kind) { return batches.at(b, kind, ix - 1, iy - 1); };
        EXPECT_EQ(at(BATCH_SCATTERED),
                  at(BATCH_SINGLE_COMPTON) + at(BATCH_SINGLE_RAYLEIGH) + at(BATCH_MULTIPLE));
        EXPECT_EQ(at(BATCH_ALL), at(BATCH_PRIMARY) + at(BATCH_SCATTERED));
        EXPECT_GE(at(BATCH_ALL_E2), 2 * at(BATCH_ALL) * (1 - 1e-6));
        EXPECT_LE(at(BATCH_ALL_E2), 150 * at(BATCH_ALL));
        for (int kind = 0; kind < BATCH_KINDS; ++kind) sums[kind] += at(kind);
      }
      for (ImageKind kind : ALL_IMAGE_KINDS) {
        ASSERT_EQ(static_cast<float>(sums[image_index(kind)]), images.at(kind, ix, iy))
            << "image " << static_cast<int>(kind) << " at " << ix << ", " << iy;
      }
      for (int kind = 0; kind < BATCH_KINDS; ++kind) kind_totals[kind] += sums[kind];
    }
  }
  for (int kind = 0; kind < BATCH_KINDS; ++kind) {
    EXPECT_GT(kind_totals[kind], 0) << batches.kinds[kind];
  }

  const BatchSums central = central_sums(batches);
  for (ImageKind kind : ALL_IMAGE_KINDS) {
    for (int region = 0; region < CENTRAL_REGIONS; ++region) {
      double pixels = 0;
      for (int iy = REGION_FIRST_PIXEL[region]; iy <= REGION_LAST_PIXEL[region]; ++iy) {
        for (int ix = REGION_FIRST_PIXEL[region]; ix <= REGION_LAST_PIXEL[region]; ++ix) {
          for (int b = 0; b < BATCHES; ++b)
            pixels += batches.at(b, image_index(kind), ix - 1, iy - 1);
        }
      }
      const RegionEstimate e = region_estimate(central, kind, region);
      EXPECT_EQ(e.total_kev, pixels) << "image " << static_cast<int>(kind) << ", region " << region;
      EXPECT_EQ(e.relative_standard_error.has_value(), pixels > 0);
      if (pixels > 0) {
        EXPECT_GT(*e.relative_standard_error, 0.0);
      }
    }
  }
  EXPECT_EQ(r.central_scatter().relative_standard_error,
            region_estimate(central, ImageKind::Scattered, CENTRE_2CM).relative_standard_error);
  EXPECT_FALSE(
      region_estimate(BatchSums{}, ImageKind::Primary, 0).relative_standard_error.has_value());
}

// Every energy from the cut-off up is a whole number of units and its square
// is rounded to the nearest unit; the most a history can score, summed over
// the largest run the tally allows, fits.
TEST(BatchTally, UnitsAreExactAndCannotOverflow) {
  for (float e : {2.0f, std::nextafter(2.0f, 3.0f), 17.3f, 59.999996f, 150.0f}) {
    const std::int64_t units = score_units_of(e);
    EXPECT_EQ(static_cast<double>(units) / ENERGY_UNITS_PER_KEV, static_cast<double>(e)) << e;
    BatchTally t;
    score_batch(t, 0, ScatterOrder::Unscattered, {1, 1}, e);
    const double square = static_cast<double>(e) * e;
    EXPECT_LE(std::abs(t.at(0, SQUARES_KIND, 1, 1) / SQUARE_UNITS_PER_KEV2 - square),
              0.5 / SQUARE_UNITS_PER_KEV2)
        << e;
  }
  EXPECT_EQ(score_units_of(150.0), MAX_SCORE_UNITS);
  // A detector's weighted score, and its square, are each rounded once to
  // the nearest unit.
  {
    BatchTally t;
    const double score = 30.0 / 7;
    score_batch(t, 0, ScatterOrder::SingleCompton, {2, 3}, score);
    EXPECT_EQ(t.at(0, static_cast<int>(ScatterOrder::SingleCompton), 2, 3),
              std::llround(score * ENERGY_UNITS_PER_KEV));
    EXPECT_EQ(t.at(0, SQUARES_KIND, 2, 3), std::llround(score * score * SQUARE_UNITS_PER_KEV2));
  }
  const std::int64_t headroom =
      std::numeric_limits<std::int64_t>::max() - MAX_SCORE_UNITS * 10'000'000'000;
  EXPECT_GT(headroom, 0) << "10^10 histories of 150 keV into one pixel";
  BatchTally t;
  const int multiple = static_cast<int>(ScatterOrder::Multiple);
  t.at(BATCHES - 1, multiple, 1, 1) = (MAX_COUNTED_HISTORIES - 1) * MAX_SCORE_UNITS;
  t.at(BATCHES - 1, SQUARES_KIND, 1, 1) = (MAX_COUNTED_HISTORIES - 1) * MAX_SCORE_UNITS;
  score_batch(t, BATCHES - 1, ScatterOrder::Multiple, {1, 1}, 150.0f);
  EXPECT_EQ(t.at(BATCHES - 1, multiple, 1, 1), MAX_COUNTED_HISTORIES * MAX_SCORE_UNITS);
  EXPECT_GT(t.at(BATCHES - 1, SQUARES_KIND, 1, 1), 0) << "no overflow";
  EXPECT_EQ(image_of(t).at(ImageKind::Scattered, 1, 1),
            static_cast<float>(MAX_COUNTED_HISTORIES * 150.0));
}

// The streams: 24-bit uniforms in [0, 1), open uniforms never 0, one stream
// per (seed, bin, photon).
TEST(PhiloxStream, UniformsAndAddressing) {
  PhiloxStream s = history_stream(1, 120, 0);
  for (int i = 0; i < 10000; ++i) {
    const float u = next_uniform(s);
    EXPECT_TRUE(u >= 0.0f && u < 1.0f);
    EXPECT_EQ(u * 0x1p24f, std::floor(u * 0x1p24f));
    const double v = next_open_uniform(s);
    EXPECT_TRUE(v > 0.0 && v < 1.0);
  }
  auto first = [](std::uint64_t seed, int bin, std::uint64_t photon) {
    // The whole first block and the start of the second.
    PhiloxStream t = history_stream(seed, bin, photon);
    std::vector<std::uint32_t> bits;
    for (int i = 0; i <= PhiloxStream::OUTPUTS_PER_BLOCK; ++i) bits.push_back(next_bits(t));
    return bits;
  };
  // Every output of a block carries 32 random bits: each bit is set in
  // about half of the blocks (an output cut from the wrong bits of a word
  // would have some bit fixed).
  PhiloxStream u = history_stream(3, 40, 0);
  constexpr int blocks = 4000;
  std::vector<std::array<int, 32>> set(PhiloxStream::OUTPUTS_PER_BLOCK);
  for (int b = 0; b < blocks; ++b) {
    for (auto& position : set) {
      const std::uint32_t bits = next_bits(u);
      for (int k = 0; k < 32; ++k) position[k] += (bits >> k) & 1;
    }
  }
  for (const auto& position : set) {
    for (int count : position) EXPECT_NEAR(count, blocks / 2, 5 * std::sqrt(blocks / 4.0));
  }
  const auto base = first(1, 120, 5);
  EXPECT_EQ(first(1, 120, 5), base);
  EXPECT_NE(first(2, 120, 5), base);
  EXPECT_NE(first(1, 121, 5), base);
  EXPECT_NE(first(1, 120, 6), base);
  EXPECT_NE(first(1, 120, 5 + (1ull << 32)), base);
}

}  // namespace
}  // namespace lumora
