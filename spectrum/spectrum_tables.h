#pragma once

#include <array>

#include "formats/energy_bins.h"

namespace lumora {

// Linear attenuation coefficients (1/cm) of the target and filter metals, and the mass
// energy-absorption coefficient of dry air that turns a photon fluence into air kerma.
struct AttenuationTable {
  BinTable MuTungsten{};
  BinTable MuAluminium{};
  BinTable MuCopper{};
  BinTable MuEnAir{};  // cm^2/g
};

// The spectrum model's two working tables.
struct SpectrumTables {
  BinTable UnfilteredSpectrum{};  // energy per bin leaving the target
  BinTable Spectrum{};            // photon fluence behind the filters, maximum 1
};

}  // namespace lumora
