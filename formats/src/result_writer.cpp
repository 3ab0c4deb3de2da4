#include <cmath>

#include "formats/result_file.h"
#include "formats/scientific.h"
#include "formats/whole_file.h"

namespace lumora {

std::string format_result_number(float value) {
  constexpr std::size_t WIDTH = 10;
  if (!std::isfinite(value)) return std::string(WIDTH, '*');
  // A float's decimal exponent lies within -45 .. +39: the field never overflows.
  const std::string number = format_scientific(value, 3, MantissaStyle::PointFirst);
  return std::string(WIDTH - number.size(), ' ') + number;
}

std::string format_result_file(std::span<const float> tally) {
  std::string out;
  out.reserve(IMAGE_KINDS * (4 + IMAGE_SIZE * (IMAGE_SIZE * 10 + 2)));
  for (const ImageKind kind : ALL_IMAGE_KINDS) {
    const int k = static_cast<int>(kind);
    out += ' ';
    out += static_cast<char>('0' + k);
    out += "\r\n";
    for (int iy = 1; iy <= IMAGE_SIZE; ++iy) {
      for (int ix = 1; ix <= IMAGE_SIZE; ++ix) {
        out += format_result_number(tally[tally_index(k, ix, iy)]);
      }
      out += "\r\n";
    }
  }
  return out;
}

std::string write_result_file(const std::filesystem::path& file, std::span<const float> tally) {
  return replace_file_whole(file, format_result_file(tally));
}

}  // namespace lumora
