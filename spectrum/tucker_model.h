#pragma once

#include <string>

#include "spectrum/spectrum_tables.h"
#include "spectrum/tube_settings.h"

namespace lumora {

// cot of the target angle, with the degree conversion by the five-decimal pi 3.14159.
double TargetCotangent(double target_angle_deg);

// Tucker's semi-empirical spectrum of a tungsten target behind aluminium and
// copper filters, normalised to a maximum of 1. Runs CheckTubeSettings first;
// fills both tables on success and leaves them unchanged on a refusal.
//
// The model follows D. M. Tucker, G. T. Barnes and D. P. Chakraborty, "Semiempirical
// model for generating tungsten target x-ray spectra", Med. Phys. 18 (1991) 211-218:
// bremsstrahlung of each photon energy summed over the electron's slowing-down in
// the target, each depth (Thomson-Whiddington law) attenuated on the photon's way
// out through the target angle, for a constant-potential generator. It departs from
// the paper where this program's model is simpler, so compare spectra, not absolute
// outputs:
// - the electron energy is summed in steps of 0.5 keV without a step-width factor,
//   and the spectrum is normalised to its maximum, so only relative fluences result;
// - the tungsten K lines are not produced at depth and self-absorbed like the
//   bremsstrahlung, as in the paper: they are added as a fitted percentage R(T0) of
//   the bremsstrahlung sum, shared among four lines by fixed weights, above 70 kV;
// - its constants (Thomson-Whiddington polynomial, shape factor, stopping-power fit,
//   K-line fit; tucker_model.cpp) are this program's fitted values and the degree
//   conversion uses pi = 3.14159.
// Filtration: inherent and added aluminium as one layer, then copper; no air, no
// heel effect, no off-focus radiation.
SpectrumRefusal ComputeTuckerSpectrum(const TubeSettings& settings, const AttenuationTable& mu,
                                      SpectrumTables& tables);

// A one-sentence English explanation of a refusal, for console users.
std::string DescribeRefusal(SpectrumRefusal refusal);

}  // namespace lumora
