// The JSON records beside the exchange files: P_Spectrum.json (the spectrum's
// conditions) and Result.json as its readers check it against Result.dat.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "formats/file_error.h"
#include "formats/json_values.h"
#include "formats/run_mode.h"
#include "formats/run_record_file.h"
#include "formats/sha256_file.h"
#include "formats/spectrum_record.h"
#include "test_files.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::ScratchDirectory;
using test::WriteText;

const std::string kDigest(64, 'a');

// Numbers as the records and reports write them: whole numbers as integers,
// others as the shortest text that reads back the same, null where JSON has
// no number; seeds keep all 64 bits.
TEST(JsonValues, NumbersAreWrittenAsReadersExpect) {
  const struct {
    std::optional<double> value;
    const char* text;
  } cases[] = {
      {1e6, "1000000"},
      {-20000, "-20000"},
      {999999999999999, "999999999999999"},
      {1e15, "1e+15"},
      {0.1, "0.1"},
      {2.5e-7, "2.5e-07"},
      {1.0 / 3, "0.3333333333333333"},
      {std::nan(""), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
      {std::nullopt, "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(json_number(c.value).dump(), c.text) << c.text;
  EXPECT_EQ(JsonObject(std::numeric_limits<std::uint64_t>::max()).dump(), "18446744073709551615");
  EXPECT_EQ(json_text({{"a", 1}, {"b", {{"c", "\xff"}}}}),
            "{\n  \"a\": 1,\n  \"b\": {\n    \"c\": \"\xef\xbf\xbd\"\n  }\n}\n");
}

SpectrumRecord Conditions() {
  return {kDigest, {80, 16, 1.5, 1, 0.1}, BeamQuality{41.5, 3.25, 5.5, 0.59, 0.125, 36.75, 4.5}};
}

TEST(SpectrumRecord, WritesTheDigestOfTheSpectrumAndReadsBackWhatWasWritten) {
  const fs::path dir = ScratchDirectory();
  WriteText(dir / "P_Spectrum.dat", "000.5  0.000E+00\r\n");
  const SpectrumRecord conditions = Conditions();
  for (const std::optional<BeamQuality>& quality :
       {conditions.quality, std::optional<BeamQuality>()}) {
    ASSERT_EQ(write_spectrum_record(dir / "P_Spectrum.json", dir / "P_Spectrum.dat",
                                    conditions.settings, quality),
              "");
    const SpectrumRecord read = read_spectrum_record(dir / "P_Spectrum.json");
    EXPECT_EQ(read.spectrum_sha256, sha256_of_file(dir / "P_Spectrum.dat"));
    EXPECT_EQ(read.settings, conditions.settings);
    EXPECT_EQ(read.quality, quality);
  }
  EXPECT_EQ(parse_spectrum_record(format_spectrum_record(conditions), "x"), conditions);
  EXPECT_EQ(ReadText(dir / "P_Spectrum.json").back(), '\n');
  EXPECT_NE(write_spectrum_record(dir / "P_Spectrum.json", dir / "missing.dat", {}, {})
                .find("missing.dat"),
            std::string::npos);
}

TEST(SpectrumRecord, RefusesWhatIsNotAWholeRecordNamingTheFile) {
  const std::string good = format_spectrum_record(Conditions());
  auto without = [&](const std::string& key) {
    std::string text = good;
    const std::size_t at = text.find("\"" + key + "\"");
    text.replace(at, 1, "\"x");  // the key is renamed away
    return text;
  };
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    std::string json;
    const char* problem;
  } cases[] = {
      {"", "not JSON text"},
      {"[1]", "not a JSON object"},
      {without("p_spectrum_sha256"), "\"p_spectrum_sha256\" is not 64"},
      {replaced(kDigest, std::string(64, 'A')), "\"p_spectrum_sha256\" is not 64"},
      {without("added_copper_mm"), "\"added_copper_mm\" is not a finite number"},
      {replaced("\"tube_voltage_kv\":80.0", "\"tube_voltage_kv\":\"80\""),
       "\"tube_voltage_kv\" is not a finite number"},
      {replaced("\"tube_voltage_kv\":80.0", "\"tube_voltage_kv\":1e999"), "not JSON text"},
      {without("beam_quality"), "\"beam_quality\" is missing"},
      {replaced("\"beam_quality\":{", "\"beam_quality\":3,\"x\":{"), "neither an object"},
      {without("homogeneity"), "beam_quality: \"homogeneity\" is not a finite number"},
  };
  for (const auto& c : cases) {
    try {
      parse_spectrum_record(c.json, "dir/P_Spectrum.json");
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()).find("reading dir/P_Spectrum.json: "), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(read_spectrum_record(ScratchDirectory() / "none.json"), FileError);
}

TEST(SpectrumRecord, DescribesTheConditionsInAFewWords) {
  const std::pair<TubeSettings, const char*> cases[] = {
      {{100, 12, 2.5, 0, 0}, "100 kV, 12°, 2.5 mmAl"},
      {{80, 16, 1.5, 1, 0.1}, "80 kV, 16°, 2.5 mmAl, 0.1 mmCu"},
      {{62.5, 7.25, 1, 0.333333, 0}, "62.5 kV, 7.25°, 1.333 mmAl"},
  };
  for (const auto& [settings, text] : cases) EXPECT_EQ(describe_tube_settings(settings), text);
}

// The record beside a result counts only when it names that result's digest.
// Result.json's "mode" names each mode by one word of its own, which reads
// back as that mode; any other word (the window's earlier "standard") is no mode.
TEST(RunMode, EachModeHasOneWordThatReadsBack) {
  const std::vector<std::pair<RunMode, std::string_view>> expected = {
      {RunMode::Exact, "exact"}, {RunMode::Parallel, "parallel"}, {RunMode::Forced, "forced"}};
  for (const auto& [mode, word] : expected) {
    EXPECT_EQ(run_mode_name(mode), word);
    EXPECT_EQ(run_mode_named(word), mode) << word;
  }
  EXPECT_EQ(RUN_MODE_NAMES.size(), expected.size());
  for (std::string_view other : {"standard", "", "Exact", "analog"}) {
    EXPECT_FALSE(run_mode_named(other).has_value()) << other;
  }
}

TEST(Sha256, OfATextIsTheStandardDigestOfItsBytes) {
  EXPECT_EQ(sha256_of_text(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_of_text("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(RunRecordFile, MatchesOnlyTheResultWhoseDigestItNames) {
  const fs::path dir = ScratchDirectory();
  WriteText(dir / "Result.dat", "images");
  const std::string digest = sha256_of_file(dir / "Result.dat");
  const std::string fields = R"("mode": "parallel", "seed": 18446744073709551615, "threads": 2,
      "histories": {"nominal": 1000000, "simulated": 999922}, "spectrum": )" +
                             format_spectrum_record(Conditions());
  const struct {
    const char* what;
    std::optional<std::string> record;  // nullopt: no Result.json
    RunRecordMatch match;
  } cases[] = {
      {"no record", std::nullopt, RunRecordMatch::Absent},
      {"matching", "{" + fields + R"(, "result_sha256": ")" + digest + "\"}",
       RunRecordMatch::Matches},
      {"another result", "{" + fields + R"(, "result_sha256": ")" + kDigest + "\"}",
       RunRecordMatch::OtherResult},
      {"older record without the digest", "{" + fields + "}", RunRecordMatch::NoDigest},
      {"not an object", "[]", RunRecordMatch::Unreadable},
      {"cut short", "{" + fields, RunRecordMatch::Unreadable},
  };
  for (const auto& c : cases) {
    fs::remove(dir / "Result.json");
    if (c.record) WriteText(dir / "Result.json", *c.record);
    const CheckedRunRecord checked = read_run_record_for(dir / "Result.dat");
    EXPECT_EQ(checked.match, c.match) << c.what;
    EXPECT_EQ(checked.problem.empty(), c.match != RunRecordMatch::Unreadable) << c.what;
    if (c.match != RunRecordMatch::Matches) continue;
    EXPECT_EQ(checked.fields.mode, "parallel");
    EXPECT_EQ(checked.fields.seed, 18446744073709551615u);
    EXPECT_EQ(checked.fields.threads, 2);
    EXPECT_EQ(checked.fields.ranks, std::nullopt);
    EXPECT_EQ(checked.fields.nominal_histories, 1000000);
    EXPECT_EQ(checked.fields.simulated_histories, 999922);
    EXPECT_EQ(checked.fields.spectrum, Conditions());
  }
  // A newer result beside the matching record: the record no longer counts.
  WriteText(dir / "Result.json", "{\"result_sha256\": \"" + digest + "\"}");
  EXPECT_EQ(read_run_record_for(dir / "Result.dat").match, RunRecordMatch::Matches);
  WriteText(dir / "Result.dat", "newer images");
  EXPECT_EQ(read_run_record_for(dir / "Result.dat").match, RunRecordMatch::OtherResult);
}

TEST(RunRecordFile, LeavesOutFieldsOfAnotherTypeAndAnUnusableSpectrum) {
  const RunRecordFields f = parse_run_record(
      R"({"mode": 3, "seed": -1, "threads": "2", "ranks": 1.5, "histories": 5,
          "spectrum": {"tube_voltage_kv": 100}, "version": "1.2"})",
      "Result.json");
  EXPECT_EQ(f.mode, "");
  EXPECT_EQ(f.seed, std::nullopt);
  EXPECT_EQ(f.threads, std::nullopt);
  EXPECT_EQ(f.ranks, 1.5);
  EXPECT_EQ(f.simulated_histories, std::nullopt);
  EXPECT_EQ(f.spectrum, std::nullopt);
  EXPECT_EQ(f.version, "1.2");
  EXPECT_THROW(parse_run_record("\"text\"", "Result.json"), FileError);
}

}  // namespace
}  // namespace lumora
