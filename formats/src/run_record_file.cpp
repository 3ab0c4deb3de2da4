#include "formats/run_record_file.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "formats/file_error.h"
#include "formats/sha256_file.h"

namespace lumora {

namespace {

using Json = nlohmann::json;

std::optional<double> NumberIn(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number()) return std::nullopt;
  return found->get<double>();
}

std::string TextIn(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::optional<RunRecordFields> ParseRunRecord(std::string_view json) {
  const Json j = Json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  RunRecordFields f;
  f.mode = TextIn(j, "mode");
  f.version = TextIn(j, "version");
  f.result_sha256 = TextIn(j, "result_sha256");
  // Seeds reach 2^64 - 1, which a double would round.
  if (const auto seed = j.find("seed"); seed != j.end() && seed->is_number_unsigned())
    f.seed = seed->get<std::uint64_t>();
  f.threads = NumberIn(j, "threads");
  f.ranks = NumberIn(j, "ranks");
  if (const auto histories = j.find("histories"); histories != j.end() && histories->is_object()) {
    f.nominal_histories = NumberIn(*histories, "nominal");
    f.simulated_histories = NumberIn(*histories, "simulated");
  }
  // A spectrum record that does not read is left out like any unusable field.
  if (const auto spectrum = j.find("spectrum"); spectrum != j.end() && spectrum->is_object()) {
    try {
      f.spectrum = ParseSpectrumRecord(spectrum->dump(), RUN_RECORD_NAME);
    } catch (const FileError&) {
    }
  }
  return f;
}

CheckedRunRecord ReadRunRecordFor(const std::filesystem::path& resultFile) {
  const std::filesystem::path file = resultFile.parent_path() / RUN_RECORD_NAME;
  CheckedRunRecord checked;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return checked;
  checked.match = RunRecordMatch::Unreadable;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    checked.problem = "cannot open " + file.string();
    return checked;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::optional<RunRecordFields> fields = ParseRunRecord(text);
  if (!fields) {
    checked.problem = file.string() + " is not a JSON object";
    return checked;
  }
  checked.fields = *fields;
  if (fields->result_sha256.empty()) {
    checked.match = RunRecordMatch::NoDigest;
    return checked;
  }
  try {
    checked.match = sha256_of_file(resultFile) == fields->result_sha256
                        ? RunRecordMatch::Matches
                        : RunRecordMatch::OtherResult;
  } catch (const FileError& e) {
    checked.problem = e.what();
  }
  return checked;
}

}  // namespace lumora
