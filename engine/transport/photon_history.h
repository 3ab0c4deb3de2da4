#pragma once

// The history of one photon, written once for every generator and scorer:
// from the focus until it is absorbed, falls below ENERGY_CUTOFF or leaves
// the phantom. What the history scores is the scorer's (scorer.h); the
// physics is the same for all.

#include <cassert>

#include "physics/constants.h"
#include "physics/interactions.h"
#include "physics/precision.h"
#include "transport/transport.h"

namespace lumora {

// Follows one photon of the bin. The scorer is told of every coherent or
// incoherent scattering before its angle is drawn (it may draw numbers of its
// own from `gen`), and of a photon that leaves the phantom, as it set out on
// its last flight (start point, direction, energy, scatter order).
template <class G, class S>
void follow_photon(G& gen, const PhysicsTables& tables, const BinStart& start, S& scorer) {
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
    if (!(p.energy >= ENERGY_CUTOFF)) return;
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
      scorer.exit(p);  // still as it set out on this flight
      return;
    }
    const InteractionKind kind = choose_interaction(path.r2, c);
    ScatterResult scatter;
    switch (kind) {
      case InteractionKind::Photoelectric:
        return;
      case InteractionKind::Coherent:
        scorer.scatter(gen, ScatterEvent{x1, y1, z1, flight, p.energy, kind, p.order});
        scatter = sample_coherent(gen, tables.scattering, p.energy);
        break;
      case InteractionKind::Incoherent:
        scorer.scatter(gen, ScatterEvent{x1, y1, z1, flight, p.energy, kind, p.order});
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
    p.order = order_after(p.order, kind);
  }
}

}  // namespace lumora
