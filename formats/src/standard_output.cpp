#include "formats/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace lumora {

int finish_standard_output(std::string_view program, int status) {
  // std::cout shares the C stream's buffer (synchronised with stdio), so one
  // flush of stdout sends what either wrote.
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  std::cout.flush();
  if (flushed && !std::ferror(stdout) && std::cout.good()) return status;
  std::cerr << program << ": cannot write to standard output";
  if (!flushed && error != 0) std::cerr << ": " << std::strerror(error);
  std::cerr << '\n';
  return 1;
}

}  // namespace lumora
