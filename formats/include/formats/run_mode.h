#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace lumora {

// How the engine runs and scores a simulation, and the one word that names
// each mode in the console, in Result.json ("mode") and in the control
// program's settings and status bar.
enum class RunMode {
  Exact,     // the single fixed random stream, in bin order, into float images
  Parallel,  // a random stream per photon, analog transport into exact integer sums
  Forced,    // the parallel streams, primary image computed, scatter by forced detection
};

struct RunModeName {
  RunMode mode;
  std::string_view name;
};

inline constexpr std::array<RunModeName, 3> RUN_MODE_NAMES = {{
    {RunMode::Exact, "exact"},
    {RunMode::Parallel, "parallel"},
    {RunMode::Forced, "forced"},
}};

constexpr std::string_view run_mode_name(RunMode mode) {
  for (const RunModeName& m : RUN_MODE_NAMES) {
    if (m.mode == mode) return m.name;
  }
  return {};
}

// The mode a name stands for; none for a word that names no mode.
constexpr std::optional<RunMode> run_mode_named(std::string_view name) {
  for (const RunModeName& m : RUN_MODE_NAMES) {
    if (m.name == name) return m.mode;
  }
  return std::nullopt;
}

}  // namespace lumora
