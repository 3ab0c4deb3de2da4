#pragma once

#include <functional>
#include <string>

#include "formats/spectrum_record.h"  // BeamQuality
#include "spectrum/spectrum_tables.h"

namespace lumora {

// The half-value layers are found to this accuracy (mm).
inline constexpr double HVL_TOLERANCE_MM = 1e-4;

// The thickness t >= 0 at which a decreasing function f falls to `target`, to within
// `tolerance`: the bracket [0, h] is doubled until f(h) <= target, then halved by bisection.
// Returns a negative number when f(0) is already at or below the target or no bracket is found
// below `limit`.
double SolveDecreasing(const std::function<double(double)>& f, double target, double tolerance,
                       double limit);

// Computes the beam quality of `fluence` (bins 2..300 at E_i = 0.5 i keV, any scale) from the
// attenuation coefficients of aluminium and copper and the mass energy-absorption coefficient
// of air. The air kerma behind t cm of a filter is K(t) ~ sum phi_i E_i (mu_en/rho)_air,i
// exp(-mu_i t). Returns an empty string on success; otherwise what prevents the computation,
// and `quality` is unchanged.
std::string ComputeBeamQuality(const BinTable& fluence, const AttenuationTable& table,
                               BeamQuality& quality);

}  // namespace lumora
