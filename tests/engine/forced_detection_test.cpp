// The forced-detection scatter image against analog transport: both in
// blocks of 10 x 10 pixels, a thin block so that analog statistics suffice.
// And one scattering's estimate against a brute-force integral of the
// expected fluence, down to events just above the exit face.
#include "scoring/forced_detection.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>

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

// The whole image's scatter by order (single Compton, single Rayleigh,
// multiple) and its squared energies (keV^2) per history, one entry per batch.
using OrderTotals = std::array<double, FORCED_KINDS>;

// Mean and standard error of the mean of each total over the batches.
std::pair<OrderTotals, OrderTotals> mean_and_error(const std::vector<OrderTotals>& batches) {
  OrderTotals mean{}, error{};
  const double n = static_cast<double>(batches.size());
  for (int k = 0; k < FORCED_KINDS; ++k) {
    double sum = 0, sum2 = 0;
    for (const OrderTotals& b : batches) {
      sum += b[k];
      sum2 += b[k] * b[k];
    }
    mean[k] = sum / n;
    error[k] = std::sqrt((sum2 / n - mean[k] * mean[k]) / (n - 1));
  }
  return {mean, error};
}

// Scatter images per history of a 5 cm block at `energy`: analog transport
// and the forced estimator, each from its own Philox streams; Pearson's
// chi-square of the block differences against their combined variance. The
// whole image's orders and squared energies agree too.
void expect_forced_matches_analog(float energy, const ForcedSettings& settings) {
  PhysicsTables tables = fixture_tables();
  tables.geometry.z_max = 5.0f;
  const BinStart start = bin_start(tables.material, energy);
  const ForcedTables forced = make_forced_tables(tables, settings);
  constexpr int kBatches = 20;
  std::vector<OrderTotals> analog_orders, forced_orders;
  const BlockEstimate analog = estimate(kBatches, [&](int batch) {
    FloatAnalogScorer scorer{.geometry = tables.geometry, .batches = BatchTally{}};
    for (int n = 0; n < 20000; ++n) {
      PhiloxStream gen = history_stream(7, batch, n);
      follow_photon(gen, tables, start, scorer);
    }
    // The primary photons all have the bin's energy: their squares are that
    // energy times their image.
    const BatchImages b = batch_images_of(*scorer.batches);
    OrderTotals totals{};
    for (int k = 0; k < BATCHES; ++k) {
      for (int iy = 0; iy < IMAGE_SIZE; ++iy) {
        for (int ix = 0; ix < IMAGE_SIZE; ++ix) {
          totals[0] += b.at(k, BATCH_SINGLE_COMPTON, ix, iy) / 20000.0;
          totals[1] += b.at(k, BATCH_SINGLE_RAYLEIGH, ix, iy) / 20000.0;
          totals[2] += b.at(k, BATCH_MULTIPLE, ix, iy) / 20000.0;
          totals[3] +=
              (b.at(k, BATCH_ALL_E2, ix, iy) - energy * b.at(k, BATCH_PRIMARY, ix, iy)) / 20000.0;
        }
      }
    }
    analog_orders.push_back(totals);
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
    const ForcedScatter scatter = forced_scatter(scorer.tally);
    OrderTotals totals{};
    for (int k = 0; k < BATCHES; ++k) {
      for (int kind = 0; kind < FORCED_KINDS; ++kind) {
        for (std::size_t i = 0; i < IMAGE_CELLS; ++i)
          totals[kind] += scatter.at(k, kind, i) / 4000.0;
      }
    }
    forced_orders.push_back(totals);
    PixelImage image = scatter.image;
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
  const auto [analog_mean, analog_error] = mean_and_error(analog_orders);
  const auto [forced_mean, forced_error] = mean_and_error(forced_orders);
  const char* names[FORCED_KINDS] = {"single Compton", "single Rayleigh", "multiple", "squares"};
  for (int k = 0; k < FORCED_KINDS; ++k) {
    EXPECT_GT(analog_mean[k], 0) << names[k];
    EXPECT_NEAR(forced_mean[k], analog_mean[k], 4 * std::hypot(analog_error[k], forced_error[k]))
        << energy << " keV: " << names[k] << " per history, forced against analog";
  }
}

// The expected energy fluence (per unit area) a scattering at `event` sends
// to the point (px, py) of the exit face (cm from its corner), from the
// densities, the Compton energy and the material table directly; with
// `power` 2 that of the squared energy.
double fluence(const PhysicsTables& tables, const ScatterDensities& densities,
               const ScatterEvent& event, double px, double py, int power) {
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
  return p / (2 * M_PI) * depth / (r * r * r) * std::exp(-mu_rho * r) * std::pow(out, power);
}

// Its integral over the square [x0, x0 + side) x [y0, y0 + side): the
// midpoint rule on squares cut until each is below a twentieth of its
// distance from the event.
double brute_force(const PhysicsTables& tables, const ScatterDensities& densities,
                   const ScatterEvent& event, double x0, double y0, double side, int power = 1) {
  const double depth = tables.geometry.z_max - event.z;
  const double nx = std::max({0.0, x0 - event.x, event.x - (x0 + side)});
  const double ny = std::max({0.0, y0 - event.y, event.y - (y0 + side)});
  if (side <= 0.05 * std::sqrt(nx * nx + ny * ny + depth * depth)) {
    return fluence(tables, densities, event, x0 + side / 2, y0 + side / 2, power) * side * side;
  }
  const double half = side / 2;
  return brute_force(tables, densities, event, x0, y0, half, power) +
         brute_force(tables, densities, event, x0 + half, y0, half, power) +
         brute_force(tables, densities, event, x0, y0 + half, half, power) +
         brute_force(tables, densities, event, x0 + half, y0 + half, half, power);
}

// Scatterings above pixel (75, 75) (from 0; its corner at 15 cm, 15 cm) at
// depths from just above the exit face to 2 cm, head-on and oblique, both
// kinds (the coherent one with its narrow forward peak): the pixel under the
// event (while the estimator resolves single pixels there) and the
// 10 x 10-pixel block around it agree with the brute force within the
// quadrature's accuracy, in energy and squared energy; the whole estimate
// goes to the order the photon has after the scattering.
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
        event.before = depth < 1 ? ScatterOrder::Unscattered : ScatterOrder::SingleRayleigh;
        const int order = forced_kind(order_after(event.before, kind));
        ForcedTally tally;
        add_expected_fluence(forced, event, 1.0, 0, tally);
        const ForcedScatter scatter = forced_scatter(tally);
        const PixelImage& image = scatter.image;
        double block = 0, squares = 0, in_order = 0;
        for (int iy = 70; iy < 80; ++iy) {
          for (int ix = 70; ix < 80; ++ix) {
            block += image[ix + IMAGE_SIZE * iy];
            squares += scatter.at(0, FORCED_SQUARES, ix + IMAGE_SIZE * iy);
            in_order += scatter.at(0, order, ix + IMAGE_SIZE * iy);
          }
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
        EXPECT_NEAR(in_order, block, 1e-9 * block) << label;
        EXPECT_NEAR(squares / brute_force(tables, densities, event, 14, 14, 2, 2), 1,
                    depth < 1 ? 0.01 : 0.05)
            << label;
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
