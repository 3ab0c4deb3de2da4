#include "forced_detection.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "constants.h"
#include "philox_stream.h"
#include "tally.h"

namespace lumora {

namespace {

constexpr double TWO_PI = 6.283185307179586;

}  // namespace

ForcedTables make_forced_tables(const PhysicsTables& tables, const ForcedSettings& settings) {
  ForcedTables f;
  f.densities = make_scatter_densities(tables.scattering);
  f.geometry = tables.geometry;
  f.settings = settings;
  const int count =
      static_cast<int>(std::ceil((MAX_PHOTON_ENERGY - ENERGY_CUTOFF) / MU_ENERGY_STEP)) + 1;
  for (int i = 0; i < count; ++i) {
    const auto energy = static_cast<float>(ENERGY_CUTOFF + i * MU_ENERGY_STEP);
    f.mu_rho.push_back(static_cast<double>(lookup_coefficients(tables.material, energy).mu_total) *
                       tables.material.mix_density);
  }
  return f;
}

double attenuation_at(const ForcedTables& f, double energy) {
  const double p = std::clamp((energy - ENERGY_CUTOFF) / MU_ENERGY_STEP, 0.0,
                              static_cast<double>(f.mu_rho.size() - 1));
  const auto i = std::min(static_cast<std::size_t>(p), f.mu_rho.size() - 2);
  const double t = p - static_cast<double>(i);
  return f.mu_rho[i] + (f.mu_rho[i + 1] - f.mu_rho[i]) * t;
}

namespace {

// One scattering as the block walk sees it.
struct EventGeometry {
  double x = 0, y = 0, depth = 0;  // depth: distance to the exit plane
  double u = 0, v = 0, w = 0;      // incoming direction cosines
  double energy = 0;
  bool coherent = false;
  double mu_rho_in = 0;  // attenuation at the incoming energy
  double scale = 0;      // weight / (2 pi norm)
};

// f at the point (px, py) of the exit face, in cm from its corner.
double fluence_at(const ForcedTables& f, const EventGeometry& e, double px, double py) {
  const PhantomGeometry& g = f.geometry;
  const double dx = g.x_min + px - e.x;
  const double dy = g.y_min + py - e.y;
  const double r2 = dx * dx + dy * dy + e.depth * e.depth;
  const double r = std::sqrt(r2);
  const double mu = (e.u * dx + e.v * dy + e.w * e.depth) / r;
  double out_energy = e.energy, mu_rho = e.mu_rho_in, p;
  if (e.coherent) {
    p = coherent_weight(f.densities.table, e.energy, mu);
  } else {
    out_energy = compton_energy(e.energy, mu);
    if (!(out_energy >= ENERGY_CUTOFF)) return 0;
    mu_rho = attenuation_at(f, out_energy);
    p = incoherent_weight(f.densities.table, e.energy, mu);
  }
  if (p == 0) return 0;
  return p * e.depth / (r2 * r) * std::exp(-mu_rho * r) * out_energy;
}

// Gauss-Legendre points of the 2-point rule on [0, 1].
constexpr double GAUSS_LOW = 0.5 - 0.28867513459481287, GAUSS_HIGH = 0.5 + 0.28867513459481287;

// A block at level `level` with its corner at pixel (ix0, iy0), 0-based: its
// integral if it is small against its nearest distance from the event, else
// its sub-blocks of the next level.
void visit_block(const ForcedTables& f, const EventGeometry& e, int ix0, int iy0,
                 int level, int batch, ForcedTally& tally) {
  const int side = BLOCK_LEVELS[level];
  const double pixel = 1.0 / PIXELS_PER_CM;
  const double size = side * pixel;
  const double x0 = ix0 * pixel, y0 = iy0 * pixel;  // from the face's corner
  const double ex = e.x - f.geometry.x_min, ey = e.y - f.geometry.y_min;
  const double nx = std::max({0.0, x0 - ex, ex - (x0 + size)});
  const double ny = std::max({0.0, y0 - ey, ey - (y0 + size)});
  const double nearest = std::sqrt(nx * nx + ny * ny + e.depth * e.depth);
  if (level + 1 == LEVEL_COUNT || size <= f.settings.tile_per_distance * nearest) {
    const double xa = x0 + GAUSS_LOW * size, xb = x0 + GAUSS_HIGH * size;
    const double ya = y0 + GAUSS_LOW * size, yb = y0 + GAUSS_HIGH * size;
    const double sum = fluence_at(f, e, xa, ya) + fluence_at(f, e, xb, ya) +
                       fluence_at(f, e, xa, yb) + fluence_at(f, e, xb, yb);
    if (sum > 0) {
      tally.at(batch, level, ix0 / side, iy0 / side) += forced_units(e.scale * sum * size * size / 4);
    }
    return;
  }
  const int sub = BLOCK_LEVELS[level + 1];
  for (int j = 0; j < side; j += sub) {
    for (int i = 0; i < side; i += sub) visit_block(f, e, ix0 + i, iy0 + j, level + 1, batch, tally);
  }
}

}  // namespace

namespace {

template <class G>
void score_forced(G& gen, const ForcedTables& f, const ScatterEvent& event, int batch,
                  ForcedTally& tally) {
  EventGeometry e;
  e.depth = static_cast<double>(f.geometry.z_max) - event.z;
  if (e.depth < f.settings.near_exit) return;
  double weight = 1;
  if (f.settings.score_probability < 1) {
    if (next_uniform(gen) >= f.settings.score_probability) return;
    weight = 1 / f.settings.score_probability;
  }
  e.x = event.x;
  e.y = event.y;
  e.energy = event.energy;
  e.coherent = event.kind == InteractionKind::Coherent;
  // mu rho never falls with falling energy in the tables' range, so no
  // scattered photon is transmitted better than one at the incoming energy
  // along the shortest path.
  e.mu_rho_in = attenuation_at(f, e.energy);
  const double best = std::exp(-e.mu_rho_in * e.depth);
  if (best < f.settings.roulette_below) {
    const double survival = best / f.settings.roulette_below;
    if (next_uniform(gen) >= survival) return;
    weight /= survival;
  }
  const double norm = e.coherent ? coherent_norm_at(f.densities, e.energy)
                                 : incoherent_norm_at(f.densities, e.energy);
  e.scale = weight / (TWO_PI * norm);
  e.u = static_cast<double>(event.incoming.cos_phi) * event.incoming.sin_theta;
  e.v = static_cast<double>(event.incoming.sin_phi) * event.incoming.sin_theta;
  e.w = event.incoming.cos_theta;
  const int top = BLOCK_LEVELS[0];
  for (int iy0 = 0; iy0 < IMAGE_SIZE; iy0 += top) {
    for (int ix0 = 0; ix0 < IMAGE_SIZE; ix0 += top) visit_block(f, e, ix0, iy0, 0, batch, tally);
  }
}

template <class G>
struct ForcedContext {
  G& gen;
  const ForcedTables& forced;
  int batch;
  ForcedTally& tally;
};

template <class G>
void on_scatter(void* context, const ScatterEvent& event) {
  auto& c = *static_cast<ForcedContext<G>*>(context);
  score_forced(c.gen, c.forced, event, c.batch, c.tally);
}

}  // namespace

template <class G>
void run_forced_history(G& gen, const PhysicsTables& tables, const ForcedTables& forced,
                        const BinStart& start, int batch, ForcedTally& tally) {
  ForcedContext<G> context{gen, forced, batch, tally};
  const ScatterHook hook{&on_scatter<G>, &context};
  const std::optional<PhotonState> exit = follow_photon(gen, tables, start, &hook);
  if (!exit || exit->image_kind != 2) return;
  if (!(static_cast<double>(tables.geometry.z_max) - exit->z < forced.settings.near_exit)) return;
  if (const std::optional<ExitPixel> px = exit_pixel(tables.geometry, *exit)) {
    tally.at(batch, LEVEL_COUNT - 1, px->ix - 1, px->iy - 1) += forced_units(exit->energy);
  }
}

template void run_forced_history(PhiloxStream&, const PhysicsTables&, const ForcedTables&,
                                 const BinStart&, int, ForcedTally&);

}  // namespace lumora
