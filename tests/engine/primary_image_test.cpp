// The deterministic primary image against an independent integral over the
// exit plane and against the primary image of analog transport.
#include "scoring/primary_image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine_test_files.h"
#include "scoring/analog_scorers.h"
#include "scoring/tally.h"
#include "transport/photon_history.h"

namespace lumora {
namespace {

using test::fixture_tables;

// The transmission probability of pixel (ix, iy), integrated over the exit
// plane: the projected beam angles are atan((x - 15) / 100), so their density
// per unit area is 1 / (100^2 (1 + tx^2)(1 + ty^2)) over (2 alpha)^2. Midpoint
// rule on n x n sub-pixels, with the beam's edge (12.5 cm off centre on the
// exit plane, half-way across a pixel) on a sub-pixel boundary for even n.
double transmission_over_plane(const PhantomGeometry& g, double mu_rho, int ix, int iy, int n) {
  const double distance = static_cast<double>(g.fsd) + g.z_max;
  const double half = g.field_half_angle;
  const double edge = distance * std::tan(half);
  const double h = 0.2 / n;
  double sum = 0;
  for (int j = 0; j < n; ++j) {
    const double y = (iy - 1) * 0.2 + (j + 0.5) * h - 15;
    for (int i = 0; i < n; ++i) {
      const double x = (ix - 1) * 0.2 + (i + 0.5) * h - 15;
      if (std::fabs(x) > edge || std::fabs(y) > edge) continue;
      const double tx = x / distance, ty = y / distance;
      const double density =
          1 / (distance * distance * (1 + tx * tx) * (1 + ty * ty) * 4 * half * half);
      const double path = (g.z_max - g.z_min) * std::sqrt(1 + tx * tx + ty * ty);
      sum += density * std::exp(-mu_rho * path) * h * h;
    }
  }
  return sum;
}

TEST(PrimaryImage, EveryPixelMatchesTheIntegralOverTheExitPlane) {
  const PhysicsTables tables = fixture_tables();
  const double mu_rho = static_cast<double>(lookup_coefficients(tables.material, 60.0f).mu_total) *
                        tables.material.mix_density;
  const PixelImage image = primary_transmission(tables.geometry, mu_rho);
  double worst = 0;
  double total = 0;
  for (int iy = 1; iy <= IMAGE_SIZE; ++iy) {
    for (int ix = 1; ix <= IMAGE_SIZE; ++ix) {
      const double expected = transmission_over_plane(tables.geometry, mu_rho, ix, iy, 10);
      const double got = image[(ix - 1) + IMAGE_SIZE * (iy - 1)];
      total += got;
      if (expected == 0) {
        EXPECT_EQ(got, 0) << ix << ", " << iy;
      } else {
        worst = std::max(worst, std::fabs(got / expected - 1));
      }
    }
  }
  EXPECT_LT(worst, 1e-3);
  // Pixels inside the beam: 12.5 cm each side of the centre, at 5 per cm.
  EXPECT_EQ(image[(13 - 1) + IMAGE_SIZE * 74] > 0, true);
  EXPECT_EQ(image[(12 - 1) + IMAGE_SIZE * 74], 0);
  EXPECT_EQ(image[(138 - 1) + IMAGE_SIZE * 74] > 0, true);
  EXPECT_EQ(image[(139 - 1) + IMAGE_SIZE * 74], 0);
  // Without attenuation every photon crosses the exit face.
  const PixelImage open = primary_transmission(tables.geometry, 0);
  double open_total = 0;
  for (double p : open) open_total += p;
  EXPECT_NEAR(open_total, 1.0, 1e-12);
  EXPECT_LT(total, open_total);
}

// The primary image of analog transport through a 5 cm block at 60 keV, in
// blocks of 10 x 10 pixels, against the deterministic one: Pearson's
// chi-square over the blocks inside the beam.
TEST(PrimaryImage, AgreesWithAnalogTransportInBlocks) {
  PhysicsTables tables = fixture_tables();
  tables.geometry.z_max = 5.0f;
  const BinStart start = bin_start(tables.material, 60.0f);
  const std::int64_t photons = 100000;
  const PixelImage expected = primary_image(tables, {{120, start, photons}}).energy;

  FloatAnalogScorer analog{.geometry = tables.geometry};
  Generator gen = seed_generator();
  for (std::int64_t n = 0; n < photons; ++n) follow_photon(gen, tables, start, analog);
  const ImageTally& tally = analog.images;

  double chi2 = 0;
  int blocks = 0;
  for (int by = 0; by < 15; ++by) {
    for (int bx = 0; bx < 15; ++bx) {
      double want = 0, got = 0;
      for (int iy = by * 10 + 1; iy <= by * 10 + 10; ++iy) {
        for (int ix = bx * 10 + 1; ix <= bx * 10 + 10; ++ix) {
          want += expected[(ix - 1) + IMAGE_SIZE * (iy - 1)] / 60.0;
          got += tally.at(ImageKind::Primary, ix, iy) / 60.0;
        }
      }
      if (want < 20) continue;
      chi2 += (got - want) * (got - want) / want;
      ++blocks;
    }
  }
  ASSERT_GT(blocks, 100);
  EXPECT_LT(chi2, blocks + 5.3 * std::sqrt(2.0 * blocks)) << blocks << " blocks";
}

}  // namespace
}  // namespace lumora
