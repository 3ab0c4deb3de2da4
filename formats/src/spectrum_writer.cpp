#include "formats/scientific.h"
#include "formats/spectrum_file.h"
#include "formats/whole_file.h"

namespace lumora {

namespace {

// The pattern "000.0" for the energy of bin i.
std::string FormatBinEnergy(int i) {
  const int tenths = static_cast<int>(10 * BIN_WIDTH_KEV) * i;
  std::string whole = std::to_string(tenths / 10);
  if (whole.size() < 3) whole.insert(0, 3 - whole.size(), '0');
  return whole + "." + std::to_string(tenths % 10);
}

}  // namespace

std::string FormatSpectrumFile(const BinTable& spectrum) {
  std::string text;
  for (int i = 1; i <= SPECTRUM_BINS; ++i) {
    text += FormatBinEnergy(i) + "  " +
            format_scientific(spectrum[i], 4, MantissaStyle::DigitPoint) + "\r\n";
  }
  return text;
}

std::string WriteSpectrumFile(const std::filesystem::path& file, const BinTable& spectrum) {
  return replace_file_whole(file, FormatSpectrumFile(spectrum));
}

}  // namespace lumora
