#include "transport/transport.h"

#include <cmath>

#include "physics/constants.h"
#include "physics/precision.h"
#include "physics/turn_trig.h"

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
  photon.order = ScatterOrder::Unscattered;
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

template void sample_source(Generator&, const PhysicsTables&, PhotonState&);
template void sample_source(PhiloxStream&, const PhysicsTables&, PhotonState&);

}  // namespace lumora
