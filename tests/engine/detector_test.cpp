#include <gtest/gtest.h>

#include <cmath>

#include "engine_test_files.h"
#include "physics/detector_response.h"
#include "physics/grid_transmission.h"
#include "physics/interactions.h"

namespace lumora {
namespace {

// A 10:1 grid of 40 lines per cm with 36 um strips.
GridShape ten_to_one(std::optional<double> focus = std::nullopt, double cover_cm = 0) {
  GridShape g;
  g.strip_cm = 36e-4;
  g.interspace_cm = 1 / 40.0 - g.strip_cm;
  g.height_cm = 10 * g.interspace_cm;
  g.cover_cm = cover_cm;
  g.focus_cm = focus;
  return g;
}

// Attenuations of lead, aluminium and the cover near 60 keV (1/cm).
constexpr GridAttenuation MU{56.0, 0.75, 0.75};

// The transmission averaged over many entry points across one pitch, each
// ray's lengths in strips summed strip by strip: an independent numerical
// form of the same model.
double numerical_transmission(const GridShape& g, const GridAttenuation& mu, double x, double u,
                              double w) {
  const double p = g.strip_cm + g.interspace_cm;
  const double path = g.height_cm / w;
  const double slope = u / w - (g.focus_cm ? x / *g.focus_cm : 0.0);
  const double across = g.height_cm * slope;
  const int points = 200000;
  double sum = 0;
  for (int i = 0; i < points; ++i) {
    const double x0 = (i + 0.5) / points * p;
    const double a = std::min(x0, x0 + across), b = std::max(x0, x0 + across);
    double in_strips = 0;
    for (double m = std::floor(a / p) - 1; m <= std::floor(b / p) + 1; ++m) {
      in_strips += std::max(0.0, std::min(b, m * p + g.strip_cm) - std::max(a, m * p));
    }
    const double share = across == 0 ? (x0 < g.strip_cm ? 1.0 : 0.0) : in_strips / (b - a);
    sum += std::exp(-(mu.strip * share + mu.interspace * (1 - share)) * path);
  }
  return sum / points * std::exp(-mu.cover * g.cover_cm / w);
}

TEST(GridTransmission, NormalIncidenceIsTheClosedForm) {
  for (const double cover : {0.0, 0.05}) {
    const GridShape g = ten_to_one(std::nullopt, cover);
    const double d = g.strip_cm, D = g.interspace_cm, h = g.height_cm;
    const double expected = (D * std::exp(-MU.interspace * h) + d * std::exp(-MU.strip * h)) /
                            (d + D) * std::exp(-MU.cover * cover);
    EXPECT_NEAR(grid_transmission(g, MU, 0, 0, 1), expected, 1e-12 * expected) << cover;
    // A focused grid on its axis is upright there.
    EXPECT_NEAR(grid_transmission(ten_to_one(100.0, cover), MU, 0, 0, 1), expected,
                1e-12 * expected);
  }
}

TEST(GridTransmission, ObliquePhotonsAgreeWithTheMeanOverEntryPoints) {
  struct Case {
    std::optional<double> focus;
    double x, u;  // w = sqrt(1 - u^2)
  };
  const Case cases[] = {
      {std::nullopt, 0, 0.001},  // a fraction of a pitch across
      {std::nullopt, 0, 0.01},   // about a pitch
      {std::nullopt, 5, -0.07},  // several pitches; x does not matter
      {100.0, 10, 0.05},         // focused, off its own tilt
      {100.0, -10, 0.02},
  };
  for (const Case& c : cases) {
    const GridShape g = ten_to_one(c.focus, 0.05);
    const double w = std::sqrt(1 - c.u * c.u);
    const double expected = numerical_transmission(g, MU, c.x, c.u, w);
    EXPECT_NEAR(grid_transmission(g, MU, c.x, c.u, w), expected, 1e-4 * expected)
        << c.x << " " << c.u;
  }
}

TEST(GridTransmission, FocusedGridPassesRaysFromItsFocusLikeNormalIncidence) {
  // A ray from the focus line 100 cm above reaches x = 10 at tan = 0.1: along
  // the strips there, through the grid's depth at the slant path h / w.
  const double u = 0.1 / std::sqrt(1.01), w = 1 / std::sqrt(1.01);
  const GridShape g = ten_to_one(100.0);
  const double h = g.height_cm / w;
  const double expected =
      (g.interspace_cm * std::exp(-MU.interspace * h) + g.strip_cm * std::exp(-MU.strip * h)) /
      (g.strip_cm + g.interspace_cm);
  EXPECT_NEAR(grid_transmission(g, MU, 10, u, w), expected, 1e-9 * expected);
  // Through a parallel grid the same ray crosses a strip on most entry points.
  EXPECT_LT(grid_transmission(ten_to_one(), MU, 10, u, w), 0.3 * expected);
}

// A screen of the fixture's water tables at density 4.5 scores the energy its
// first interaction transfers; a grid weights that by its transmission.
TEST(DetectorScore, ResponsesAndTheGridsWeight) {
  const auto dir = test::ScratchDirectory();
  test::write_material(dir, "csi", "4.5");
  test::write_material(dir, "lead", "11.35");
  test::write_material(dir, "aluminium", "2.699");
  lumora::Setup setup;
  setup.detector.response = DetectorResponse::Absorbed;
  setup.detector.material = "csi";
  setup.detector.thickness_mm = 0.5;
  const DetectorModel screen = load_detector_model(dir, setup);
  const float energy = 60.0f;
  const Coefficients c = lookup_coefficients(screen.screen, energy);
  const double mu = static_cast<double>(c.mu_total) * 4.5;
  const double en_share = energy_absorption_at(screen.screen, energy) / c.mu_total;
  EXPECT_GT(en_share, 0.1);
  EXPECT_LT(en_share, 1);
  const double w = 0.8;
  EXPECT_NEAR(detector_score(screen, energy, 0, 0.6, w),
              energy * (1 - std::exp(-mu * 0.05 / w)) * en_share, 1e-9 * energy);
  // Slanting through the screen absorbs more; a thick one takes E mu_en / mu.
  EXPECT_GT(detector_score(screen, energy, 0, 0.6, w), detector_score(screen, energy, 0, 0, 1));
  setup.detector.thickness_mm = 500;
  EXPECT_NEAR(detector_score(load_detector_model(dir, setup), energy, 0, 0, 1), energy * en_share,
              1e-9 * energy);

  setup.detector.response = DetectorResponse::PhotonFluence;
  setup.grid = GridSetup{};  // 10:1, 40 lines per cm, 36 um lead, aluminium
  setup.grid->cover_mm = 1;
  const DetectorModel gridded = load_detector_model(dir, setup);
  ASSERT_TRUE(gridded.grid);
  const GridShape& g = gridded.grid->shape;
  EXPECT_NEAR(g.height_cm, 10 * (0.025 - 0.0036), 1e-12);
  const auto mu_of = [&](const MaterialTable& m) {
    return static_cast<double>(lookup_coefficients(m, energy).mu_total) * m.mix_density;
  };
  const GridAttenuation grid_mu{mu_of(gridded.grid->strip), mu_of(gridded.grid->interspace),
                                mu_of(gridded.grid->cover)};
  EXPECT_EQ(detector_score(gridded, energy, 3, 0.1, 0.99),
            grid_transmission(g, grid_mu, 3, 0.1, 0.99));
  // At normal incidence: the closed form, with the 1 mm cover.
  const double d = 0.0036, D = 0.025 - 0.0036, h = 10 * D;
  EXPECT_NEAR(detector_score(gridded, energy, 0, 0, 1),
              (D * std::exp(-grid_mu.interspace * h) + d * std::exp(-grid_mu.strip * h)) / 0.025 *
                  std::exp(-grid_mu.cover * 0.1),
              1e-12);
}

}  // namespace
}  // namespace lumora
