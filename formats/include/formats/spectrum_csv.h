#pragma once

#include <filesystem>
#include <string>

#include "formats/energy_bins.h"

namespace lumora {

// The spectrum as comma-separated values for spreadsheets: the header line
// "energy_keV,relative_fluence", then one line per bin 1..300 (0.5 to 150.0 keV) with the
// fluence in six significant digits; lines end in CR LF (RFC 4180).
std::string format_spectrum_csv(const BinTable& spectrum);

// Writes that text, replacing the file whole. Returns an empty string on success, otherwise a
// message naming the file.
std::string write_spectrum_csv(const std::filesystem::path& file, const BinTable& spectrum);

}  // namespace lumora
