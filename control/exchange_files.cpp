#include "control/exchange_files.h"

#include <filesystem>
#include <system_error>

void DeleteIgnoringErrors(const char* file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}
