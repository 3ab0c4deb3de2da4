/*
 * Turns the engine's command-line arguments into EngineOptions. Each option is listed in a table
 * of CommandOption handlers that read_command_line drives. The handlers store their values through
 * references into the ParsedArguments being built, and return a refusal message or an empty
 * string. Once the arguments have been read, the run mode is derived from which options were
 * given, and the combinations that need a parallel mode are checked. read_engine_setup must come
 * after parsing, because its check depends on the mode chosen here.
 */
#include "run/arguments.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "formats/file_error.h"
#include "run/command_line.h"

namespace lumora {

namespace {

// A whole decimal number from 1 to MAX_THREADS, or "auto"; 0 when invalid.
int thread_count(std::string_view text, unsigned hardware_threads) {
  // "auto" means the hardware count, capped at MAX_THREADS. For example, 512 hardware threads
  // gives 256. An unknown count (0) gives one worker.
  if (text == "auto") {
    if (hardware_threads == 0) return 1;
    return static_cast<int>(std::min<unsigned>(hardware_threads, MAX_THREADS));
  }
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // from_chars must consume the whole text, so "4x" is refused. Values that overflow an int set ec
  // and are refused as well. 0 is reserved to mean refusal, so it can never be a valid count.
  if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > MAX_THREADS) return 0;
  return n;
}

// A whole decimal number that fits in 64 bits.
std::optional<std::uint64_t> seed_value(std::string_view text) {
  std::uint64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // This refuses a sign, any trailing characters and values above 2^64 - 1, which from_chars
  // reports as out of range.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return n;
}

// Each reader below keeps its option's value and returns why the value is
// refused (empty when it is taken).
std::string read_threads(std::string_view text, unsigned hardware_threads, int& threads) {
  // After a refusal, threads holds 0.
  threads = thread_count(text, hardware_threads);
  if (threads != 0) return {};
  return "--threads takes a whole number from 1 to " + std::to_string(MAX_THREADS) +
         " or auto, not '" + std::string(text) + "'";
}

std::string read_seed(std::string_view text, std::uint64_t& seed) {
  const std::optional<std::uint64_t> value = seed_value(text);
  if (!value)
    return "--seed takes a whole number from 0 to 18446744073709551615, not '" + std::string(text) +
           "'";
  seed = *value;
  return {};
}

std::string read_estimator(std::string_view text, bool& forced) {
  if (text != "forced" && text != "analog")
    return "--estimator takes analog or forced, not '" + std::string(text) + "'";
  // Only "forced" sets the flag. "analog" leaves it false, which is also its default.
  forced = text == "forced";
  return {};
}

// A relative standard error above 0 and below 1, as a plain decimal or
// scientific number.
std::string read_target_rse(std::string_view text, std::optional<double>& target) {
  double r = 0;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), r, std::chars_format::general);
  // The negated test also refuses NaN, because every comparison with NaN is false. Infinity is
  // refused by the test r < 1.
  if (ec != std::errc() || end != text.data() + text.size() || !(r > 0 && r < 1))
    return "--target-rse takes a number above 0 and below 1, not '" + std::string(text) + "'";
  target = r;
  return {};
}

std::string read_language(std::string_view text, ConsoleLanguage& language) {
  if (text != "ja" && text != "en") return "--lang takes ja or en, not '" + std::string(text) + "'";
  language = text == "en" ? ConsoleLanguage::English : ConsoleLanguage::Japanese;
  return {};
}

}  // namespace

ParsedArguments parse_engine_arguments(const std::vector<std::string_view>& args,
                                       unsigned hardware_threads) {
  ParsedArguments parsed;
  EngineOptions& o = parsed.options;
  bool threads_given = false;
  bool seed_given = false;
  bool forced = false;
  // The options: what a flag sets, or how a value is read (its refusal, empty
  // when it is taken) and what is said when it is missing.
  const std::vector<CommandOption> options = {
      {.name = "--batch", .set = [&] { o.batch = true; }},
      {.name = "--help", .set = [&] { parsed.help = true; }},
      {.name = "--threads",
       .take =
           [&](std::string_view v) {
             threads_given = true;
             return read_threads(v, hardware_threads, o.threads);
           },
       .missing = "--threads needs a value: a number of workers or auto"},
      {.name = "--seed",
       .take =
           [&](std::string_view v) {
             seed_given = true;
             return read_seed(v, o.seed);
           },
       .missing = "--seed needs a value: a whole number"},
      {.name = "--estimator",
       .take = [&](std::string_view v) { return read_estimator(v, forced); }},
      {.name = "--target-rse",
       .take = [&](std::string_view v) { return read_target_rse(v, o.target_rse); }},
      {.name = "--setup",
       .take =
           [&](std::string_view v) {
             // An empty value is stored too, but it is refused here. That keeps setup_given below
             // false for it.
             o.setup_file = std::string(v);
             return v.empty() ? std::string("--setup needs a value: the set-up file")
                              : std::string();
           },
       .missing = "--setup needs a value: the set-up file"},
      {.name = "--lang",
       .take =
           [&](std::string_view v) {
             // Any --lang, even "ja", is recorded. This makes any() true, so Result.json is
             // written.
             o.language_given = true;
             return read_language(v, o.language);
           }},
  };
  parsed.error = read_command_line(args, options);
  // On a refusal the mode is never derived, and options keep whatever was stored so far.
  if (!parsed.error.empty()) return parsed;

  const bool setup_given = !o.setup_file.empty();
  // forced takes precedence. "--estimator forced --threads 4" gives Forced with 4 threads.
  // "--setup f.json" alone gives Parallel with the default single thread.
  o.mode = forced                         ? RunMode::Forced
           : threads_given || setup_given ? RunMode::Parallel
                                          : RunMode::Exact;
  // parallel() is true for both Forced and Parallel, so --seed with --estimator forced is
  // accepted. Only the first failing check is reported.
  if (seed_given && !o.parallel()) {
    parsed.error = "--seed applies to the parallel mode: give --threads N or --threads auto";
  } else if (o.target_rse && !o.parallel()) {
    parsed.error =
        "--target-rse applies to the parallel modes: give --threads N, --threads auto or "
        "--estimator forced";
  }
  return parsed;
}

std::string read_engine_setup(EngineOptions& options) {
  // Without --setup, options.setup keeps its default value.
  if (options.setup_file.empty()) return {};
  try {
    options.setup = read_setup_file(options.setup_file);
  } catch (const FileError& e) {
    return e.what();
  }
  // This check relies on the mode set by parse_engine_arguments, so that function must run first.
  if (options.mode == RunMode::Forced && !is_default_setup(options.setup)) {
    return "--estimator forced takes only the default set-up, which " + options.setup_file +
           " is not: run it without --estimator forced";
  }
  return {};
}

}  // namespace lumora
