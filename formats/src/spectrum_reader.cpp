#include <cmath>

#include "formats/spectrum_file.h"
#include "formats/text_records.h"

namespace lumora {

std::array<float, SPECTRUM_BINS + 1> read_spectrum_file(const std::filesystem::path& file) {
  TextFile f;
  open_text(f, file);
  std::array<float, SPECTRUM_BINS + 1> values{};
  for (int i = 1; i <= SPECTRUM_BINS; ++i) {
    const std::string line = next_line(f);
    read_field(f, line, 1, 5, 1);  // the bin energy; the line number gives it
    const float value = read_field(f, line, 6, 11, 3);
    if (!std::isfinite(value) || value < 0) {
      fail_at_line(f, "the value " + text_of(value) + " is negative or not finite");
    }
    values[i] = value;
  }
  return values;
}

}  // namespace lumora
