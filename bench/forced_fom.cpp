// Figure of merit 1 / (sigma^2 t) of the scatter image in the central 5 x 5
// blocks of 10 x 10 pixels (the central 10 cm x 10 cm), forced detection
// against analog transport, on one thread each, for a single-energy beam or
// a spectrum (a P_Spectrum.dat, its histories shared over the bins as the
// engine shares them) through the full 20 cm block: per pixel of that region,
// per block and for the sum of the region. sigma is the relative spread of
// five runs with different seeds; t is the CPU time of one run.
//
//   forced_fom [energy_keV | P_Spectrum.dat] [analog_histories] [forced_histories]
//              [near_exit_cm] [tile_per_distance] [score_probability]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "random/philox_stream.h"
#include "run/driver.h"
#include "scoring/analog_scorers.h"
#include "scoring/forced_detection.h"
#include "scoring/forced_scorer.h"
#include "scoring/tally.h"
#include "transport/photon_history.h"

namespace lumora {
namespace {

constexpr int kSeeds = 5;

constexpr int kSide = 50;  // pixels 51..100 each way: the central 5 x 5 blocks

// The region's values of one run, per history: its 50 x 50 pixels, then its
// 25 blocks, then the sum of the region.
std::vector<double> central_values(const PixelImage& image, double histories) {
  std::vector<double> v(kSide * kSide + 26, 0.0);
  for (int iy = 0; iy < kSide; ++iy) {
    for (int ix = 0; ix < kSide; ++ix) {
      const double value = image[(ix + 50) + IMAGE_SIZE * (iy + 50)] / histories;
      v[ix + kSide * iy] = value;
      v[kSide * kSide + ix / 10 + 5 * (iy / 10)] += value;
      v[kSide * kSide + 25] += value;
    }
  }
  return v;
}

struct Runs {
  std::vector<std::vector<double>> values;  // per seed, from central_values
  double seconds = 0;                       // mean CPU time of one run
};

template <class Run>
Runs runs(Run run) {
  Runs r;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const std::clock_t start = std::clock();
    r.values.push_back(run(seed));
    r.seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / kSeeds;
  }
  return r;
}

// Relative variances of one run for each of the region's values; means as well.
struct Spread {
  std::vector<double> mean, rel_var;
};

Spread spread(const Runs& r) {
  Spread s;
  for (std::size_t k = 0; k < r.values.front().size(); ++k) {
    double sum = 0, sum2 = 0;
    for (const auto& values : r.values) {
      const double v = values[k];
      sum += v;
      sum2 += v * v;
    }
    const double mean = sum / kSeeds;
    s.mean.push_back(mean);
    s.rel_var.push_back((sum2 / kSeeds - mean * mean) * kSeeds / (kSeeds - 1) / (mean * mean));
  }
  return s;
}

int run(int argc, char** argv) {
  const std::string beam = argc > 1 ? argv[1] : "60";
  const long analog_n = argc > 2 ? std::atol(argv[2]) : 400000;
  const long forced_n = argc > 3 ? std::atol(argv[3]) : 40000;
  const PhysicsTables tables = load_physics_tables(LUMORA_DATA);
  ForcedSettings settings;
  if (argc > 4) settings.near_exit = std::atof(argv[4]);
  if (argc > 5) settings.tile_per_distance = std::atof(argv[5]);
  if (argc > 6) settings.score_probability = std::atof(argv[6]);
  const ForcedTables forced = make_forced_tables(tables, settings);

  // The bins of the beam and their share of the histories.
  struct Bin {
    int bin;
    BinStart start;
    double share;
  };
  std::vector<Bin> bins;
  char* end = nullptr;
  const float energy = std::strtof(beam.c_str(), &end);
  if (*end == '\0') {
    bins.push_back({static_cast<int>(energy * 2), bin_start(tables.material, energy), 1.0});
  } else {
    const SpectrumInput spectrum = load_spectrum(beam);
    constexpr float kNominal = 1e6f;
    double total = 0;
    for (int b = 2; b <= spectrum.last_bin; ++b) {
      const auto count = static_cast<double>(bin_photon_count(spectrum.spectrum[b], kNominal));
      if (count <= 0) continue;
      const auto e = static_cast<float>(b * BIN_WIDTH_KEV);
      bins.push_back({b, bin_start(tables.material, e), count});
      total += count;
    }
    for (Bin& b : bins) b.share /= total;
  }
  // Runs every bin's share of `histories`, photon n of bin b on the stream
  // history_stream(seed, b, n); returns the histories run.
  const auto each_history = [&](long histories, auto&& history) {
    long run = 0;
    for (const Bin& b : bins) {
      const auto n_bin = std::lround(b.share * static_cast<double>(histories));
      for (long n = 0; n < n_bin; ++n) history(b, n);
      run += n_bin;
    }
    return run;
  };

  const Runs analog = runs([&](int seed) {
    FloatAnalogScorer analog{.geometry = tables.geometry};
    const long run = each_history(analog_n, [&](const Bin& b, long n) {
      PhiloxStream gen = history_stream(seed, b.bin, n);
      follow_photon(gen, tables, b.start, analog);
    });
    const ImageTally& tally = analog.images;
    PixelImage image = make_pixel_image();
    for (int iy = 1; iy <= IMAGE_SIZE; ++iy) {
      for (int ix = 1; ix <= IMAGE_SIZE; ++ix) {
        image[(ix - 1) + IMAGE_SIZE * (iy - 1)] = tally.at(ImageKind::Scattered, ix, iy);
      }
    }
    return central_values(image, run);
  });
  const Runs fd = runs([&](int seed) {
    ForcedScorer scorer{.tables = &tables, .forced = &forced};
    const long run = each_history(forced_n, [&](const Bin& b, long n) {
      PhiloxStream gen = history_stream(100 + seed, b.bin, n);
      scorer.begin(n);
      follow_photon(gen, tables, b.start, scorer);
    });
    return central_values(forced_scatter(scorer.tally).image, run);
  });
  const Spread a = spread(analog), f = spread(fd);
  std::printf("%s: analog %ld histories %.2f s, forced %ld histories %.2f s (CPU, one run)\n",
              beam.c_str(), analog_n, analog.seconds, forced_n, fd.seconds);
  // Gains of the values k in [first, last), sorted.
  const auto gains = [&](int first, int last) {
    std::vector<double> g;
    for (int k = first; k < last; ++k) {
      g.push_back((a.rel_var[k] * analog.seconds) / (f.rel_var[k] * fd.seconds));
    }
    std::sort(g.begin(), g.end());
    return g;
  };
  const int blocks = kSide * kSide, sum = blocks + 25;
  const std::vector<double> per_pixel = gains(0, blocks);
  const std::vector<double> per_block = gains(blocks, sum);
  // Five seeds leave each pixel's variance uncertain by a factor of about 2;
  // the pooled figure (mean relative variances over the region's pixels) is
  // the steadier one.
  double pooled_a = 0, pooled_f = 0;
  for (int k = 0; k < blocks; ++k) {
    pooled_a += a.rel_var[k] / blocks;
    pooled_f += f.rel_var[k] / blocks;
  }
  std::printf("FOM gain per pixel: pooled %.1f; median %.1f, 10th percentile %.1f, 90th %.1f\n",
              (pooled_a * analog.seconds) / (pooled_f * fd.seconds),
              per_pixel[per_pixel.size() / 2], per_pixel[per_pixel.size() / 10],
              per_pixel[per_pixel.size() * 9 / 10]);
  std::printf("FOM gain per block: median %.1f, min %.1f, max %.1f\n", per_block[12], per_block[0],
              per_block[24]);
  std::printf("FOM gain of the 5 x 5 sum: %.1f\n",
              (a.rel_var[sum] * analog.seconds) / (f.rel_var[sum] * fd.seconds));
  double mean_ratio = 0;
  for (int k = blocks; k < sum; ++k) mean_ratio += f.mean[k] / a.mean[k] / 25;
  std::printf("forced / analog, mean over the blocks %.4f, of the sum %.4f\n", mean_ratio,
              f.mean[sum] / a.mean[sum]);
  std::vector<double> pixel_sigma_a, pixel_sigma_f;
  for (int k = 0; k < blocks; ++k) {
    pixel_sigma_a.push_back(std::sqrt(a.rel_var[k]));
    pixel_sigma_f.push_back(std::sqrt(f.rel_var[k]));
  }
  std::sort(pixel_sigma_a.begin(), pixel_sigma_a.end());
  std::sort(pixel_sigma_f.begin(), pixel_sigma_f.end());
  std::printf(
      "relative sigma of one run, median: pixel analog %.4f forced %.4f; "
      "central block analog %.4f forced %.4f\n",
      pixel_sigma_a[blocks / 2], pixel_sigma_f[blocks / 2], std::sqrt(a.rel_var[blocks + 12]),
      std::sqrt(f.rel_var[blocks + 12]));
  return 0;
}

}  // namespace
}  // namespace lumora

int main(int argc, char** argv) {
  return lumora::run(argc, argv);
}
