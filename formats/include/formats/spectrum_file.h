#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "formats/energy_bins.h"

namespace lumora {

// P_Spectrum.dat, written by the spectrum window (and lumispec) and read by
// the engine: 300 lines "000.0" + "  0.000E+00" (the bin energy, then the
// relative photon fluence to four digits, format_scientific), each ending CR LF.

// The spectrum file text.
std::string format_spectrum_file(const BinTable& spectrum);

// Writes that text, replacing the file whole. Returns an empty string on
// success, otherwise a message naming the file.
std::string write_spectrum_file(const std::filesystem::path& file, const BinTable& spectrum);

// The engine's reading: per line the bin energy in positions 1-5 (read as a
// number, not used: the line number gives the bin) and the value in positions
// 6-16; every value must be finite and not negative. Throws FileError.
std::array<float, SPECTRUM_BINS + 1> read_spectrum_file(const std::filesystem::path& file);

}  // namespace lumora
