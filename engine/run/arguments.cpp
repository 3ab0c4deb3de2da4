#include "run/arguments.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace lumora {

namespace {

// A whole decimal number from 1 to MAX_THREADS, or "auto"; 0 when invalid.
int thread_count(std::string_view text, unsigned hardware_threads) {
  if (text == "auto") {
    if (hardware_threads == 0) return 1;
    return static_cast<int>(std::min<unsigned>(hardware_threads, MAX_THREADS));
  }
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > MAX_THREADS) return 0;
  return n;
}

// A whole decimal number that fits in 64 bits.
std::optional<std::uint64_t> seed_value(std::string_view text) {
  std::uint64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return n;
}

// The value of option `name` at args[i]: after "=" in the same argument, or
// the next argument (then i moves onto it); none if it is missing.
std::optional<std::string_view> option_value(const std::vector<std::string_view>& args,
                                             std::size_t& i, std::string_view name) {
  if (args[i] != name) return args[i].substr(name.size() + 1);
  if (i + 1 < args.size()) return args[++i];
  return std::nullopt;
}

}  // namespace

ParsedArguments parse_engine_arguments(const std::vector<std::string_view>& args,
                                       unsigned hardware_threads) {
  ParsedArguments parsed;
  bool seed_given = false;
  bool threads_given = false;
  bool forced = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--batch") {
      parsed.options.batch = true;
    } else if (arg == "--help") {
      parsed.help = true;
    } else if (arg == "--threads" || arg.starts_with("--threads=")) {
      const std::optional<std::string_view> value = option_value(args, i, "--threads");
      if (!value) {
        parsed.error = "--threads needs a value: a number of workers or auto";
        return parsed;
      }
      parsed.options.threads = thread_count(*value, hardware_threads);
      if (parsed.options.threads == 0) {
        parsed.error = "--threads takes a whole number from 1 to " + std::to_string(MAX_THREADS) +
                       " or auto, not '" + std::string(*value) + "'";
        return parsed;
      }
      threads_given = true;
    } else if (arg == "--seed" || arg.starts_with("--seed=")) {
      const std::optional<std::string_view> value = option_value(args, i, "--seed");
      if (!value) {
        parsed.error = "--seed needs a value: a whole number";
        return parsed;
      }
      const std::optional<std::uint64_t> seed = seed_value(*value);
      if (!seed) {
        parsed.error = "--seed takes a whole number from 0 to 18446744073709551615, not '" +
                       std::string(*value) + "'";
        return parsed;
      }
      parsed.options.seed = *seed;
      seed_given = true;
    } else if (arg == "--estimator" || arg.starts_with("--estimator=")) {
      const std::optional<std::string_view> value = option_value(args, i, "--estimator");
      if (value == "forced" || value == "analog") {
        forced = value == "forced";
      } else {
        parsed.error =
            "--estimator takes analog or forced, not '" + std::string(value.value_or("")) + "'";
        return parsed;
      }
    } else if (arg == "--lang" || arg.starts_with("--lang=")) {
      const std::optional<std::string_view> value = option_value(args, i, "--lang");
      if (value != "ja" && value != "en") {
        parsed.error = "--lang takes ja or en, not '" + std::string(value.value_or("")) + "'";
        return parsed;
      }
      parsed.options.language =
          value == "en" ? ConsoleLanguage::English : ConsoleLanguage::Japanese;
      parsed.options.language_given = true;
    } else {
      parsed.error = "unknown argument '" + std::string(arg) + "'";
      return parsed;
    }
  }
  parsed.options.mode = forced          ? RunMode::Forced
                        : threads_given ? RunMode::Parallel
                                        : RunMode::Exact;
  if (seed_given && !parsed.options.parallel()) {
    parsed.error = "--seed applies to the parallel mode: give --threads N or --threads auto";
  }
  return parsed;
}

}  // namespace lumora
