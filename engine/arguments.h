#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// Settings of one engine run taken from the command line. Without arguments
// the engine runs as it always has: both waits for Enter, one random stream.
struct EngineOptions {
  bool batch = false;      // skip the two waits for Enter; the console text is unchanged
  int threads = 0;         // workers per process of the parallel mode; 0: the exact engine
  std::uint64_t seed = 1;  // key of the parallel mode's random streams

  bool parallel() const { return threads > 0; }
  // A run started with options also writes Result.json.
  bool any() const { return batch || parallel(); }
};

constexpr int MAX_THREADS = 256;

// Outcome of reading the arguments: `error` is empty when they were valid;
// `help` asks for the usage text only. --seed needs --threads.
struct ParsedArguments {
  EngineOptions options;
  bool help = false;
  std::string error;
};

// Reads the arguments after the program name. `hardware_threads` is what
// `--threads auto` stands for (0, an unknown count, gives 1).
ParsedArguments parse_engine_arguments(const std::vector<std::string_view>& args,
                                       unsigned hardware_threads);

// Shown on standard output for --help, and on standard error after a bad argument.
constexpr std::string_view ENGINE_USAGE =
    "Usage: Lumicore-1 [--batch] [--threads N|auto [--seed S]]\n"
    "\n"
    "Simulates the exit-plane images of the water phantom from Water.mix, Water.xfs,\n"
    "P_Spectrum.dat and history.dat in the working directory and writes Result.dat.\n"
    "Without options it waits for Enter before and after the simulation and draws\n"
    "every photon from its single fixed random stream (the exact engine).\n"
    "\n"
    "Options:\n"
    "  --batch         do not wait for Enter (the console text is otherwise the same)\n"
    "  --threads N     the reproducible parallel mode with N worker threads (1 to 256):\n"
    "                  every photon has its own random stream, addressed by the seed,\n"
    "                  its energy bin and its number in the bin, and the images are\n"
    "                  summed exactly, so a seed gives the same Result.dat for any\n"
    "                  number of threads and MPI processes (not the exact engine's)\n"
    "  --threads auto  as many workers as this machine has hardware threads\n"
    "  --seed S        seed of the parallel mode, 0 to 18446744073709551615 (default 1)\n"
    "  --help          show this text and exit\n"
    "\n"
    "With any option the run also writes Result.json after Result.dat: the version,\n"
    "mode, seed, threads, processes, histories, SHA-256 of the four input files, the\n"
    "times, histories per second, and the relative standard error of each image's\n"
    "central 2 x 2 cm and 20 x 20 cm sums from 20 batches of histories.\n"
    "\n"
    "On a cluster: mpirun -np R Lumicore-1 --batch --threads T --seed S splits the\n"
    "photons over R processes of T threads; rank 0 alone reads the console and\n"
    "writes the results.\n"
    "\n"
    "Exit status: 0 after a complete run, 1 after a run-time error (an input file that\n"
    "cannot be read, a Result.dat that cannot be written), 2 for an unknown option or a\n"
    "bad value (this text is then shown on standard error).\n";

}  // namespace lumora
