#include "formats/sha256_file.h"

#include <nettle/sha2.h>

#include <array>
#include <fstream>

#include "formats/file_error.h"

namespace lumora {

namespace {

std::string hex_digest(sha256_ctx& ctx) {
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest;
  sha256_digest(&ctx, digest.size(), digest.data());
  static constexpr char HEX[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t byte : digest) {
    text += HEX[byte >> 4];
    text += HEX[byte & 15];
  }
  return text;
}

}  // namespace

std::string sha256_of_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FileError("reading " + file.string() + ": cannot open the file");
  sha256_ctx ctx;
  sha256_init(&ctx);
  std::array<char, 65536> buffer;
  while (in) {
    in.read(buffer.data(), buffer.size());
    sha256_update(&ctx, static_cast<std::size_t>(in.gcount()),
                  reinterpret_cast<const std::uint8_t*>(buffer.data()));
  }
  if (in.bad()) throw FileError("reading " + file.string() + ": the read failed");
  return hex_digest(ctx);
}

std::string sha256_of_text(std::string_view text) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
  return hex_digest(ctx);
}

bool is_sha256_digest(std::string_view text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace lumora
