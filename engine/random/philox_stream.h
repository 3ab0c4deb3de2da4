#pragma once

#include <Random123/philox.h>

#include <cstdint>

namespace lumora {

// The random stream of one history in the parallel mode: Philox4x64-10, the
// counter-based generator of Salmon, Moraes, Dror and Shaw, "Parallel random
// numbers: as easy as 1, 2, 3" (SC11, 2011), from the Random123 library.
// Keyed by the run's seed and addressed by the counter (draw block, photon
// index within the bin, energy bin, 0), every history owns a stream of its
// own that does not depend on which worker, thread or process runs it, nor
// when. The 64-bit variant is used because its 64 x 64 -> 128-bit multiplies
// give twice the bits of the 32-bit one per round on a 64-bit processor: a
// block gives eight 32-bit outputs (about six blocks per history). Keeping
// the block as it came (rather than cutting it into 24-bit draws beforehand)
// was measured the faster.
struct PhiloxStream {
  using Philox = r123::Philox4x64;
  static constexpr int OUTPUTS_PER_BLOCK = 8;
  Philox::key_type key{};
  Philox::ctr_type counter{};    // {block, photon, bin, 0}
  Philox::ctr_type block{};      // the current block: four 64-bit words
  int used = OUTPUTS_PER_BLOCK;  // 32-bit outputs of `block` already drawn
};

inline PhiloxStream history_stream(std::uint64_t seed, int bin, std::uint64_t photon) {
  PhiloxStream s;
  s.key = {{seed, 0}};
  s.counter = {{0, photon, static_cast<std::uint64_t>(bin), 0}};
  return s;
}

// The next 32 random bits of the stream: the low, then the high half of each
// 64-bit word of the block in turn.
inline std::uint32_t next_bits(PhiloxStream& s) {
  if (s.used == PhiloxStream::OUTPUTS_PER_BLOCK) {
    s.block = PhiloxStream::Philox()(s.counter, s.key);
    ++s.counter[0];
    s.used = 0;
  }
  const int k = s.used++;
  return static_cast<std::uint32_t>(s.block[k >> 1] >> ((k & 1) * 32));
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
