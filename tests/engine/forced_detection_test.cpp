// The forced-detection scatter image against analog transport: both in
// blocks of 10 x 10 pixels, a thin block so that analog statistics suffice.
// And one scattering's estimate against a brute-force integral of the
// expected fluence, down to events just above the exit face.
#include "scoring/forced_detection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine_test_files.h"
#include "physics/angular_density.h"
#include "random/philox_stream.h"
#include "scoring/analog_scorers.h"
#include "scoring/forced_scorer.h"
#include "scoring/tally.h"
#include "transport/photon_history.h"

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
    FloatAnalogScorer scorer{.geometry = tables.geometry};
    for (int n = 0; n < 20000; ++n) {
      PhiloxStream gen = history_stream(7, batch, n);
      follow_photon(gen, tables, start, scorer);
    }
    const ImageTally& tally = scorer.images;
    PixelImage image = make_pixel_image();
    for (int iy = 1; iy <= IMAGE_SIZE; ++iy) {
      for (int ix = 1; ix <= IMAGE_SIZE; ++ix) {
        image[(ix - 1) + IMAGE_SIZE * (iy - 1)] = tally.at(ImageKind::Scattered, ix, iy) / 20000.0;
      }
    }
    return image;
  });
  const BlockEstimate fd = estimate(kBatches, [&](int batch) {
    ForcedScorer scorer{.tables = &tables, .forced = &forced};
    for (int n = 0; n < 4000; ++n) {
      PhiloxStream gen = history_stream(8, batch, n);
      scorer.begin(n);
      follow_photon(gen, tables, start, scorer);
    }
    PixelImage image = forced_scatter(scorer.tally).image;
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

// The expected energy fluence (per unit area) a scattering at `event` sends
// to the point (px, py) of the exit face (cm from its corner), from the
// densities, the Compton energy and the material table directly.
double fluence(const PhysicsTables& tables, const ScatterDensities& densities,
               const ScatterEvent& event, double px, double py) {
  const double depth = tables.geometry.z_max - event.z;
  const double dx = px - event.x, dy = py - event.y;
  const double r = std::sqrt(dx * dx + dy * dy + depth * depth);
  const Direction& in = event.incoming;
  const double mu =
      (in.cos_phi * in.sin_theta * dx + in.sin_phi * in.sin_theta * dy + in.cos_theta * depth) / r;
  const bool coherent = event.kind == InteractionKind::Coherent;
  const double out = coherent ? event.energy : compton_energy(event.energy, mu);
  const double p = coherent ? coherent_density(densities, event.energy, mu)
                            : incoherent_density(densities, event.energy, mu);
  const double mu_rho =
      static_cast<double>(lookup_coefficients(tables.material, static_cast<float>(out)).mu_total) *
      tables.material.mix_density;
  return p / (2 * M_PI) * depth / (r * r * r) * std::exp(-mu_rho * r) * out;
}

// Its integral over the square [x0, x0 + side) x [y0, y0 + side): the
// midpoint rule on squares cut until each is below a twentieth of its
// distance from the event.
double brute_force(const PhysicsTables& tables, const ScatterDensities& densities,
                   const ScatterEvent& event, double x0, double y0, double side) {
  const double depth = tables.geometry.z_max - event.z;
  const double nx = std::max({0.0, x0 - event.x, event.x - (x0 + side)});
  const double ny = std::max({0.0, y0 - event.y, event.y - (y0 + side)});
  if (side <= 0.05 * std::sqrt(nx * nx + ny * ny + depth * depth)) {
    return fluence(tables, densities, event, x0 + side / 2, y0 + side / 2) * side * side;
  }
  const double half = side / 2;
  return brute_force(tables, densities, event, x0, y0, half) +
         brute_force(tables, densities, event, x0 + half, y0, half) +
         brute_force(tables, densities, event, x0, y0 + half, half) +
         brute_force(tables, densities, event, x0 + half, y0 + half, half);
}

// Scatterings above pixel (75, 75) (from 0; its corner at 15 cm, 15 cm) at
// depths from just above the exit face to 2 cm, head-on and oblique, both
// kinds (the coherent one with its narrow forward peak): the pixel under the
// event (while the estimator resolves single pixels there) and the
// 10 x 10-pixel block around it agree with the brute force within the
// quadrature's accuracy.
TEST(ForcedDetection, OneScatteringMatchesTheIntegralOfItsExpectedFluence) {
  const PhysicsTables tables = fixture_tables();
  const ForcedTables forced = make_forced_tables(tables);
  const ScatterDensities densities = make_scatter_densities(tables.scattering);
  const double pixel = 1.0 / CELLS_PER_CM;
  Direction oblique;  // 30 degrees off the axis, towards +x and +y
  oblique.cos_theta = std::cos(0.5236f);
  oblique.sin_theta = std::sin(0.5236f);
  oblique.cos_phi = oblique.sin_phi = std::sqrt(0.5f);
  for (const InteractionKind kind : {InteractionKind::Incoherent, InteractionKind::Coherent}) {
    for (const Direction& incoming : {Direction{}, oblique}) {
      for (const double depth : {0.03, 0.1, 0.4, 2.0}) {
        ScatterEvent event;
        event.x = 15.13f;  // off the pixel's centre
        event.y = 15.06f;
        event.z = static_cast<float>(tables.geometry.z_max - depth);
        event.incoming = incoming;
        event.kind = kind;
        event.energy = kind == InteractionKind::Coherent ? 20.0f : 60.0f;
        ForcedTally tally;
        add_expected_fluence(forced, event, 1.0, 0, tally);
        const PixelImage image = forced_scatter(tally).image;
        double block = 0;
        for (int iy = 70; iy < 80; ++iy) {
          for (int ix = 70; ix < 80; ++ix) block += image[ix + IMAGE_SIZE * iy];
        }
        const double expected_block = brute_force(tables, densities, event, 14, 14, 2);
        const std::string label =
            std::string(kind == InteractionKind::Coherent ? "coherent" : "incoherent") +
            (incoming.cos_theta == 1 ? ", head-on" : ", oblique") + ", depth " +
            std::to_string(depth) + " cm";
        // Within 1 %, but for the deepest events, whose 2 cm block the
        // estimator takes whole by the 2 x 2-point rule: a few per cent for
        // one event, an error that averages out over the events' positions
        // (the comparison with analog transport checks that).
        EXPECT_NEAR(block / expected_block, 1, depth < 1 ? 0.01 : 0.05) << label;
        if (depth <= 0.4) {
          const double expected_pixel = brute_force(tables, densities, event, 15, 15, pixel);
          EXPECT_NEAR(image[75 + IMAGE_SIZE * 75] / expected_pixel, 1, 0.02) << label;
        }
      }
    }
  }
}

TEST(ForcedDetection, ScatterImageMatchesAnalogTransport) {
  expect_forced_matches_analog(60.0f, {});
  expect_forced_matches_analog(20.0f, {});
}

}  // namespace
}  // namespace lumora
