/*
 * Builds Result.json as a JSON object with its fields in a fixed order and returns it as text, and
 * gives the local time in the form RunRecord keeps. Image precision comes from region_estimate
 * over the record's batch sums, one entry per image kind covering both central regions; the
 * set-up, spectrum note and precision target appear only when the record holds them.
 */
#include "run/run_record.h"

#include <array>
#include <chrono>
#include <ctime>

#include "formats/batch_images.h"
#include "formats/json_values.h"
#include "formats/sha256_file.h"

namespace lumora {

namespace {

// Indexed by region, so its order follows CENTRE_2CM = 0 and CENTRE_20CM = 1.
constexpr std::array<const char*, CENTRAL_REGIONS> REGION_NAMES = {"centre_2x2_cm",
                                                                   "centre_20x20_cm"};

}  // namespace

std::string format_run_record(const RunRecord& r) {
  JsonObject j;
  j["program"] = "Lumicore-1";
  j["version"] = r.version;
  j["mode"] = r.mode;
  // A record without a seed writes null.
  j["seed"] = r.seed ? JsonObject(*r.seed) : nullptr;
  j["threads"] = r.threads;
  j["ranks"] = r.ranks;
  j["histories"] = {{"nominal", json_number(r.nominal_histories)},
                    {"simulated", r.simulated_histories}};
  j["inputs_sha256"] = JsonObject::object();
  for (const InputDigest& input : r.inputs) j["inputs_sha256"][input.file] = input.sha256;
  if (r.setup) {
    // setup_sha256 is the digest of this normalised text, not of the set-up file as written.
    const std::string setup = normalised_setup_json(*r.setup);
    j["setup"] = JsonObject::parse(setup);
    j["setup_sha256"] = sha256_of_text(setup);
  }
  j["result_sha256"] = r.result_sha256;
  j["spectrum"] = r.spectrum ? spectrum_record_json(*r.spectrum) : nullptr;
  if (!r.spectrum_note.empty()) j["spectrum_note"] = r.spectrum_note;
  j["start_time"] = r.start_time;
  j["end_time"] = r.end_time;
  j["wall_seconds"] = json_number(r.wall_seconds);
  // Null unless wall_seconds is positive; e.g. 2,000,000 simulated histories over 8 s give 250000.
  j["histories_per_second"] =
      json_number(r.wall_seconds > 0
                      ? std::optional(static_cast<double>(r.simulated_histories) / r.wall_seconds)
                      : std::nullopt);
  j["batches"] = BATCHES;
  j["images"] = JsonObject::array();
  for (ImageKind kind : ALL_IMAGE_KINDS) {
    JsonObject image = {{"image", static_cast<int>(kind)}, {"name", image_name(kind)}};
    for (int region = 0; region < CENTRAL_REGIONS; ++region) {
      const RegionEstimate e = region_estimate(r.batches, kind, region);
      image[REGION_NAMES[region]] = {
          {"sum_kev", json_number(e.total_kev)},
          {"relative_standard_error", json_number(e.relative_standard_error)}};
    }
    j["images"].push_back(image);
  }
  j["batch_images"] = {{"file", BATCH_IMAGES_FILE},
                       {"sha256", r.batch_images_sha256},
                       {"batches", BATCHES},
                       {"kinds", r.batch_kinds}};
  // Present only when the record holds a target outcome.
  if (r.target) {
    j["target_rse"] = {{"target", json_number(r.target->target)},
                       {"relative_standard_error", json_number(r.target->error)},
                       {"stopped", r.target->reached ? "target reached" : "histories spent"}};
  }
  return json_text(j);
}

std::string local_time_now() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  // localtime_r fills this caller-owned tm rather than shared static storage.
  localtime_r(&now, &local);
  std::array<char, 40> text;
  // %z writes the offset without a colon, e.g. +0100; strftime returns 0 when the text does not
  // fit, which would give an empty string, and this format needs 24 characters.
  const std::size_t n = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S%z", &local);
  return std::string(text.data(), n);
}

}  // namespace lumora
