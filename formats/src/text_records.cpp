#include "formats/text_records.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "formats/fields.h"
#include "formats/file_error.h"

namespace lumora {

void fail(const TextFile& f, const std::string& what) {
  throw FileError("reading " + f.name + ": " + what);
}

void fail_at_line(const TextFile& f, const std::string& what) {
  fail(f, "line " + std::to_string(f.line_number) + ": " + what);
}

void open_text(TextFile& f, const std::filesystem::path& path) {
  f.name = path.string();
  f.in.open(path, std::ios::binary);
  if (!f.in) throw FileError("opening " + f.name + ": " + std::strerror(errno));
}

std::string next_line(TextFile& f) {
  std::string line;
  ++f.line_number;
  if (!std::getline(f.in, line)) {
    if (f.in.bad()) fail(f, std::strerror(errno));
    fail(f, "the file ends before line " + std::to_string(f.line_number));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

float read_field(const TextFile& f, const std::string& line, int first, int width, int decimals) {
  const std::size_t begin = static_cast<std::size_t>(first - 1);
  const std::string_view text =
      begin < line.size() ? std::string_view(line).substr(begin, width) : std::string_view();
  const std::optional<float> value = parse_fixed_field(text, decimals);
  if (!value) {
    fail_at_line(f, "positions " + std::to_string(first) + "-" + std::to_string(first + width - 1) +
                        " \"" + std::string(text) + "\" is not a number");
  }
  return *value;
}

namespace {

float first_real_of(const TextFile& f, const std::string& line) {
  const std::optional<float> value = parse_free_real(line);
  if (!value) fail_at_line(f, "\"" + line + "\" does not begin with a number");
  return *value;
}

}  // namespace

float read_free_real(TextFile& f) {
  return first_real_of(f, next_line(f));
}

float read_lone_real(TextFile& f) {
  const std::string line = next_line(f);
  const float value = first_real_of(f, line);
  if (has_more_than_first_value(line)) {
    fail_at_line(f, "\"" + line + "\" holds more than the number " + text_of(value) +
                        ": only blanks may follow it");
  }
  return value;
}

int read_free_int(TextFile& f) {
  const std::string line = next_line(f);
  const std::optional<int> value = parse_free_int(line);
  if (!value) fail_at_line(f, "\"" + line + "\" does not begin with an integer");
  return *value;
}

std::string text_of(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace lumora
