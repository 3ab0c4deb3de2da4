#include "formats/history_file.h"

#include "formats/scientific.h"
#include "formats/whole_file.h"

namespace lumora {

std::string format_histories(double histories) {
  return format_scientific(histories, 3, MantissaStyle::DigitPoint);
}

bool is_runnable_histories(double histories) {
  return histories > 0 && histories < 0x1p63;
}

std::string write_history_file(const std::filesystem::path& file, double histories) {
  return replace_file_whole(file, format_histories(histories) + "\r\n");
}

}  // namespace lumora
