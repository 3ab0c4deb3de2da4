#include "formats/run_record_file.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "formats/file_error.h"
#include "formats/sha256_file.h"

namespace lumora {

namespace {

using Json = nlohmann::json;

std::optional<double> number_in(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number()) return std::nullopt;
  return found->get<double>();
}

std::string text_in(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::optional<BatchImagesRecord> batch_images_in(const Json& object) {
  const auto found = object.find("batch_images");
  if (found == object.end() || !found->is_object()) return std::nullopt;
  BatchImagesRecord r;
  r.file = text_in(*found, "file");
  r.sha256 = text_in(*found, "sha256");
  const auto batches = found->find("batches");
  const auto kinds = found->find("kinds");
  if (r.file.empty() || r.file == "." || r.file == ".." || r.file.find('/') != std::string::npos ||
      !is_sha256_digest(r.sha256) || batches == found->end() || !batches->is_number_unsigned() ||
      batches->get<std::uint64_t>() < 1 ||
      batches->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ||
      kinds == found->end() || !kinds->is_array() || kinds->empty())
    return std::nullopt;
  r.batches = batches->get<int>();
  for (const Json& kind : *kinds) {
    if (!kind.is_string()) return std::nullopt;
    r.kinds.push_back(kind.get<std::string>());
  }
  return r;
}

}  // namespace

RunRecordFields parse_run_record(std::string_view json, const std::string& file) {
  const Json j = Json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw FileError(file + " is not a JSON object");
  RunRecordFields f;
  f.mode = text_in(j, "mode");
  f.version = text_in(j, "version");
  f.result_sha256 = text_in(j, "result_sha256");
  // Seeds reach 2^64 - 1, which a double would round.
  if (const auto seed = j.find("seed"); seed != j.end() && seed->is_number_unsigned())
    f.seed = seed->get<std::uint64_t>();
  f.threads = number_in(j, "threads");
  f.ranks = number_in(j, "ranks");
  if (const auto histories = j.find("histories"); histories != j.end() && histories->is_object()) {
    f.nominal_histories = number_in(*histories, "nominal");
    f.simulated_histories = number_in(*histories, "simulated");
  }
  // A spectrum record that does not read is left out like any unusable field.
  if (const auto spectrum = j.find("spectrum"); spectrum != j.end() && spectrum->is_object()) {
    try {
      f.spectrum = parse_spectrum_record(spectrum->dump(), RUN_RECORD_NAME);
    } catch (const FileError&) {
    }
  }
  f.batch_images = batch_images_in(j);
  // So is a set-up that does not read as one.
  if (const auto setup = j.find("setup"); setup != j.end() && setup->is_object()) {
    try {
      f.setup = parse_setup(setup->dump(), RUN_RECORD_NAME);
      if (const std::string digest = text_in(j, "setup_sha256"); is_sha256_digest(digest))
        f.setup_sha256 = digest;
    } catch (const FileError&) {
    }
  }
  return f;
}

CheckedRunRecord read_run_record_for(const std::filesystem::path& result_file) {
  const std::filesystem::path file = result_file.parent_path() / RUN_RECORD_NAME;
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
  try {
    checked.fields = parse_run_record(text, file.string());
  } catch (const FileError& e) {
    checked.problem = e.what();
    return checked;
  }
  if (checked.fields.result_sha256.empty()) {
    checked.match = RunRecordMatch::NoDigest;
    return checked;
  }
  try {
    checked.match = sha256_of_file(result_file) == checked.fields.result_sha256
                        ? RunRecordMatch::Matches
                        : RunRecordMatch::OtherResult;
  } catch (const FileError& e) {
    checked.problem = e.what();
  }
  return checked;
}

CheckedBatchImages read_batch_images_for(const std::filesystem::path& result_file,
                                         const CheckedRunRecord& record) {
  CheckedBatchImages checked;
  const std::string record_file = (result_file.parent_path() / RUN_RECORD_NAME).string();
  if (record.match != RunRecordMatch::Matches) {
    checked.reason = record.match == RunRecordMatch::Absent
                         ? "no " + record_file + " (a run without options)"
                         : record_file + " does not describe " + result_file.string();
    return checked;
  }
  const std::optional<BatchImagesRecord>& named = record.fields.batch_images;
  if (!named) {
    checked.match = BatchImagesMatch::NotRecorded;
    checked.reason = record_file + " names no batch images";
    return checked;
  }
  const std::filesystem::path file = result_file.parent_path() / named->file;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    checked.match = BatchImagesMatch::Missing;
    checked.reason = file.string() + " is missing";
    return checked;
  }
  try {
    if (sha256_of_file(file) != named->sha256) {
      checked.match = BatchImagesMatch::OtherFile;
      checked.reason =
          file.string() + " is not the file " + RUN_RECORD_NAME + " names: its SHA-256 differs";
      return checked;
    }
    BatchImages images = read_batch_images(file.string(), named->kinds);
    if (images.batches != named->batches)
      throw FileError("reading " + file.string() + ": " + std::to_string(images.batches) +
                      " batches, " + RUN_RECORD_NAME + " names " + std::to_string(named->batches));
    checked.images = std::move(images);
    checked.match = BatchImagesMatch::Loaded;
  } catch (const FileError& e) {
    checked.match = BatchImagesMatch::Unreadable;
    checked.reason = e.what();
  }
  return checked;
}

CheckedBatchImages read_batch_images_for(const std::filesystem::path& result_file) {
  return read_batch_images_for(result_file, read_run_record_for(result_file));
}

}  // namespace lumora
