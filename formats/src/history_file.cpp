#include "formats/history_file.h"

#include "formats/scientific.h"
#include "formats/whole_file.h"

namespace lumora {

std::string FormatHistories(double histories) {
  return format_scientific(histories, 3, MantissaStyle::DigitPoint);
}

bool IsRunnableHistories(double histories) {
  return histories > 0 && histories < 0x1p63;
}

std::string WriteHistoryFile(const std::filesystem::path& file, double histories) {
  return replace_file_whole(file, FormatHistories(histories) + "\r\n");
}

}  // namespace lumora
