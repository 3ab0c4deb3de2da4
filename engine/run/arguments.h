#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/run_mode.h"
#include "formats/setup.h"
#include "run/console.h"

namespace lumora {

// Settings of one engine run taken from the command line. Without arguments
// the engine runs as it always has: both waits for Enter, one random stream.
struct EngineOptions {
  bool batch = false;  // skip the two waits for Enter and their two prompts
  RunMode mode = RunMode::Exact;
  int threads = 1;         // workers per process (the exact engine has one)
  std::uint64_t seed = 1;  // key of the parallel modes' random streams
  ConsoleLanguage language = ConsoleLanguage::Japanese;
  bool language_given = false;  // --lang, even --lang ja, is an option
  // --target-rse: stop once the central 2 x 2 cm scattered sum is this
  // precise (relative standard error), in rounds (scored_run.h)
  std::optional<double> target_rse;
  std::string setup_file;  // --setup: the experiment's set-up file, read into `setup`
  Setup setup;

  bool parallel() const { return mode != RunMode::Exact; }
  // A run started with options also writes Result.json.
  bool any() const { return batch || parallel() || language_given; }
};

constexpr int MAX_THREADS = 256;

// Outcome of reading the arguments: `error` is empty when they were valid;
// `help` asks for the usage text only. The mode follows from the options:
// --threads or --setup gives the parallel mode (with one thread unless
// --threads is given), --estimator forced the forced mode (the same),
// neither the exact engine; --seed and --target-rse need one of them. The
// set-up file is named, not yet read (read_engine_setup).
struct ParsedArguments {
  EngineOptions options;
  bool help = false;
  std::string error;
};

// Reads the arguments after the program name. `hardware_threads` is what
// `--threads auto` stands for (0, an unknown count, gives 1).
ParsedArguments parse_engine_arguments(const std::vector<std::string_view>& args,
                                       unsigned hardware_threads);

// Reads the set-up file `options.setup_file` names (if any) into
// `options.setup`. Returns the problem, or "" when the set-up can run: the
// reader's message naming the file, the item and what is allowed, or that
// the forced mode takes only the default set-up.
std::string read_engine_setup(EngineOptions& options);

// Shown on standard output for --help, and on standard error after a bad argument.
constexpr std::string_view ENGINE_USAGE =
    "Usage: Lumicore-1 [--batch] [--threads N|auto [--seed S]] [--estimator analog|forced]\n"
    "                  [--target-rse R] [--setup FILE] [--lang ja|en]\n"
    "\n"
    "Simulates the exit-plane images of the water phantom from Water.mix, Water.xfs,\n"
    "P_Spectrum.dat and history.dat in the working directory and writes Result.dat.\n"
    "Without options it waits for Enter before and after the simulation and draws\n"
    "every photon from its single fixed random stream (the exact engine).\n"
    "\n"
    "Options:\n"
    "  --batch         do not wait for Enter and leave out the two prompts for it (the\n"
    "                  console text is otherwise the same)\n"
    "  --threads N     the reproducible parallel mode with N worker threads (1 to 256):\n"
    "                  every photon has its own random stream, addressed by the seed,\n"
    "                  its energy bin and its number in the bin, and the images are\n"
    "                  summed exactly, so a seed gives the same Result.dat for any\n"
    "                  number of threads and MPI processes (not the exact engine's)\n"
    "  --threads auto  as many workers as this machine has hardware threads\n"
    "  --seed S        seed of the parallel mode, 0 to 18446744073709551615 (default 1)\n"
    "  --estimator forced\n"
    "                  the parallel mode (one thread unless --threads is given) with\n"
    "                  noise-free primary and low-noise scatter images: image 1 is\n"
    "                  computed from the beam's transmission without random numbers,\n"
    "                  image 2 adds at every scattering the expected energy of the\n"
    "                  scattered photon's next flight to the exit face (forced\n"
    "                  detection); image 3 is their sum. Same expectation as analog.\n"
    "  --estimator analog\n"
    "                  every photon scored where it crosses the exit face (default)\n"
    "  --target-rse R  with --threads or --estimator forced: stop once the relative\n"
    "                  standard error of the scattered image's central 2 x 2 cm sum is\n"
    "                  R or less (above 0, below 1), or when history.dat's histories\n"
    "                  are spent. The photons run in up to 20 rounds of whole batches,\n"
    "                  each bin's first 1/64, then 1.25 times as many each round; the\n"
    "                  error after each round is shown and decides, from exact sums,\n"
    "                  so a seed stops at the same round for any number of threads and\n"
    "                  processes. Result.json records the target, the error reached\n"
    "                  and which ended the run\n"
    "  --setup FILE    the experiment of the set-up file FILE (JSON): phantom size,\n"
    "                  thickness and material, inserts of other materials, focus\n"
    "                  distance, field, air gap, detector response and anti-scatter\n"
    "                  grid; material tables from materials/ in the working directory.\n"
    "                  The parallel mode (one thread unless --threads is given); the\n"
    "                  default set-up gives the same Result.dat as no --setup. The\n"
    "                  forced estimator takes only the default set-up. A bad file\n"
    "                  ends the run before the banner with exit status 2.\n"
    "  --lang en       the console dialogue in English (--lang ja: in Japanese, as\n"
    "                  without options); an option like the others\n"
    "  --help          show this text and exit\n"
    "\n"
    "With any option the run also writes Result.json after Result.dat: the version,\n"
    "mode, seed, threads, processes, histories, SHA-256 of the four input files and of\n"
    "the Result.dat it describes, the spectrum's conditions from P_Spectrum.json when\n"
    "that names the P_Spectrum.dat read, the time and histories per second of the\n"
    "simulation (the Enter waits left out), and the relative standard error of each\n"
    "image's central 2 x 2 cm and 20 x 20 cm sums from 20 batches of histories. It\n"
    "names Result.batches.npy, written before Result.dat: the images of the 20 batches\n"
    "(a NumPy float64 array of 20 x 7 x 150 x 150, 25 MB): primary, scattered, all,\n"
    "all_e2 (the sum of the squared energies, keV^2; with --estimator forced its\n"
    "expected value), single_compton, single_rayleigh and multiple (the scattered\n"
    "image by the photons' scatterings).\n"
    "Without options a run removes an earlier Result.json and Result.batches.npy when\n"
    "it writes Result.dat.\n"
    "\n"
    "On a cluster: mpirun -np R Lumicore-1 --batch --threads T --seed S splits the\n"
    "photons over R processes of T threads; rank 0 alone reads the console and\n"
    "writes the results. Every process must read the same four input files (their\n"
    "SHA-256 are compared) and have the same --estimator, --seed and set-up (the\n"
    "number of threads may differ); otherwise rank 0 names the first rank that\n"
    "differs, its directory and the file or option, and all processes stop with\n"
    "status 1.\n"
    "\n"
    "Result.dat and Result.json are written whole through a temporary file beside them\n"
    "(removed when SIGTERM, SIGINT or SIGHUP ends the run): an earlier file stays as it\n"
    "was until the new one is complete, and keeps its permissions. Before the banner the\n"
    "engine checks that it can write them: an unwritable working directory, a read-only\n"
    "Result.dat or a directory in its place ends the run there.\n"
    "\n"
    "Exit status: 0 after a complete run, 1 after a run-time error (an input file that\n"
    "cannot be read, a history.dat that gives no photon to simulate, a Result.dat that\n"
    "cannot be written) or when standard output cannot be written, 2 for an unknown\n"
    "option or a bad value (this text is then shown on standard error) or a set-up file\n"
    "that cannot be used (its problem alone is shown).\n";

}  // namespace lumora
