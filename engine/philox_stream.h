#pragma once

#include <Random123/philox.h>

#include <cstdint>

namespace lumora {

// The random stream of one history in the parallel mode: Philox4x32-10, the
// counter-based generator of Salmon, Moraes, Dror and Shaw, "Parallel random
// numbers: as easy as 1, 2, 3" (SC11, 2011), from the Random123 library.
// Keyed by the run's seed and addressed by the counter (draw block, photon
// index within the bin (low, high 32 bits), energy bin), every history owns a
// stream of its own that does not depend on which worker, thread or process
// runs it, nor when. Each block gives four 32-bit outputs; a history never
// draws 2^34 numbers, so the block number does not wrap.
struct PhiloxStream {
  using Philox = r123::Philox4x32;
  Philox::key_type key{};
  Philox::ctr_type counter{};  // {block, photon low, photon high, bin}
  Philox::ctr_type block{};    // outputs of the current block
  int used = 4;                // outputs of `block` already drawn
};

inline PhiloxStream history_stream(std::uint64_t seed, int bin, std::uint64_t photon) {
  PhiloxStream s;
  s.key = {{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)}};
  s.counter = {{0, static_cast<std::uint32_t>(photon), static_cast<std::uint32_t>(photon >> 32),
                static_cast<std::uint32_t>(bin)}};
  return s;
}

// The next 32 random bits of the stream.
inline std::uint32_t next_bits(PhiloxStream& s) {
  if (s.used == 4) {
    s.block = PhiloxStream::Philox()(s.counter, s.key);
    ++s.counter[0];
    s.used = 0;
  }
  return s.block[s.used++];
}

// A uniform float in [0, 1) with 24 random bits: k / 2^24, exact in a float.
inline float next_uniform(PhiloxStream& s) {
  return static_cast<float>(next_bits(s) >> 8) * 0x1p-24f;
}

// A uniform number in (0, 1), never 0 nor 1, for a logarithm: (k + 1/2) / 2^32
// from 32 random bits, exact in a double.
inline double next_open_uniform(PhiloxStream& s) {
  return (static_cast<double>(next_bits(s)) + 0.5) * 0x1p-32;
}

}  // namespace lumora
