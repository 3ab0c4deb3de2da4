#pragma once

#include <string>

#include "spectrum_tables.h"
#include "tube_settings.h"

namespace lumora {

// cot of the target angle, with the degree conversion by the five-decimal pi 3.14159.
double TargetCotangent(double target_angle_deg);

// Tucker's semi-empirical spectrum of a tungsten target behind aluminium and
// copper filters, normalised to a maximum of 1. Runs CheckTubeSettings first;
// fills both tables on success and leaves them unchanged on a refusal.
SpectrumRefusal ComputeTuckerSpectrum(const TubeSettings& settings, const AttenuationTable& mu,
                                      SpectrumTables& tables);

// A one-sentence English explanation of a refusal, for console users.
std::string DescribeRefusal(SpectrumRefusal refusal);

}  // namespace lumora
