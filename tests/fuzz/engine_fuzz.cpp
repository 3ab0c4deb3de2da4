#include "engine_fuzz.h"

#include "physics/constants.h"
#include "random/rng.h"
#include "scoring/analog_scorers.h"
#include "transport/photon_history.h"

namespace lumora::fuzz {

const PhysicsTables& fixture_tables() {
  static const PhysicsTables tables = load_physics_tables(LUMORA_ENGINE_FIXTURES);
  return tables;
}

void follow_a_few_photons(const PhysicsTables& tables) {
  static FloatAnalogScorer analog;
  analog.geometry = tables.geometry;
  Generator gen = seed_generator();
  for (float energy : {ENERGY_CUTOFF, 2.5f, 10.0f, 40.0f, 80.0f, MAX_PHOTON_ENERGY}) {
    const BinStart start = bin_start(tables.material, energy);
    for (int n = 0; n < 4; ++n) follow_photon(gen, tables, start, analog);
  }
}

}  // namespace lumora::fuzz
