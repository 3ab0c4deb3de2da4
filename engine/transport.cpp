#include "transport.h"

#include <cassert>
#include <cmath>

#include "constants.h"
#include "precision.h"
#include "tally.h"
#include "turn_trig.h"

namespace lumora {

PhantomGeometry make_geometry() {
  PhantomGeometry g;
  g.field_half_angle = to_float(std::atan(wide(FIELD_HALF_WIDTH) / g.fsd));
  return g;
}

PhysicsTables load_physics_tables(const std::filesystem::path& directory, bool with_entry_tables) {
  PhysicsTables t;
  t.material = load_material_table(directory / "Water.mix");
  t.scattering = load_scattering_table(directory / "Water.xfs");
  t.geometry = make_geometry();
  if (with_entry_tables) t.entries = make_entry_tables(t.geometry);
  return t;
}

float source_offset_of(float r, const PhantomGeometry& geometry) {
  const float angle = to_float((wide(r) - 0.5) * geometry.field_half_angle * 2);
  return to_float(std::tan(wide(angle)) * wide(geometry.fsd));
}

EntryTables make_entry_tables(const PhantomGeometry& geometry) {
  EntryTables t;
  t.ln_uniform.resize(RNG_MODULUS);
  t.azimuth_cos.resize(RNG_MODULUS);
  t.azimuth_sin.resize(RNG_MODULUS);
  t.source_offset.resize(RNG_MODULUS);
  for (std::int32_t entry = 0; entry < RNG_MODULUS; ++entry) {
    const float u = uniform_of(entry);
    if (entry > 0) t.ln_uniform[entry] = std::log(wide(u));
    const Azimuth a = azimuth_of(u);
    t.azimuth_cos[entry] = a.cos_phi_s;
    t.azimuth_sin[entry] = a.sin_phi_s;
    t.source_offset[entry] = source_offset_of(u, geometry);
  }
  return t;
}

namespace {

// The offset of a source ray for one draw: read from the entry tables for the
// exact engine's generator, computed for a Philox stream.
float draw_source_offset(Generator& gen, const PhysicsTables& tables) {
  return tables.entries.source_offset[next_entry(gen)];
}

// In single precision, as sample_azimuth for a Philox stream (turn_trig.h).
float draw_source_offset(PhiloxStream& gen, const PhysicsTables& tables) {
  const PhantomGeometry& g = tables.geometry;
  return small_angle_tan((next_uniform(gen) - 0.5f) * g.field_half_angle * 2) * g.fsd;
}

}  // namespace

template <class G>
void sample_source(G& gen, const PhysicsTables& tables, PhotonState& photon) {
  const PhantomGeometry& geometry = tables.geometry;
  const double fsd = geometry.fsd;
  // Offsets of the ray on the entrance face from its centre, from the
  // projected beam angles of two draws. The lagged-Fibonacci generator never
  // returns 0.5, so rho is never 0 in the exact engine; a Philox stream can
  // (once in 2^48 photons), and then the ray runs along the axis.
  const float xs = draw_source_offset(gen, tables);
  const float ys = draw_source_offset(gen, tables);
  const float rho2 = to_float(wide(ys) * ys + wide(xs) * xs);
  Direction& d = photon.direction;
  d.cos_theta = to_float(fsd / std::sqrt(fsd * fsd + rho2));
  d.sin_theta = to_float(std::sqrt(wide(rho2)) / std::sqrt(fsd * fsd + rho2));
  if (rho2 > 0) {
    d.cos_phi = to_float(xs / std::sqrt(wide(rho2)));
    d.sin_phi = to_float(ys / std::sqrt(wide(rho2)));
  } else {
    d.cos_phi = 1;
    d.sin_phi = 0;
  }
  photon.x = to_float((wide(geometry.x_max) - geometry.x_min) * 0.5 + xs);
  photon.y = to_float((wide(geometry.y_max) - geometry.y_min) * 0.5 + ys);
  photon.z = 0;
  photon.image_kind = ImageKind::Primary;
}

FreePath sample_free_path(Generator& gen, const EntryTables& entries, float mu_total,
                          float mix_density) {
  std::int32_t r1;
  std::int32_t r2;
  do {
    r1 = next_entry(gen);
    r2 = next_entry(gen);
  } while (r1 == 0);  // only entry 0 gives the uniform number 0
  return {to_float(-(entries.ln_uniform[r1] / (wide(mu_total) * mix_density))), uniform_of(r2)};
}

FreePath sample_free_path(PhiloxStream& gen, const EntryTables&, float mu_total,
                          float mix_density) {
  const double ln_r1 = std::log(next_open_uniform(gen));
  const float r2 = next_uniform(gen);
  return {to_float(-(ln_r1 / (wide(mu_total) * mix_density))), r2};
}

BinStart bin_start(const MaterialTable& material, float bin_energy) {
  return {bin_energy, lookup_coefficients(material, bin_energy)};
}

template <class G>
std::optional<PhotonState> follow_photon(G& gen, const PhysicsTables& tables, const BinStart& start,
                                         const ScatterHook* hook) {
  const PhantomGeometry& g = tables.geometry;
  PhotonState p;
  p.energy = start.energy;
  sample_source(gen, tables, p);
  // The coefficients at the current energy: those of the bin, kept through
  // coherent scatterings (which leave the energy exactly as it was) and looked
  // up anew only when the energy has changed.
  Coefficients c = start.coefficients;
  float c_energy = start.energy;
  for (;;) {
    if (!(p.energy >= ENERGY_CUTOFF)) return std::nullopt;
    if (p.energy != c_energy) {
      c = lookup_coefficients(tables.material, p.energy);
      c_energy = p.energy;
    }
    const FreePath path =
        sample_free_path(gen, tables.entries, c.mu_total, tables.material.mix_density);
    const float s = path.length;
    assert(s >= 0);
    const Direction flight = p.direction;
    const float x1 = to_float(wide(flight.cos_phi) * flight.sin_theta * s + p.x);
    const float y1 = to_float(wide(flight.sin_phi) * flight.sin_theta * s + p.y);
    const float z1 = to_float(wide(flight.cos_theta) * s + p.z);
    if (g.x_min > x1 || x1 > g.x_max || y1 < g.y_min || y1 > g.y_max || z1 < g.z_min ||
        z1 > g.z_max) {
      return p;  // still as it set out on this flight
    }
    const InteractionKind kind = choose_interaction(path.r2, c);
    if (hook && kind != InteractionKind::Photoelectric) {
      hook->on_scatter(hook->context, {x1, y1, z1, flight, p.energy, kind});
    }
    ScatterResult scatter;
    switch (kind) {
      case InteractionKind::Photoelectric:
        return std::nullopt;
      case InteractionKind::Coherent:
        scatter = sample_coherent(gen, tables.scattering, p.energy);
        break;
      case InteractionKind::Incoherent:
        scatter = sample_incoherent(gen, tables.scattering, p.energy);
        break;
    }
    const Azimuth az = sample_azimuth(gen, tables.entries);
    p.direction = rotate_direction(flight, scatter.cos_theta_s, scatter.sin_theta_s, az.cos_phi_s,
                                   az.sin_phi_s);
    p.x = x1;
    p.y = y1;
    p.z = z1;
    p.energy = scatter.energy;
    p.image_kind = ImageKind::Scattered;
  }
}

void run_history(Generator& gen, const PhysicsTables& tables, ImageTally& tally,
                 const BinStart& start) {
  if (const std::optional<PhotonState> exit = follow_photon(gen, tables, start)) {
    score_exit(tally, tables.geometry, *exit);
  }
}

template void sample_source(Generator&, const PhysicsTables&, PhotonState&);
template void sample_source(PhiloxStream&, const PhysicsTables&, PhotonState&);
template std::optional<PhotonState> follow_photon(Generator&, const PhysicsTables&, const BinStart&,
                                                  const ScatterHook*);
template std::optional<PhotonState> follow_photon(PhiloxStream&, const PhysicsTables&,
                                                  const BinStart&, const ScatterHook*);

}  // namespace lumora
