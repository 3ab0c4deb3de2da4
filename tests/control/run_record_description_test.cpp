// The main window's description of Result.json, read from records as the
// engine writes them (its own record formatter) and from damaged ones.
#include "control/run_record_description.h"

#include <gtest/gtest.h>

#include <limits>

#include "formats/sha256_file.h"
#include "run/run_record.h"

namespace {

lumora::RunRecord EngineRecord() {
  lumora::RunRecord r;
  r.version = "1.2.0";
  r.mode = "exact";
  r.nominal_histories = 9999000;  // as many simulated as asked for
  r.simulated_histories = 9999000;
  r.inputs = {{"Water.mix", std::string(64, 'a')}, {"history.dat", std::string(64, 'b')}};
  r.start_time = "2024-05-01T10:00:00+0900";
  r.end_time = "2024-05-01T10:01:40+0900";
  r.wall_seconds = 100.25;
  r.batches.at(3, lumora::ImageKind::All, lumora::CENTRE_20CM) = 1 << 22;
  return r;
}

TEST(RunRecordDescription, ReadsTheRecordsTheEngineWrites) {
  const struct {
    const char* name;
    std::optional<std::uint64_t> seed;
    int threads, ranks;
    const char* shown;
  } cases[] = {
      {"exact", std::nullopt, 1, 1,
       "実行条件: モード 標準、スレッド 1、プロセス 1、ヒストリ 9999000、版 1.2.0"},
      {"parallel", 1, 2, 1,
       "実行条件: モード 並列、スレッド 2、プロセス 1、シード 1、ヒストリ 9999000、版 1.2.0"},
      {"forced", 3, 2, 1,
       "実行条件: モード 強制検出、スレッド 2、プロセス 1、シード 3、ヒストリ 9999000、版 1.2.0"},
      // seeds beyond the doubles' whole numbers keep every digit
      {"parallel", std::numeric_limits<std::uint64_t>::max(), 32, 4,
       "実行条件: モード 並列、スレッド 32、プロセス 4、シード 18446744073709551615、"
       "ヒストリ 9999000、版 1.2.0"},
      {"parallel", 9007199254740993, 2, 2,
       "実行条件: モード 並列、スレッド 2、プロセス 2、シード 9007199254740993、"
       "ヒストリ 9999000、版 1.2.0"},
  };
  for (const auto& c : cases) {
    lumora::RunRecord r = EngineRecord();
    r.mode = c.name;
    r.seed = c.seed;
    r.threads = c.threads;
    r.ranks = c.ranks;
    const std::string json = lumora::format_run_record(r);
    EXPECT_EQ(DescribeRunRecord(QByteArray::fromStdString(json)).toStdString(), c.shown) << json;
  }
}

// Fewer histories than asked for: both numbers, with the reason; and the
// spectrum's conditions when the record has them.
TEST(RunRecordDescription, NamesTheHistoriesAskedForAndTheSpectrum) {
  lumora::RunRecord r = EngineRecord();
  r.nominal_histories = 1.0e6;
  r.simulated_histories = 999922;
  r.spectrum = lumora::SpectrumRecord{std::string(64, 'c'), {100, 12, 2.5, 0, 0}, std::nullopt};
  EXPECT_EQ(
      DescribeRunRecord(QByteArray::fromStdString(lumora::format_run_record(r))).toStdString(),
      "実行条件: モード 標準、スレッド 1、プロセス 1、"
      "ヒストリ 999922（指定 1000000、ビンごとの端数切り捨てによる差）、"
      "スペクトル 100 kV, 12°, 2.5 mmAl、版 1.2.0");
}

// A set-up other than the default geometry is named in one line; the
// default one, and a set-up the record holds in a form that does not read, are not.
TEST(RunRecordDescription, NamesANonDefaultSetUp) {
  const std::string before = "実行条件: モード 標準、スレッド 1、プロセス 1、ヒストリ 9999000、";
  lumora::RunRecord r = EngineRecord();
  r.setup = lumora::parse_setup(R"({"version": 1, "phantom": {"thickness_cm": 30},
      "beam": {"field_cm": [10, 10]}, "detector": {"air_gap_cm": 20}, "grid": {"ratio": 10}})",
                                "lesson.json");
  const std::string json = lumora::format_run_record(r);
  const lumora::RunRecordFields read = lumora::parse_run_record(json, "Result.json");
  EXPECT_EQ(read.setup, r.setup);
  EXPECT_EQ(read.setup_sha256, lumora::sha256_of_text(lumora::normalised_setup_json(*r.setup)));
  EXPECT_EQ(DescribeRunRecord(QByteArray::fromStdString(json)).toStdString(),
            before +
                "セットアップ 厚さ 30 cm, 照射野 10 × 10 cm, 空気ギャップ 20 cm, グリッド 10:1、版 "
                "1.2.0");

  r.setup = lumora::parse_setup(R"({"version": 1, "phantom": {"material": "pmma",
      "width_cm": 40, "length_cm": 40, "inserts": [{"shape": "sphere", "material": "air",
      "centre_cm": [20, 20, 10], "diameter_cm": 2}]}, "beam": {"focus_to_surface_cm": 100},
      "detector": {"response": "absorbed", "material": "csi", "thickness_mm": 0.6}})",
                                "lesson.json");
  EXPECT_EQ(
      DescribeRunRecord(QByteArray::fromStdString(lumora::format_run_record(r))).toStdString(),
      before +
          "セットアップ ファントム pmma, ファントム 40 × 40 cm, 挿入物 air, FSD 100 cm, "
          "検出器 csi 0.6 mm、版 1.2.0");

  r.setup = lumora::Setup{};
  std::string plain = lumora::format_run_record(r);
  EXPECT_NE(plain.find("\"setup_sha256\""), std::string::npos);
  EXPECT_EQ(DescribeRunRecord(QByteArray::fromStdString(plain)).toStdString(), before + "版 1.2.0");
  const std::string thickness = "\"thickness_cm\": 20";
  plain.replace(plain.find(thickness), thickness.size(), "\"thickness_cm\": 45");
  EXPECT_EQ(DescribeRunRecord(QByteArray::fromStdString(plain)).toStdString(), before + "版 1.2.0");
}

TEST(RunRecordDescription, LeavesOutWhatIsMissingOrUnusable) {
  const struct {
    const char* json;
    const char* shown;
  } cases[] = {
      {R"({"mode": "later", "seed": null, "histories": 5, "threads": "2"})",
       "実行条件: モード later"},
      {R"({"histories": {"nominal": 1e8}, "ranks": 1.5})", "実行条件: プロセス 1.5"},
      {R"({"mode": "a\nb", "version": 3})", "実行条件: モード a b"},
      {R"({"histories": [], "other": 3})", "Result.json に実行条件がありません"},
      {"{\"mode\": ", "Result.json を読めません（記録が壊れています）"},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeRunRecord(c.json).toStdString(), c.shown) << c.json;
}

}  // namespace
