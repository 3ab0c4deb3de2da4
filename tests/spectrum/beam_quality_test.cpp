#include "spectrum/beam_quality.h"

#include <gtest/gtest.h>

#include <cmath>

#include "attenuation_fixture.h"
#include "formats/spectrum_csv.h"
#include "spectrum/tucker_model.h"
#include "test_files.h"

namespace lumora {
namespace {

const double LN2 = std::log(2.0);

// Aluminium and copper following exact power laws in E, so that log-log interpolation between
// records is exact; air absorbs the same at every energy unless a case says otherwise.
AttenuationTable PowerLawTable() {
  AttenuationTable t;
  for (int m = 1; m <= SPECTRUM_BINS; ++m) {
    const double e = 0.5 * m;
    t.MuAluminium[m] = 3.0 * std::pow(e / 30.0, -2.5);  // 3 /cm at 30 keV
    t.MuCopper[m] = 30.0 * std::pow(e / 30.0, -2.8);
    t.MuEnAir[m] = 0.1;
  }
  return t;
}

BinTable Lines(std::initializer_list<std::pair<int, double>> bins) {
  BinTable fluence{};
  for (auto [bin, value] : bins) fluence[bin] = value;
  return fluence;
}

// Thickness (cm) where sum w_k exp(-mu_k t) falls to `fraction` of its start, by Newton's
// method: an independent check of the bracketed solver.
double NewtonThickness(const std::vector<std::pair<double, double>>& weight_mu, double fraction) {
  double total = 0;
  for (auto [w, mu] : weight_mu) total += w;
  double t = 0;
  for (int k = 0; k < 100; ++k) {
    double f = -fraction * total, df = 0;
    for (auto [w, mu] : weight_mu) {
      f += w * std::exp(-mu * t);
      df -= w * mu * std::exp(-mu * t);
    }
    t -= f / df;
  }
  return t;
}

TEST(BeamQuality, SingleAndTwoEnergySpectraHaveTheirAnalyticHalfValueLayers) {
  const AttenuationTable table = PowerLawTable();
  const auto mu_al = [&](int bin) { return table.MuAluminium[bin]; };
  const auto mu_cu = [&](int bin) { return table.MuCopper[bin]; };
  const auto kerma_weight = [&](int bin, double phi) { return phi * 0.5 * bin * 0.1; };

  struct Case {
    const char* name;
    BinTable fluence;
    double hvl1_mm, hvl2_mm, hvl1_cu_mm, mean_kev, kerma;
  };
  // Two lines, 20 and 60 keV, 3 : 1 in photons.
  const std::vector<std::pair<double, double>> al2 = {{kerma_weight(40, 3), mu_al(40)},
                                                      {kerma_weight(120, 1), mu_al(120)}};
  const std::vector<std::pair<double, double>> cu2 = {{kerma_weight(40, 3), mu_cu(40)},
                                                      {kerma_weight(120, 1), mu_cu(120)}};
  const double two_half = 10 * NewtonThickness(al2, 0.5);
  const Case cases[] = {
      {"30 keV alone", Lines({{60, 1.0}}), 10 * LN2 / 3.0, 10 * LN2 / 3.0, 10 * LN2 / 30.0, 30.0,
       30 * 0.1 * 0.1602176634},
      {"80 keV alone, any scale", Lines({{160, 0.25}}), 10 * LN2 / mu_al(160),
       10 * LN2 / mu_al(160), 10 * LN2 / mu_cu(160), 80.0, 80 * 0.1 * 0.1602176634},
      {"20 and 60 keV", Lines({{40, 3.0}, {120, 1.0}}), two_half,
       10 * NewtonThickness(al2, 0.25) - two_half, 10 * NewtonThickness(cu2, 0.5),
       (3 * 20.0 + 60.0) / 4, (3 * 20.0 + 60.0) / 4 * 0.1 * 0.1602176634},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BeamQuality q;
    ASSERT_EQ(ComputeBeamQuality(c.fluence, table, q), "");
    EXPECT_NEAR(q.hvl1_mm_al, c.hvl1_mm, HVL_TOLERANCE_MM);
    EXPECT_NEAR(q.hvl2_mm_al, c.hvl2_mm, HVL_TOLERANCE_MM);
    EXPECT_NEAR(q.homogeneity, c.hvl1_mm / c.hvl2_mm, 1e-4);
    EXPECT_NEAR(q.hvl1_mm_cu, c.hvl1_cu_mm, HVL_TOLERANCE_MM);
    EXPECT_NEAR(q.mean_energy_kev, c.mean_kev, 1e-9);
    EXPECT_NEAR(q.kerma_per_fluence_pgy_cm2, c.kerma, 1e-12);
    // mu_Al(E_eff) = ln 2 / HVL1 on the power law: E_eff = 30 (HVL1 mu_30 / ln 2)^(1/2.5).
    const double e_eff = 30.0 * std::pow(c.hvl1_mm / 10 * 3.0 / LN2, 1 / 2.5);
    EXPECT_NEAR(q.effective_energy_kev, e_eff, 1e-3);
  }
}

TEST(BeamQuality, TwoLinesHardenTheBeamAndAirWeightsTheKerma) {
  const AttenuationTable table = PowerLawTable();
  BeamQuality q;
  ASSERT_EQ(ComputeBeamQuality(Lines({{40, 3.0}, {120, 1.0}}), table, q), "");
  EXPECT_LT(q.homogeneity, 1.0);  // the soft line goes first: HVL2 > HVL1
  EXPECT_GT(q.effective_energy_kev, 20.0);
  EXPECT_LT(q.effective_energy_kev, 60.0);

  // Air absorbing only at 60 keV makes the kerma that of the hard line alone.
  AttenuationTable hard_air = table;
  hard_air.MuEnAir.fill(0);
  hard_air.MuEnAir[120] = 0.1;
  ASSERT_EQ(ComputeBeamQuality(Lines({{40, 3.0}, {120, 1.0}}), hard_air, q), "");
  EXPECT_NEAR(q.hvl1_mm_al, 10 * LN2 / table.MuAluminium[120], HVL_TOLERANCE_MM);
  EXPECT_NEAR(q.kerma_per_fluence_pgy_cm2, 60 * 0.1 / 4 * 0.1602176634, 1e-12);
}

TEST(BeamQuality, RefusesWhatHasNoQualityAndKeepsTheEarlierFigures) {
  AttenuationTable no_air = PowerLawTable();
  no_air.MuEnAir.fill(0);
  AttenuationTable no_metal = PowerLawTable();
  no_metal.MuAluminium.fill(0);
  BinTable negative = Lines({{60, 1.0}});
  negative[80] = -0.1;
  BinTable not_a_number = Lines({{60, 1.0}});
  not_a_number[90] = std::nan("");
  const struct {
    const char* name;
    BinTable fluence;
    AttenuationTable table;
    const char* problem;
  } cases[] = {
      {"empty spectrum", BinTable{}, PowerLawTable(), "no photons"},
      {"air coefficients 0", Lines({{60, 1.0}}), no_air, "field 5"},
      {"aluminium never attenuates", Lines({{60, 1.0}}), no_metal, "10 m"},
      {"negative fluence", negative, PowerLawTable(), "bin 80"},
      {"fluence not a number", not_a_number, PowerLawTable(), "bin 90"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BeamQuality q;
    q.hvl1_mm_al = 42;
    const std::string problem = ComputeBeamQuality(c.fluence, c.table, q);
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_EQ(q.hvl1_mm_al, 42);
  }
}

TEST(BeamQuality, SolverBracketsAndBisectsToTheTolerance) {
  const struct {
    const char* name;
    std::function<double(double)> f;
    double target, root;  // root < 0: no answer
  } cases[] = {
      {"exponential", [](double t) { return std::exp(-t); }, 0.5, LN2},
      {"far root needs many doublings", [](double t) { return 1000 - t; }, 1.0, 999.0},
      {"root below the first step", [](double t) { return 1 - 1e4 * t; }, 0.5, 5e-5},
      {"steep step", [](double t) { return t < 0.123456 ? 1.0 : 0.0; }, 0.5, 0.123456},
      {"already below at 0", [](double t) { return 0.4 - t; }, 0.5, -1},
      {"never falls far enough", [](double) { return 1.0; }, 0.5, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double t = SolveDecreasing(c.f, c.target, 1e-4, 1e4);
    if (c.root < 0) {
      EXPECT_LT(t, 0);
    } else {
      EXPECT_NEAR(t, c.root, 1e-4);
    }
  }
}

// Physics of Tucker spectra on the fixture table: a higher voltage or more filter hardens the
// beam; a polyenergetic beam has HVL2 > HVL1.
TEST(BeamQuality, TuckerSpectraHardenWithVoltageAndFiltration) {
  auto quality = [](TubeSettings s) {
    SpectrumTables tables;
    EXPECT_EQ(ComputeTuckerSpectrum(s, test::FixtureTable(), tables), SpectrumRefusal::None);
    BeamQuality q;
    EXPECT_EQ(ComputeBeamQuality(tables.Spectrum, test::FixtureTable(), q), "");
    return q;
  };
  const BeamQuality base = quality({70, 20, 2.5, 0, 0});
  const BeamQuality higher = quality({100, 20, 2.5, 0, 0});
  const BeamQuality filtered = quality({70, 20, 2.5, 2, 0.1});
  for (const BeamQuality* q : {&base, &higher, &filtered}) {
    EXPECT_LT(q->homogeneity, 1.0);
    EXPECT_GT(q->hvl1_mm_al, q->hvl1_mm_cu);
  }
  EXPECT_GT(higher.hvl1_mm_al, base.hvl1_mm_al);
  EXPECT_GT(higher.mean_energy_kev, base.mean_energy_kev);
  EXPECT_GT(filtered.hvl1_mm_al, base.hvl1_mm_al);
  EXPECT_GT(filtered.homogeneity, base.homogeneity);
  EXPECT_GT(filtered.effective_energy_kev, base.effective_energy_kev);
}

TEST(SpectrumCsv, HeaderThenEveryBinWithItsEnergy) {
  BinTable spectrum{};
  spectrum[1] = 0;
  spectrum[60] = 0.123456789;
  spectrum[300] = 1e-30;
  const std::string csv = format_spectrum_csv(spectrum);
  EXPECT_EQ(csv.substr(0, csv.find('\n') + 1), "energy_keV,relative_fluence\r\n");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 301);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\r'), 301);
  for (const char* line : {"\n0.5,0\r\n", "\n30.0,0.123457\r\n", "\n150.0,1e-30\r\n"})
    EXPECT_NE(csv.find(line), std::string::npos) << line;

  const auto dir = test::ScratchDirectory();
  EXPECT_EQ(write_spectrum_csv(dir / "s.csv", spectrum), "");
  EXPECT_EQ(test::ReadText(dir / "s.csv"), csv);
  std::filesystem::create_directory(dir / "taken.csv");
  const std::string error = write_spectrum_csv(dir / "taken.csv", spectrum);
  EXPECT_NE(error.find("taken.csv"), std::string::npos) << error;
}

}  // namespace
}  // namespace lumora
