#pragma once

#include <array>

#include "formats/energy_bins.h"

namespace lumora {

// Linear attenuation coefficients (1/cm) of the target and filter metals.
struct AttenuationTable {
  BinTable MuTungsten{};
  BinTable MuAluminium{};
  BinTable MuCopper{};
};

// The spectrum model's two working tables.
struct SpectrumTables {
  BinTable UnfilteredSpectrum{};  // energy per bin leaving the target
  BinTable Spectrum{};            // photon fluence behind the filters, maximum 1
};

}  // namespace lumora
