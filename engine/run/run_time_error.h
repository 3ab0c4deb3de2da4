#pragma once

#include "formats/file_error.h"

namespace lumora {

// A failed file operation or unusable input. The message names the operation
// and the file; the driver reports it as "run-time error <message>" and ends
// the run with exit status 1. The readers of the exchange formats throw the
// same type.
using RunTimeError = FileError;

}  // namespace lumora
