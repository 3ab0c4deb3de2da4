#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "formats/spectrum_record.h"

namespace lumora {

// Result.json, written by the engine beside Result.dat after a run with
// options: how that Result.dat was made. It names the SHA-256 of the
// Result.dat it describes ("result_sha256"), so that a record left beside a
// newer result is recognised and ignored.
inline constexpr char RUN_RECORD_NAME[] = "Result.json";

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

}  // namespace lumora
