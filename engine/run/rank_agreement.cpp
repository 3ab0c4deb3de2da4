/*
 * Makes every process describe what it is about to run, gathers those descriptions on rank 0, and
 * lets rank 0 find the first rank whose inputs or options differ from its own. A description is a
 * list of strings, each followed by a NUL, so it travels as one string and splits back into the
 * same items. Rank 0 broadcasts what it found, or an empty text, so every process throws together
 * or none does.
 */
#include "run/rank_agreement.h"

#include <array>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "formats/sha256_file.h"

namespace lumora {

namespace {

constexpr char SEPARATOR = '\0';  // cannot occur in a path or a message

// What a process runs: its directory, then per input file "!" and the reason
// it cannot be read or its digest, then the options that shape the results.
std::vector<std::string> run_description(const std::filesystem::path& directory,
                                         const EngineOptions& options) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(
      directory.empty() ? std::filesystem::current_path(ignored) : directory, ignored);
  // Item 0 only names the rank in a message and is never compared, so ranks may run in different
  // directories.
  std::vector<std::string> items = {absolute.string()};
  for (const char* name : ENGINE_INPUTS) {
    try {
      items.push_back(sha256_of_file(directory / name));
    } catch (const RunTimeError& e) {
      items.push_back(std::string("!") + e.what());
    }
  }
  std::string shaping = std::string("--estimator ") +
                        (options.mode == RunMode::Forced ? "forced" : "analog") + " --seed " +
                        std::to_string(options.seed);
  if (options.target_rse) {
    // to_chars gives the shortest text that reads back as the same double, so equal targets on two
    // ranks give equal strings.
    std::array<char, 32> text;
    const auto end = std::to_chars(text.data(), text.data() + text.size(), *options.target_rse).ptr;
    shaping += " --target-rse " + std::string(text.data(), end);
  }
  // The set-up as read, on one line, whatever its file is called.
  if (!options.setup_file.empty())
    shaping += " --setup " + nlohmann::json::parse(normalised_setup_json(options.setup)).dump();
  items.push_back(shaping);
  return items;
}

// Every item, including the last and any empty one, is followed by SEPARATOR: {"a", "", "b"}
// becomes a, NUL, NUL, b, NUL, which split returns as the same three items.
std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += item + SEPARATOR;
  return text;
}

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> items;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find(SEPARATOR, begin)) != std::string::npos; begin = end + 1)
    items.push_back(text.substr(begin, end - begin));
  return items;
}

// The first disagreement among the processes' descriptions, or "".
std::string first_disagreement(const std::vector<std::string>& texts) {
  // Every text comes from run_description, so it splits into the directory, one item per
  // ENGINE_INPUTS entry and the options, which keeps indices 1..size and back() in range.
  const std::vector<std::string> lead = split(texts[0]);
  // The loop starts at rank 0 itself, so an input that rank 0 cannot read is reported too.
  for (std::size_t rank = 0; rank < texts.size(); ++rank) {
    const std::vector<std::string> own = split(texts[rank]);
    const std::string where = "rank " + std::to_string(rank) + " in " + own[0] + ": ";
    for (std::size_t k = 1; k <= std::size(ENGINE_INPUTS); ++k) {
      // An unreadable input is reported before any comparison, even when rank 0 shows the same
      // failure.
      if (own[k].starts_with('!')) return where + own[k].substr(1);
      if (own[k] != lead[k]) {
        return where + ENGINE_INPUTS[k - 1] + " differs from rank 0's (SHA-256 " + own[k] +
               ", rank 0 " + lead[k] + ")";
      }
    }
    if (own.back() != lead.back())
      return where + "the options " + own.back() + " differ from rank 0's " + lead.back();
  }
  return {};
}

}  // namespace

void check_ranks_agree(const Cluster& cluster, const std::filesystem::path& directory,
                       const EngineOptions& options) {
  if (cluster.ranks == 1) return;
  const std::vector<std::string> texts =
      gather_to_rank_zero(cluster, joined(run_description(directory, options)));
  // Only rank 0 holds the gathered texts; the others pass an empty text and receive rank 0's
  // verdict.
  const std::string problem =
      broadcast_from_rank_zero(cluster, cluster.rank == 0 ? first_disagreement(texts) : "");
  if (!problem.empty()) throw RanksDisagree("checking the processes: " + problem);
}

}  // namespace lumora
