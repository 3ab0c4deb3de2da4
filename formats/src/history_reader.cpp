#include <cmath>

#include "formats/history_file.h"
#include "formats/text_records.h"

namespace lumora {

float read_history_file(const std::filesystem::path& file) {
  TextFile f;
  open_text(f, file);
  // The number alone, so that a decimal comma ("1,5E+05") is not read as 1.
  const float histories = read_lone_real(f);
  // Photon counts per bin are at most `histories` and are held in 64 bits.
  if (!std::isfinite(histories) || !(std::fabs(histories) < 0x1p63)) {
    fail_at_line(
        f, "the number of histories " + text_of(histories) + " is not a finite number below 2^63");
  }
  return histories;
}

}  // namespace lumora
