#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "run/arguments.h"
#include "run/cluster.h"
#include "scoring/scorer.h"
#include "transport/transport.h"

namespace lumora {

// The simulation of a run in its mode: the mode's scorer, scheduled by the
// exact or the parallel run. `on_bin` (if set) is called as each bin starts.
// Returns the images and batch sums, on rank 0 the sum over all processes;
// nothing on the other ranks.
std::optional<ScoredImages> run_scored(const PhysicsTables& tables,
                                       const std::vector<BinWork>& bins,
                                       const EngineOptions& options, const Cluster& cluster,
                                       const std::function<void(const BinWork&)>& on_bin);

}  // namespace lumora
