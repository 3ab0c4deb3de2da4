#include "formats/scientific.h"
#include "formats/spectrum_file.h"
#include "formats/whole_file.h"

namespace lumora {

namespace {

// The pattern "000.0" for the energy of bin i.
std::string format_bin_energy(int i) {
  const int tenths = static_cast<int>(10 * BIN_WIDTH_KEV) * i;
  std::string whole = std::to_string(tenths / 10);
  if (whole.size() < 3) whole.insert(0, 3 - whole.size(), '0');
  return whole + "." + std::to_string(tenths % 10);
}

}  // namespace

std::string format_spectrum_file(const BinTable& spectrum) {
  std::string text;
  for (int i = 1; i <= SPECTRUM_BINS; ++i) {
    text += format_bin_energy(i) + "  " +
            format_scientific(spectrum[i], 4, MantissaStyle::DigitPoint) + "\r\n";
  }
  return text;
}

std::string write_spectrum_file(const std::filesystem::path& file, const BinTable& spectrum) {
  return replace_file_whole(file, format_spectrum_file(spectrum));
}

}  // namespace lumora
