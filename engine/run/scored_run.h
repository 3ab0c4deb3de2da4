#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "run/arguments.h"
#include "run/cluster.h"
#include "scoring/scorer.h"
#include "transport/transport.h"

namespace lumora {

// How a run with a precision target ended: the relative standard error of
// the central 2 x 2 cm scattered sum after its last round (none while that
// sum is 0), and whether it reached the target (otherwise the histories were
// spent).
struct TargetOutcome {
  double target = 0;
  std::optional<double> error{};
  bool reached = false;
};

// What a run gives rank 0: the images and batch images, the photons it
// simulated, and how a precision target ended.
struct RunOutcome {
  ScoredImages images;
  std::int64_t photons = 0;
  std::optional<TargetOutcome> target;
};

// What a run shows as it goes: each bin as it starts, or with a precision
// target each round as it ends (the photons run so far, those of the whole
// run, and the error).
struct RunProgress {
  std::function<void(const BinWork&)> on_bin;
  std::function<void(std::int64_t done, std::int64_t total, std::optional<double> error)> on_round;
};

// The simulation of a run in its mode: the mode's scorer, scheduled by the
// exact or the parallel run, with a precision target in rounds. Returns the
// outcome on rank 0, with the sums over all processes; nothing on the other
// ranks.
std::optional<RunOutcome> run_scored(const PhysicsTables& tables, const std::vector<BinWork>& bins,
                                     const EngineOptions& options, const Cluster& cluster,
                                     const RunProgress& progress);

// The rounds of a run with a precision target (--target-rse), each with
// every bin in order: round k ends in each bin at the first multiple of
// BATCHES photons at or above the fraction 1.25^k / 64 of the bin's photons
// (exact in binary), the last at all of them, so that every round adds whole
// batches and up to 20 rounds take the run from 1/64 to all its photons
// (rounds that would add none are left out). After each round the error of
// the central 2 x 2 cm scattered sum, from the exact batch sums of all
// processes, decides whether the run stops: neither the rounds nor the sums
// depend on the number of threads and processes, so neither does where a
// seed's run stops. A round of 1.25 times the photons lowers the error by
// about 11 %, so a run stops at most that far below its target.
std::vector<std::vector<BinWork>> target_rounds(const std::vector<BinWork>& bins);

}  // namespace lumora
