#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lumora {

// The SHA-256 digest of a file's bytes in 64 lower-case hexadecimal digits;
// throws FileError naming the file if it cannot be read.
std::string sha256_of_file(const std::filesystem::path& file);

// The same digest of a text's bytes.
std::string sha256_of_text(std::string_view text);

// Whether a text is such a digest: 64 lower-case hexadecimal digits.
bool is_sha256_digest(std::string_view text);

}  // namespace lumora
