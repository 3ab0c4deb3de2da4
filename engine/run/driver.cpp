#include "run/driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <istream>
#include <ostream>
#include <span>

#include "formats/batch_images.h"
#include "formats/history_file.h"
#include "formats/run_record_file.h"
#include "formats/sha256_file.h"
#include "formats/text_records.h"
#include "formats/whole_file.h"
#include "physics/tables.h"
#include "run/rank_agreement.h"
#include "run/run_record.h"
#include "run/scored_run.h"
#include "scoring/count_tally.h"
#include "scoring/tally.h"

namespace lumora {

std::int64_t bin_photon_count(float spectrum_value, float histories) {
  return static_cast<std::int64_t>(std::trunc(static_cast<double>(spectrum_value) * histories));
}

namespace {

// The spectrum's record P_Spectrum.json into `spectrum` when it names the
// P_Spectrum.dat that was read (its digest in `inputs`); otherwise returns why
// it was left out (empty when there is none).
std::string read_spectrum_record(const std::filesystem::path& directory,
                                 const std::vector<InputDigest>& inputs,
                                 std::optional<SpectrumRecord>& spectrum) {
  const std::filesystem::path file = directory / SPECTRUM_RECORD_NAME;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return {};
  try {
    SpectrumRecord record = lumora::read_spectrum_record(file);
    const auto read = std::ranges::find(inputs, std::string("P_Spectrum.dat"), &InputDigest::file);
    if (read == inputs.end() || read->sha256 != record.spectrum_sha256)
      return "P_Spectrum.json describes another P_Spectrum.dat";
    spectrum = std::move(record);
    return {};
  } catch (const FileError& e) {
    return e.what();
  }
}

// The run's inputs as read: the tables, the spectrum and the number of
// histories; for Result.json (a run with options, on rank 0) also the SHA-256
// of the four files and the spectrum's record, or why it was left out.
struct EngineInputs {
  PhysicsTables tables;
  SpectrumInput spectrum;
  float histories = 0;
  std::vector<InputDigest> digests = {};
  std::optional<SpectrumRecord> spectrum_record = {};
  std::string spectrum_note = {};
};

EngineInputs load_inputs(const std::filesystem::path& directory, const EngineOptions& options,
                         bool lead) {
  // Only the exact single stream reads the per-entry tables.
  EngineInputs inputs{load_physics_tables(directory, options.setup, !options.parallel()),
                      load_spectrum(directory / "P_Spectrum.dat"),
                      read_history_file(directory / "history.dat")};
  if (options.any() && lead) {
    for (const char* name : ENGINE_INPUTS)
      inputs.digests.push_back({name, sha256_of_file(directory / name)});
    inputs.spectrum_note = read_spectrum_record(directory, inputs.digests, inputs.spectrum_record);
  }
  return inputs;
}

// The bins to simulate, each with its photons, and their sum.
struct RunPlan {
  std::vector<BinWork> bins;
  std::int64_t simulated = 0;
};

// Refuses a run without a single photon, which would only replace the results
// with empty images, and, with options, more photons than the integer tally
// sums exactly.
RunPlan plan_run(const std::filesystem::path& directory, const EngineInputs& inputs,
                 const EngineOptions& options) {
  // The bins with at least one photon; bin 1 is never simulated.
  RunPlan plan;
  for (int bin = 2; bin <= inputs.spectrum.last_bin; ++bin) {
    const float bin_energy = static_cast<float>(bin * BIN_WIDTH_KEV);
    const std::int64_t bin_photons =
        bin_photon_count(inputs.spectrum.spectrum[bin], inputs.histories);
    if (bin_photons > 0)
      plan.bins.push_back({bin, bin_start(inputs.tables.material, bin_energy), bin_photons});
    plan.simulated += std::max<std::int64_t>(bin_photons, 0);
  }
  const float histories = inputs.histories;
  if (plan.bins.empty()) {
    const std::string problem =
        histories > 0 ? text_of(histories) +
                            " histories give less than one photon in every energy bin from 1 keV "
                            "up of P_Spectrum.dat, so there is nothing to simulate"
                      : "the number of histories " + text_of(histories) + " is not positive";
    throw RunTimeError("reading " + (directory / "history.dat").string() + ": " + problem);
  }
  if (options.any() && plan.simulated > MAX_COUNTED_HISTORIES) {
    throw RunTimeError("reading " + (directory / "history.dat").string() + ": " +
                       std::to_string(plan.simulated) + " histories exceed the " +
                       std::to_string(MAX_COUNTED_HISTORIES) +
                       " whose energies a 64-bit tally can sum exactly");
  }
  return plan;
}

// The results are written only after the whole simulation: a directory or
// target that would refuse them ends the run before it starts.
void check_outputs(const std::filesystem::path& directory, const EngineOptions& options) {
  std::vector<std::filesystem::path> outputs = {directory / "Result.dat"};
  if (options.any()) {
    outputs.push_back(directory / RUN_RECORD_NAME);
    outputs.push_back(directory / BATCH_IMAGES_FILE);
  }
  for (const std::filesystem::path& file : outputs) {
    const std::string problem = check_replaceable(file);
    if (!problem.empty()) throw RunTimeError("writing " + file.string() + ": " + problem);
  }
}

// Writes, with options, the batch file first, then Result.dat and Result.json
// naming both, so that a record always describes the files beside it;
// without options an earlier Result.json and batch file are removed.
// `started_at` and `wall_start` mark the start of the simulation.
void record_results(const std::filesystem::path& directory, const EngineOptions& options,
                    const Cluster& cluster, const EngineInputs& inputs, const RunOutcome& run,
                    const std::string& started_at,
                    std::chrono::steady_clock::time_point wall_start) {
  const ScoredImages& images = run.images;
  const std::filesystem::path batch_file = directory / BATCH_IMAGES_FILE;
  if (options.any()) {
    const std::string problem = write_batch_images(batch_file, images.batches);
    if (!problem.empty()) throw RunTimeError("writing " + batch_file.string() + ": " + problem);
  }
  const std::filesystem::path result_file = directory / "Result.dat";
  write_result_file(images.tally, result_file);
  if (!options.any()) {
    // A record and batch file of an earlier run would describe this result
    // wrongly. Should the record stay (removal failed), its digest no longer
    // matches and readers ignore it and the batch file it names.
    std::error_code ignored;
    std::filesystem::remove(directory / RUN_RECORD_NAME, ignored);
    std::filesystem::remove(batch_file, ignored);
    return;
  }
  RunRecord record;
  record.version = LUMORA_VERSION;
  record.mode = std::string(run_mode_name(options.mode));
  if (options.parallel()) record.seed = options.seed;
  record.threads = options.threads;
  record.ranks = cluster.ranks;
  record.nominal_histories = inputs.histories;
  record.simulated_histories = run.photons;
  record.target = run.target;
  record.inputs = inputs.digests;
  record.result_sha256 = sha256_of_file(result_file);
  record.spectrum = inputs.spectrum_record;
  record.spectrum_note = inputs.spectrum_note;
  if (!options.setup_file.empty()) record.setup = options.setup;
  record.start_time = started_at;
  record.end_time = local_time_now();
  record.wall_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  record.batches = central_sums(images.batches);
  record.batch_images_sha256 = sha256_of_file(batch_file);
  record.batch_kinds = images.batches.kinds;
  const std::filesystem::path file = directory / RUN_RECORD_NAME;
  const std::string problem = replace_file_whole(file, format_run_record(record));
  if (!problem.empty()) throw RunTimeError("writing " + file.string() + ": " + problem);
}

// Load, plan, run and record, with the console dialogue around the run.
void simulate(const EngineConsole& console, const std::filesystem::path& directory,
              const EngineOptions& options, const Cluster& cluster) {
  const bool lead = cluster.rank == 0;  // uses the console and writes the results
  auto show = [&](std::string_view line) {
    if (lead) show_line(console.out, console.encoding, line);
  };
  auto flush = [&] {
    if (lead) console.out.flush();
  };
  // The banner and the closing lines each end with a prompt for Enter, which
  // --batch leaves out since it never waits.
  auto show_dialogue = [&](std::span<const std::string_view> lines) {
    for (std::string_view line : options.batch ? lines.first(lines.size() - 1) : lines) show(line);
  };
  check_ranks_agree(cluster, directory, options);

  const EngineInputs inputs = load_inputs(directory, options, lead);
  const RunPlan plan = plan_run(directory, inputs, options);
  if (lead) check_outputs(directory, options);

  const ConsoleLanguage language = options.language;
  const bool english = language == ConsoleLanguage::English;
  show_dialogue(english ? std::span<const std::string_view>(ENGLISH_BANNER_LINES) : BANNER_LINES);
  flush();
  if (!options.batch && lead) wait_for_enter(console.in);
  wait_for_all(cluster);
  // The record's times cover the simulation, not the user's Enter.
  const std::string started_at = local_time_now();
  const auto wall_start = std::chrono::steady_clock::now();

  show(BLANK_LINE);
  show(TITLE_LINE);
  const ClockTime start = console.clock();
  show(start_line(start, language));
  RunProgress progress;
  if (lead) {
    progress.on_bin = [&](const BinWork& b) {
      show(progress_line(b.bin, inputs.spectrum.last_bin, language));
      flush();
    };
    progress.on_round = [&](std::int64_t done, std::int64_t total, std::optional<double> error) {
      show(target_progress_line(done, total, error, language));
      flush();
    };
  }
  const std::optional<RunOutcome> run =
      run_scored(inputs.tables, plan.bins, options, cluster, progress);
  if (!lead) return;
  if (run->target) show(target_end_line(run->target->target, run->target->reached, language));
  show(BLANK_LINE);
  show(start_line(start, language));
  show(end_line(console.clock(), language));
  show(BLANK_LINE);
  flush();

  record_results(directory, options, cluster, inputs, *run, started_at, wall_start);

  show(BLANK_LINE);
  show_dialogue(english ? std::span<const std::string_view>(ENGLISH_CLOSING_LINES) : CLOSING_LINES);
  flush();
  if (!options.batch) wait_for_enter(console.in);
  show(STOP_LINE);
  flush();
}

}  // namespace

int run_engine(const EngineConsole& console, const std::filesystem::path& directory,
               const EngineOptions& options, const Cluster& cluster) {
  try {
    simulate(console, directory, options, cluster);
    return 0;
  } catch (const RunTimeError& e) {
    // Processes that disagree all know it and end by themselves, rank 0
    // reporting; any other error ends the others, which may be waiting for it.
    const bool agreed = dynamic_cast<const RanksDisagree*>(&e) != nullptr;
    if (agreed && cluster.rank != 0) return 1;
    console.out.flush();
    console.err << "run-time error " << e.what() << '\n';
    console.err.flush();
    if (!agreed) abort_other_ranks(cluster, 1);
    return 1;
  }
}

}  // namespace lumora
