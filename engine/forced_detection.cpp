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

template <class G>
struct ForcedContext {
  G& gen;
  const ForcedTables& forced;
  PixelImage& scatter;
};

template <class G>
void on_scatter(void* context, const ScatterEvent& event) {
  auto& c = *static_cast<ForcedContext<G>*>(context);
  score_forced(c.gen, c.forced, event, c.scatter);
}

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

// The tile sides of the refinement, each a multiple of the next.
constexpr std::array<int, 4> TILE_LEVELS = {30, 10, 2, 1};

// One scattering as the tile walk sees it.
struct EventGeometry {
  double x = 0, y = 0, depth = 0;  // depth: distance to the exit plane
  double u = 0, v = 0, w = 0;      // incoming direction cosines
  double energy = 0;
  bool coherent = false;
  double mu_rho_in = 0;             // attenuation at the incoming energy
  double scale = 0;                 // roulette weight / (2 pi norm)
  double shift_x = 0, shift_y = 0;  // the point's place within every tile, 0..1
};

// f times the area of one tile at the point, added to the pixel holding it.
void score_tile(const ForcedTables& f, const EventGeometry& e, int ix0, int iy0, int side,
                PixelImage& scatter) {
  const PhantomGeometry& g = f.geometry;
  const double pixel = 1.0 / PIXELS_PER_CM;
  const double px = (ix0 + e.shift_x * side) * pixel;
  const double py = (iy0 + e.shift_y * side) * pixel;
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
    if (!(out_energy >= ENERGY_CUTOFF)) return;
    mu_rho = attenuation_at(f, out_energy);
    p = incoherent_weight(f.densities.table, e.energy, mu);
  }
  if (p == 0) return;
  const double area = side * pixel * side * pixel;
  const int ix = std::min(IMAGE_SIZE - 1, static_cast<int>(px * PIXELS_PER_CM));
  const int iy = std::min(IMAGE_SIZE - 1, static_cast<int>(py * PIXELS_PER_CM));
  scatter[ix + IMAGE_SIZE * iy] +=
      e.scale * area * p * e.depth / (r2 * r) * std::exp(-mu_rho * r) * out_energy;
}

// A tile at level `level` with its corner at pixel (ix0, iy0), 0-based: one
// point if it is small against its nearest distance from the event, else
// its sub-tiles of the next level.
void visit_tile(const ForcedTables& f, const EventGeometry& e, int ix0, int iy0, std::size_t level,
                PixelImage& scatter) {
  const int side = TILE_LEVELS[level];
  const PhantomGeometry& g = f.geometry;
  const double pixel = 1.0 / PIXELS_PER_CM;
  const double x0 = g.x_min + ix0 * pixel, y0 = g.y_min + iy0 * pixel;
  const double nx = std::max({0.0, x0 - e.x, e.x - (x0 + side * pixel)});
  const double ny = std::max({0.0, y0 - e.y, e.y - (y0 + side * pixel)});
  const double nearest = std::sqrt(nx * nx + ny * ny + e.depth * e.depth);
  if (level + 1 == TILE_LEVELS.size() || side * pixel <= f.settings.tile_per_distance * nearest) {
    score_tile(f, e, ix0, iy0, side, scatter);
    return;
  }
  const int sub = TILE_LEVELS[level + 1];
  for (int j = 0; j < side; j += sub) {
    for (int i = 0; i < side; i += sub) visit_tile(f, e, ix0 + i, iy0 + j, level + 1, scatter);
  }
}

}  // namespace

template <class G>
void score_forced(G& gen, const ForcedTables& f, const ScatterEvent& event, PixelImage& scatter) {
  EventGeometry e;
  e.depth = static_cast<double>(f.geometry.z_max) - event.z;
  if (e.depth < f.settings.near_exit) return;
  e.x = event.x;
  e.y = event.y;
  e.energy = event.energy;
  e.coherent = event.kind == InteractionKind::Coherent;
  double weight = 1;
  // mu rho never falls with falling energy in the tables' range, so no
  // scattered photon is transmitted better than one at the incoming energy
  // along the shortest path.
  e.mu_rho_in = attenuation_at(f, e.energy);
  const double best = std::exp(-e.mu_rho_in * e.depth);
  if (best < f.settings.roulette_below) {
    const double survival = best / f.settings.roulette_below;
    if (next_uniform(gen) >= survival) return;
    weight = 1 / survival;
  }
  const double norm = e.coherent ? coherent_norm_at(f.densities, e.energy)
                                 : incoherent_norm_at(f.densities, e.energy);
  e.scale = weight / (TWO_PI * norm);
  e.u = static_cast<double>(event.incoming.cos_phi) * event.incoming.sin_theta;
  e.v = static_cast<double>(event.incoming.sin_phi) * event.incoming.sin_theta;
  e.w = event.incoming.cos_theta;
  e.shift_x = next_uniform(gen);
  e.shift_y = next_uniform(gen);
  const int top = TILE_LEVELS[0];
  for (int iy0 = 0; iy0 < IMAGE_SIZE; iy0 += top) {
    for (int ix0 = 0; ix0 < IMAGE_SIZE; ix0 += top) visit_tile(f, e, ix0, iy0, 0, scatter);
  }
}

template <class G>
void run_forced_history(G& gen, const PhysicsTables& tables, const ForcedTables& forced,
                        const BinStart& start, PixelImage& scatter) {
  ForcedContext<G> context{gen, forced, scatter};
  const ScatterHook hook{&on_scatter<G>, &context};
  const std::optional<PhotonState> exit = follow_photon(gen, tables, start, &hook);
  if (!exit || exit->image_kind != 2) return;
  if (!(static_cast<double>(tables.geometry.z_max) - exit->z < forced.settings.near_exit)) return;
  if (const std::optional<ExitPixel> px = exit_pixel(tables.geometry, *exit)) {
    scatter[(px->ix - 1) + IMAGE_SIZE * (px->iy - 1)] += exit->energy;
  }
}

template void score_forced(Generator&, const ForcedTables&, const ScatterEvent&, PixelImage&);
template void score_forced(PhiloxStream&, const ForcedTables&, const ScatterEvent&, PixelImage&);
template void run_forced_history(Generator&, const PhysicsTables&, const ForcedTables&,
                                 const BinStart&, PixelImage&);
template void run_forced_history(PhiloxStream&, const PhysicsTables&, const ForcedTables&,
                                 const BinStart&, PixelImage&);

}  // namespace lumora
