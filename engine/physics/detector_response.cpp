#include "physics/detector_response.h"

#include <cmath>

#include "physics/interactions.h"
#include "run/run_time_error.h"

namespace lumora {

namespace {

// mu rho (1/cm) of a table at `energy`.
double attenuation(const MaterialTable& table, float energy) {
  return static_cast<double>(lookup_coefficients(table, energy).mu_total) * table.mix_density;
}

void check_energy_absorption(const MaterialTable& table, const std::filesystem::path& file) {
  for (int i = 1; i <= table.mix_count; ++i) {
    if (!std::isfinite(table.mix_absorption[i]) || !(table.mix_absorption[i] > 0)) {
      throw RunTimeError("reading " + file.string() + ": row " + std::to_string(i) +
                         ": the energy-absorption coefficient is not a positive number, so the "
                         "detector's absorbed energy cannot be scored");
    }
  }
}

}  // namespace

DetectorModel load_detector_model(const std::filesystem::path& directory, const Setup& setup) {
  DetectorModel d;
  d.response = setup.detector.response;
  if (d.response == DetectorResponse::Absorbed) {
    const std::filesystem::path file = material_file(directory, setup.detector.material, ".mix");
    d.screen = load_material_table(file);
    check_energy_absorption(d.screen, file);
    d.screen_cm = setup.detector.thickness_mm / 10;
  }
  if (setup.grid) {
    const GridSetup& g = *setup.grid;
    DetectorGrid grid;
    grid.shape.strip_cm = g.strip_um * 1e-4;
    grid.shape.interspace_cm = 1 / g.lines_per_cm - grid.shape.strip_cm;
    grid.shape.height_cm = g.ratio * grid.shape.interspace_cm;
    grid.shape.cover_cm = g.cover_mm / 10;
    grid.shape.focus_cm = g.focus_cm;
    grid.strip = load_material_table(material_file(directory, g.strip_material, ".mix"));
    grid.interspace = load_material_table(material_file(directory, g.interspace_material, ".mix"));
    if (g.cover_mm > 0)
      grid.cover = load_material_table(material_file(directory, "aluminium", ".mix"));
    d.grid = std::move(grid);
  }
  return d;
}

double energy_absorption_at(const MaterialTable& table, float energy) {
  const int k = first_row_above(table.mix_energy, 2, table.mix_count, table.energy_grid, energy);
  const double f = (std::log(static_cast<double>(energy)) - table.ln_energy[k - 1]) /
                   (static_cast<double>(table.ln_energy[k]) - table.ln_energy[k - 1]);
  const double low = std::log(static_cast<double>(table.mix_absorption[k - 1]));
  const double high = std::log(static_cast<double>(table.mix_absorption[k]));
  return std::exp(low + (high - low) * f);
}

double detector_score(const DetectorModel& detector, float energy, double x, double u, double w) {
  double score = energy;
  switch (detector.response) {
    case DetectorResponse::EnergyFluence:
      break;
    case DetectorResponse::PhotonFluence:
      score = 1;
      break;
    case DetectorResponse::Absorbed: {
      const Coefficients c = lookup_coefficients(detector.screen, energy);
      const double mu_rho = static_cast<double>(c.mu_total) * detector.screen.mix_density;
      const double en_share = energy_absorption_at(detector.screen, energy) / c.mu_total;
      score = energy * -std::expm1(-mu_rho * detector.screen_cm / w) * en_share;
      break;
    }
  }
  if (detector.grid) {
    const DetectorGrid& g = *detector.grid;
    const GridAttenuation mu{attenuation(g.strip, energy), attenuation(g.interspace, energy),
                             g.shape.cover_cm > 0 ? attenuation(g.cover, energy) : 0.0};
    score *= grid_transmission(g.shape, mu, x, u, w);
  }
  return score;
}

}  // namespace lumora
