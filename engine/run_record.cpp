/*
 * Writes Result.json by hand as text, with two-space indented fields in a fixed order, json_string
 * for every string and number for every double. Each image kind gets one object with its
 * central-region sums and relative standard errors from region_estimate; local_time_now gives the
 * times in the form RunRecord keeps.
 */
#include "run_record.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

namespace lumora {

namespace {

// A JSON string: quotes, backslashes and control characters escaped.
std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static constexpr char HEX[] = "0123456789abcdef";
      out += "\\u00";
      out += HEX[(c >> 4) & 15];
      out += HEX[c & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A JSON number: the shortest text that reads back as the same double (whole
// numbers below 10^15 without an exponent); null for a value JSON cannot hold.
std::string number(double value) {
  if (!std::isfinite(value)) return "null";
  std::array<char, 32> text;
  // Whole numbers are written in fixed form, so 1000000 does not come out as 1e+06; at 10^15 and
  // above the shortest form, which may use an exponent, takes over, and 32 characters hold either
  // form.
  const bool whole = value == std::trunc(value) && std::fabs(value) < 1e15;
  const auto [end, ec] =
      whole ? std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed)
            : std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), end);
}

std::string number(std::optional<double> value) {
  return value ? number(*value) : "null";
}

constexpr std::array<const char*, IMAGE_KINDS> IMAGE_NAMES = {"primary", "scattered", "total"};
constexpr std::array<const char*, CENTRAL_REGIONS> REGION_NAMES = {"centre_2x2_cm",
                                                                   "centre_20x20_cm"};

}  // namespace

std::string format_run_record(const RunRecord& r) {
  std::string j = "{\n";
  j += "  \"program\": \"Lumicore-1\",\n";
  j += "  \"version\": " + json_string(r.version) + ",\n";
  j += "  \"mode\": " + json_string(r.mode) + ",\n";
  // The seed and the simulated count go through std::to_string, not number, so 64-bit integers
  // above 2^53 keep every digit.
  j += "  \"seed\": " + (r.seed ? std::to_string(*r.seed) : std::string("null")) + ",\n";
  j += "  \"threads\": " + std::to_string(r.threads) + ",\n";
  j += "  \"ranks\": " + std::to_string(r.ranks) + ",\n";
  j += "  \"histories\": {\"nominal\": " + number(r.nominal_histories) +
       ", \"simulated\": " + std::to_string(r.simulated_histories) + "},\n";
  j += "  \"inputs_sha256\": {";
  for (std::size_t i = 0; i < r.inputs.size(); ++i) {
    // A comma goes before every entry but the first.
    j += (i ? ", " : "") + json_string(r.inputs[i].file) + ": " + json_string(r.inputs[i].sha256);
  }
  j += "},\n";
  j += "  \"result_sha256\": " + json_string(r.result_sha256) + ",\n";
  // The spectrum record's text is inserted as it stands, so FormatSpectrumRecord must return a
  // JSON value.
  j += "  \"spectrum\": " + (r.spectrum ? FormatSpectrumRecord(*r.spectrum) : "null") + ",\n";
  if (!r.spectrum_note.empty()) j += "  \"spectrum_note\": " + json_string(r.spectrum_note) + ",\n";
  j += "  \"start_time\": " + json_string(r.start_time) + ",\n";
  j += "  \"end_time\": " + json_string(r.end_time) + ",\n";
  j += "  \"wall_seconds\": " + number(r.wall_seconds) + ",\n";
  j += "  \"histories_per_second\": " +
       number(r.wall_seconds > 0 ? static_cast<double>(r.simulated_histories) / r.wall_seconds
                                 : std::nan("")) +
       ",\n";
  j += "  \"batches\": " + std::to_string(BATCHES) + ",\n";
  j += "  \"images\": [\n";
  for (ImageKind kind : ALL_IMAGE_KINDS) {
    j += "    {\"image\": " + std::to_string(static_cast<int>(kind)) +
         ", \"name\": " + json_string(IMAGE_NAMES[image_index(kind)]);
    for (int region = 0; region < CENTRAL_REGIONS; ++region) {
      const RegionEstimate e = region_estimate(r.batches, kind, region);
      j += ",\n     " + json_string(REGION_NAMES[region]) +
           ": {\"sum_kev\": " + number(e.total_kev) +
           ", \"relative_standard_error\": " + number(e.relative_standard_error) + "}";
    }
    // Only ImageKind::All closes without a comma, so All must be the last of ALL_IMAGE_KINDS for
    // the array to be valid JSON.
    j += kind != ImageKind::All ? "},\n" : "}\n";
  }
  j += "  ]\n}\n";
  return j;
}

std::string local_time_now() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 40> text;
  const std::size_t n = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S%z", &local);
  return std::string(text.data(), n);
}

}  // namespace lumora
