#pragma once

#include <filesystem>

#include "run/arguments.h"
#include "run/cluster.h"
#include "run/run_time_error.h"

namespace lumora {

// The input files of a run, in the order they are read.
inline constexpr const char* ENGINE_INPUTS[] = {"Water.mix", "Water.xfs", "P_Spectrum.dat",
                                                "history.dat"};

// Thrown on every process when the processes disagree; the message names the
// first rank that differs, its directory and the file or option.
struct RanksDisagree : RunTimeError {
  using RunTimeError::RunTimeError;
};

// Under several processes, each must read the same four input files and run
// the same mode with the same seed, precision target and set-up, or the
// summed images are wrong (or the processes wait forever for reductions that
// do not match). Every process compares the SHA-256 of its inputs in
// `directory` and these options with rank 0's; on any difference, or an input
// a process cannot read, every process throws RanksDisagree. The number of
// threads may differ: the results do not depend on it. (A set-up's material
// tables are not compared.) A single process returns at once.
void check_ranks_agree(const Cluster& cluster, const std::filesystem::path& directory,
                       const EngineOptions& options);

}  // namespace lumora
