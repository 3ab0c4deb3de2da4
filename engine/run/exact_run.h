#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "random/rng.h"
#include "scoring/scorer.h"
#include "transport/photon_history.h"

namespace lumora {

// The exact engine's schedule: every photon from the single fixed stream, bin
// after bin and photon after photon, into `scorer`. `on_bin` (if set) is
// called as each bin starts.
template <class S>
requires HistoryScorer<S, Generator>
void run_exact(const PhysicsTables& tables, const std::vector<BinWork>& bins, S& scorer,
               const std::function<void(const BinWork&)>& on_bin) {
  Generator gen = seed_generator();
  for (const BinWork& b : bins) {
    if (on_bin) on_bin(b);
    for (std::int64_t n = 0; n < b.photons; ++n) {
      scorer.begin(n);
      follow_photon(gen, tables, b.start, scorer);
    }
  }
}

}  // namespace lumora
