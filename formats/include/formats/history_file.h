#pragma once

#include <filesystem>
#include <string>

namespace lumora {

// history.dat, written by the main window and read by the engine: one line,
// the number of histories.

// The number of histories in the pattern "0.00E+00": three significant digits
// (format_scientific), a signed exponent of at least two digits.
// `histories` must be finite.
std::string format_histories(double histories);

// Whether the engine can run `histories`: a positive number below 2^63. The
// engine counts photons in 64 bits and refuses a history file with a larger
// number; every such number keeps below 2^63 when rounded to three digits.
bool is_runnable_histories(double histories);

// Replaces `file` whole with one line: format_histories(histories) and CR LF.
// Returns an empty string on success, otherwise a message naming the file.
std::string write_history_file(const std::filesystem::path& file, double histories);

// The engine's reading: the first value of the first line, free format; a
// line with more than blanks after that value, or a value that is not finite
// or not below 2^63 in magnitude, fails. Throws FileError.
float read_history_file(const std::filesystem::path& file);

}  // namespace lumora
