#pragma once

#include <string_view>

namespace lumora {

// The last step of a console program: flushes standard output and, when
// anything written there was lost (a full disk, a device that takes nothing),
// says so on standard error as "<program>: cannot write to standard output:
// <reason>" and returns exit status 1; otherwise returns `status`.
int finish_standard_output(std::string_view program, int status);

}  // namespace lumora
