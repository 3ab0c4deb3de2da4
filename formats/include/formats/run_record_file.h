#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/batch_images.h"
#include "formats/setup.h"
#include "formats/spectrum_record.h"

namespace lumora {

// Result.json, written by the engine beside Result.dat after a run with
// options: how that Result.dat was made. It names the SHA-256 of the
// Result.dat it describes ("result_sha256"), so that a record left beside a
// newer result is recognised and ignored.
inline constexpr char RUN_RECORD_NAME[] = "Result.json";

// The batch images a record names (its "batch_images" object): the file
// beside Result.dat, that file's SHA-256, its number of batches and its kinds
// in order.
struct BatchImagesRecord {
  std::string file;  // a plain file name, in the directory of Result.dat
  std::string sha256;
  int batches = 0;
  std::vector<std::string> kinds;

  bool operator==(const BatchImagesRecord&) const = default;
};

// What the readers take from a record. A field the record lacks, or holds as
// another JSON type, is left empty.
struct RunRecordFields {
  std::string mode;                   // a RunMode's name (formats/run_mode.h)
  std::optional<std::uint64_t> seed;  // the parallel modes' seed
  std::optional<double> threads;
  std::optional<double> ranks;
  std::optional<double> nominal_histories;    // as history.dat gave it
  std::optional<double> simulated_histories;  // the sum over the bins of the truncated counts
  std::string version;
  std::string result_sha256;               // empty in records older than the digest
  std::optional<SpectrumRecord> spectrum;  // the conditions of the spectrum simulated
  // Left empty as well when any of its fields is missing or unusable: a file
  // name with a directory, a digest that is not 64 lower-case hexadecimal
  // digits, batches below 1, no kinds or a kind that is not a text.
  std::optional<BatchImagesRecord> batch_images;
  std::optional<Setup> setup;  // the experiment of a run with --setup
  std::string setup_sha256;    // of the set-up's normalised text
};

// The fields of a record's JSON text, read from `file`. Throws FileError
// "<file> is not a JSON object" when the text is not one.
RunRecordFields parse_run_record(std::string_view json, const std::string& file);

// How the record beside a result relates to it.
enum class RunRecordMatch {
  Matches,      // the record names this result's digest
  Absent,       // no record beside the result
  Unreadable,   // the record cannot be read or is not a JSON object
  NoDigest,     // a record without the digest of its result: it cannot be checked
  OtherResult,  // a record of another result (an older or interrupted run)
};

struct CheckedRunRecord {
  RunRecordMatch match = RunRecordMatch::Absent;
  std::string problem;     // for Unreadable: what went wrong, naming the file
  RunRecordFields fields;  // as read, whatever the match; use them only when it Matches
};

// Reads Result.json in the directory of `result_file` and checks the digest it
// names against that file's SHA-256. Throws nothing: a record that cannot be
// read is one of the outcomes.
CheckedRunRecord read_run_record_for(const std::filesystem::path& result_file);

// Whether the batch images of a result can be used.
enum class BatchImagesMatch {
  Loaded,       // read from the file the matching record names, with its digest
  NoRecord,     // no record that matches the result
  NotRecorded,  // the record names no batch images (a run without them)
  Missing,      // the file named is not there
  OtherFile,    // the file's digest is not the one recorded
  Unreadable,   // the file cannot be read, or holds another count of batches
};

struct CheckedBatchImages {
  BatchImagesMatch match = BatchImagesMatch::NoRecord;
  std::string reason;  // unless Loaded: why there are none, naming the file
  BatchImages images;  // when Loaded
};

// The batch images of `result_file`, read only when `record` (that result's
// read_run_record_for) Matches and names them, and the file's SHA-256 is the
// one it records; otherwise they are absent and `reason` says why. Throws
// nothing.
CheckedBatchImages read_batch_images_for(const std::filesystem::path& result_file,
                                         const CheckedRunRecord& record);

// The same, reading the record beside `result_file` first.
CheckedBatchImages read_batch_images_for(const std::filesystem::path& result_file);

}  // namespace lumora
