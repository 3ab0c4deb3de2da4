#include "formats/spectrum_csv.h"

#include <charconv>

#include "formats/whole_file.h"

namespace lumora {

std::string format_spectrum_csv(const BinTable& spectrum) {
  std::string text = "energy_keV,relative_fluence\r\n";
  char buffer[64];
  for (int i = 1; i <= SPECTRUM_BINS; ++i) {
    // to_chars is independent of the C locale, which a Qt program takes from the environment.
    char* end = std::to_chars(buffer, buffer + sizeof buffer, BIN_WIDTH_KEV * i,
                              std::chars_format::fixed, 1)
                    .ptr;
    *end++ = ',';
    end =
        std::to_chars(end, buffer + sizeof buffer, spectrum[i], std::chars_format::general, 6).ptr;
    text.append(buffer, end);
    text += "\r\n";
  }
  return text;
}

std::string write_spectrum_csv(const std::filesystem::path& file, const BinTable& spectrum) {
  return replace_file_whole(file, format_spectrum_csv(spectrum));
}

}  // namespace lumora
