#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/setup.h"
#include "formats/spectrum_record.h"
#include "run/scored_run.h"
#include "scoring/batch_sums.h"

namespace lumora {

// What Result.json records about a run started with options: how it was run,
// from which inputs, how long it took, and how precise its images are.
struct InputDigest {
  std::string file;    // name in the working directory
  std::string sha256;  // lower-case hexadecimal
};

struct RunRecord {
  std::string version;                // the engine's version
  std::string mode;                   // run_mode_name of the run's mode
  std::optional<std::uint64_t> seed;  // the parallel mode's seed
  int threads = 1;                    // per process
  int ranks = 1;                      // processes
  double nominal_histories = 0;       // as history.dat gives it
  std::int64_t simulated_histories = 0;
  std::vector<InputDigest> inputs;
  std::string result_sha256;  // of the Result.dat the record describes
  // The conditions of P_Spectrum.dat from its P_Spectrum.json, when that
  // names this P_Spectrum.dat; otherwise why they are unknown (empty when
  // there was no P_Spectrum.json).
  std::optional<SpectrumRecord> spectrum;
  std::string spectrum_note;
  std::optional<Setup> setup;  // the experiment of a run with --setup
  // From after the first wait for Enter to Result.dat written: the
  // simulation and its writing, never the time the console waits.
  std::string start_time;  // local time, ISO 8601 with the UTC offset
  std::string end_time;
  double wall_seconds = 0;
  BatchSums batches;
  // The batch file written beside Result.dat: its SHA-256 and its kinds in
  // order (BATCHES batches).
  std::string batch_images_sha256;
  std::vector<std::string> batch_kinds;
  std::optional<TargetOutcome> target;  // with --target-rse
};

// The record as a JSON object, ending with a line break: program, version,
// mode, seed (null in the exact mode), threads, ranks, histories (nominal and
// simulated), the inputs' SHA-256, with a set-up its normalised JSON ("setup")
// and the SHA-256 of that text ("setup_sha256"), the SHA-256 of Result.dat, the spectrum's
// record (null when unknown, with a note when one was refused), start and end
// time, wall seconds and histories per second (the simulation alone), for
// each image the total and relative standard error of its central 2 x 2 cm and
// 20 x 20 cm sums (null where the total is 0), the batch file (its name,
// SHA-256, batches and kinds), and with a precision target the target, the
// error reached and what ended the run ("target reached" or "histories
// spent").
std::string format_run_record(const RunRecord& record);

// The local time now, as RunRecord keeps it.
std::string local_time_now();

}  // namespace lumora
