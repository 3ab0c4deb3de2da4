#pragma once

#include <stdexcept>

namespace lumora {

// A failed file operation or unusable file content, thrown by the readers of
// the engine's input files. The message names the operation and the file.
struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace lumora
