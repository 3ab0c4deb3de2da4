/*
 * Runs the lumiresult program through the shell in fresh scratch directories that hold a
 * Result.dat built from Known, so every expected number can be worked out by hand. The tests then
 * check its text and JSON reports, CSV and PNG files, exit statuses and error messages.
 * Result.json run records and batch images, matched to their files by SHA-256 digest, decide which
 * run details are reported and whether standard errors come from batches or from the cells. Each
 * test builds its own directory, so the tests share no files.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "formats/batch_images.h"
#include "formats/sha256_file.h"
#include "formats/spectrum_record.h"
#include "result_fixture.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using lumora::test::ReadText;
using lumora::test::WriteText;

// The exit status is -1 when the child did not exit normally; out and err hold what it wrote to
// standard output and standard error.
struct Outcome {
  int status;
  std::string out, err;
};

// Changes into dir and single-quotes the binary and each argument, so no argument may contain a
// single quote. Output goes to stdout.txt and stderr.txt in dir, which are read back afterwards.
// These two files therefore appear in dir itself but never in its subdirectories.
Outcome Lumiresult(const fs::path& dir, const std::vector<std::string>& args) {
  std::string command = "cd '" + dir.string() + "' && '" LUMIRESULT_PATH "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " >stdout.txt 2>stderr.txt";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(dir / "stdout.txt"),
          ReadText(dir / "stderr.txt")};
}

// A result whose every number is known. Primary: 100 and 110 in a
// checkerboard ((i + j) even: 100) over the field cells 26..125, 0 outside.
// Scattered: 30 everywhere except 40 in the central ROI cells 71..80.
// All photons: their sum.
bool InRoi(int i, int j) {
  // The 10 × 10 cells that the default ROI of 15,15,2,2 cm covers.
  return i >= 71 && i <= 80 && j >= 71 && j <= 80;
}
// For example, cell (26, 26) gives primary 100, (27, 26) gives 110, and (1, 1) gives primary 0,
// scattered 30, all 30. The ROI cell (75, 75) gives 100, 40 and 140.
double Known(lumora::ImageKind kind, int i, int j) {
  const bool field = i >= 26 && i <= 125 && j >= 26 && j <= 125;
  const double primary = field ? ((i + j) % 2 == 0 ? 100 : 110) : 0;
  const double scattered = InRoi(i, j) ? 40 : 30;
  return kind == lumora::ImageKind::Primary     ? primary
         : kind == lumora::ImageKind::Scattered ? scattered
                                                : primary + scattered;
}

// Every call makes a new directory and writes the known result in the engine's text layout.
fs::path DirectoryWithResult() {
  const fs::path dir = lumora::test::ScratchDirectory();
  WriteText(dir / "Result.dat", fixture::EngineLayout(Known));
  return dir;
}

// With mean 105, every deviation is 5, so the squares sum to 2500 over 100 cells; dividing by 99
// gives the sample variance.
const double ROI_SD = std::sqrt(100 * 25 / 99.0);  // 50 of 100 and 50 of 110

// Primary total: 5000 cells of 100 plus 5000 of 110. Scattered total: 22 500 cells of 30 plus 100
// ROI cells with 10 more. The field's scattered sum is 10 000 × 30 + 1000 = 301 000.
TEST(Lumiresult, JsonReportsEveryKnownNumber) {
  const fs::path dir = DirectoryWithResult();
  fs::create_directory(dir / "run");
  // Moving the result into run/ checks that history.dat is read beside the given result path, not
  // from the working directory.
  fs::rename(dir / "Result.dat", dir / "run" / "Result.dat");
  WriteText(dir / "run" / "history.dat", "1.00E+08\r\n");
  const Outcome o = Lumiresult(dir, {"--json", "run/Result.dat"});
  ASSERT_EQ(o.status, 0) << o.err;
  QJsonParseError error;
  const QJsonObject json =
      QJsonDocument::fromJson(QByteArray::fromStdString(o.out), &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << o.out;

  EXPECT_EQ(json["histories"].toDouble(), 1e8);
  const QJsonObject images = json["images"].toObject();
  const struct {
    const char* kind;
    double total, max, mean;
  } expected[] = {{"primary", 1'050'000, 110, 105},
                  {"scattered", 676'000, 40, 40},
                  {"all", 1'726'000, 150, 145}};
  const QJsonObject roi = json["roi"].toObject();
  for (const auto& e : expected) {
    EXPECT_EQ(images[e.kind]["total_keV"].toDouble(), e.total) << e.kind;
    EXPECT_EQ(images[e.kind]["max_keV"].toDouble(), e.max) << e.kind;
    EXPECT_DOUBLE_EQ(roi[e.kind]["mean_keV"].toDouble(), e.mean) << e.kind;
  }
  EXPECT_NEAR(roi["primary"]["sd_keV"].toDouble(), ROI_SD, 1e-12);
  // Scattered is 40 in every ROI cell, so its SD is 0. For the same reason, the all-photon SD
  // equals the primary's.
  EXPECT_EQ(roi["scattered"]["sd_keV"].toDouble(), 0);
  EXPECT_NEAR(roi["all"]["sd_keV"].toDouble(), ROI_SD, 1e-12);
  // With no --roi, the report uses the ROI at x 15 cm with width 2 cm.
  EXPECT_EQ(roi["x_cm"].toDouble(), 15);
  EXPECT_EQ(roi["width_cm"].toDouble(), 2);
  EXPECT_EQ(roi["cells"].toInt(), 100);
  EXPECT_DOUBLE_EQ(roi["spr"].toDouble(), 40.0 / 105);
  EXPECT_DOUBLE_EQ(roi["scatter_fraction"].toDouble(), 40.0 / 145);
  const QJsonObject field = json["field"].toObject();
  EXPECT_EQ(field["cells"].toInt(), 10'000);
  EXPECT_DOUBLE_EQ(field["spr"].toDouble(), 301'000.0 / 1'050'000);
  EXPECT_DOUBLE_EQ(field["scatter_fraction"].toDouble(), 301'000.0 / 1'351'000);
}

TEST(Lumiresult, HistoriesUnknownSaysWhy) {
  const fs::path dir = DirectoryWithResult();
  const struct {
    const char* history;  // nullptr: no history.dat
    const char* shown;
  } cases[] = {
      {nullptr, "Histories: unknown (no history.dat)\n"},
      {"0.00E+00\r\n", "Histories: unknown (history.dat holds 0.00E+00, not a positive number)\n"},
      {"-1.00E+07\r\n",
       "Histories: unknown (history.dat holds -1.00E+07, not a positive number)\n"},
      {"\r\n", "Histories: unknown (history.dat holds no number)\n"},
      {"2.50E+06\r\n", "Histories: 2.5e+06\n"},
  };
  // Each case removes history.dat and writes the case's content, if any. Only the first line of
  // the text report is compared.
  for (const auto& c : cases) {
    fs::remove(dir / "history.dat");
    if (c.history) WriteText(dir / "history.dat", c.history);
    const Outcome o = Lumiresult(dir, {});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.substr(0, o.out.find('\n') + 1), c.shown);
  }
}

TEST(Lumiresult, OtherRoiTextReportAndNoHistoryFile) {
  const fs::path dir = DirectoryWithResult();
  // Cells 1..5 x 1..5: no primary, so the SPR is undefined.
  const Outcome corner = Lumiresult(dir, {"--json", "--roi", "0.5,0.5,1,1"});
  ASSERT_EQ(corner.status, 0) << corner.err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(corner.out)).object();
  // This directory has no history.dat, so histories is null and not 0.
  EXPECT_TRUE(json["histories"].isNull());
  EXPECT_EQ(json["roi"]["cells"].toInt(), 25);
  EXPECT_TRUE(json["roi"]["spr"].isNull());
  EXPECT_EQ(json["roi"]["scatter_fraction"].toDouble(), 1);

  const Outcome text = Lumiresult(dir, {});
  ASSERT_EQ(text.status, 0) << text.err;
  for (const char* part :
       {"Histories: unknown", "100 cells",
        // Without batch images the errors are the cells' estimates: 5.02519 / sqrt(100).
        "primary: mean 105.00 ± 0.50 (approx.), sample SD 5.02519",
        "scatter-to-primary ratio 0.3810 ± 0.0018 (approx.), scatter fraction 0.27586 ± 0.00096 "
        "(approx.)",
        "10000 cells", "scatter-to-primary ratio 0.28667 ± 0.00017 (approx.)"})
    EXPECT_NE(text.out.find(part), std::string::npos) << part << "\n" << text.out;
}

// The run record beside the result is reported only when it names that
// result's digest; otherwise the report says why it was left out.
TEST(Lumiresult, ReportsTheRunRecordThatNamesTheResult) {
  const fs::path dir = DirectoryWithResult();
  const std::string digest = lumora::sha256_of_file(dir / "Result.dat");
  const std::string spectrum =
      lumora::format_spectrum_record({std::string(64, 'c'), {100, 12, 2.5, 0, 0}, std::nullopt});
  // Builds a Result.json whose result_sha256 is the given digest, with a spectrum record of 100
  // kV, 12 degrees and 2.5 mm Al.
  auto record = [&](const std::string& sha256) {
    return R"({"mode": "parallel", "seed": 1, "histories": {"nominal": 1000000,
      "simulated": 999922}, "spectrum": )" +
           spectrum + R"(, "result_sha256": ")" + sha256 + "\"}";
  };
  const struct {
    std::optional<std::string> record;
    const char* status;
    const char* text;
  } cases[] = {
      {record(digest), "matches",
       "Run record: mode parallel, seed 1, 999922 histories simulated of 1000000 asked (each "
       "energy bin's count is truncated)\nSpectrum: 100 kV, 12°, 2.5 mmAl\n"},
      {record(std::string(64, '0')), "other_result",
       "Run record: Result.json describes another Result.dat (ignored)\n"},
      {std::nullopt, "absent", "Run record: none (Result.json is written by runs with options)\n"},
  };
  // Each case replaces Result.json. The text report, the JSON status, and the PNG's Description
  // text must all agree on whether the record was accepted.
  for (const auto& c : cases) {
    fs::remove(dir / "Result.json");
    if (c.record) WriteText(dir / "Result.json", *c.record);
    const Outcome text = Lumiresult(dir, {});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find(c.text), std::string::npos) << text.out;
    const Outcome json = Lumiresult(dir, {"--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const QJsonObject run = QJsonDocument::fromJson(QByteArray::fromStdString(json.out))
                                .object()["run_record"]
                                .toObject();
    EXPECT_EQ(run["status"].toString().toStdString(), c.status) << json.out;
    // The comparison with cases[0] holds only for the matching record: the other digest differs,
    // and an empty optional never equals a filled one.
    EXPECT_EQ(run.contains("mode"), c.record == cases[0].record) << json.out;
    const Outcome png = Lumiresult(dir, {"--png", "all.png"});
    ASSERT_EQ(png.status, 0) << png.err;
    EXPECT_EQ(QImage(QString::fromStdString((dir / "all.png").string())).text("Description"),
              c.record == cases[0].record ? "100 kV, 12°, 2.5 mmAl" : "");
    // The record's own fields are checked only when its digest names this Result.dat.
    if (c.record != cases[0].record) continue;
    EXPECT_EQ(run["seed"].toInt(), 1);
    EXPECT_EQ(run["histories"]["simulated"].toInt(), 999922);
    EXPECT_EQ(run["spectrum"]["description"].toString(), "100 kV, 12°, 2.5 mmAl");
    EXPECT_EQ(run["spectrum"]["tube_voltage_kv"].toDouble(), 100);
  }
}

// A run's set-up: named in one line when it differs from the default
// geometry, and given whole in the JSON report.
TEST(Lumiresult, NamesTheSetUpOfTheRun) {
  const fs::path dir = DirectoryWithResult();
  const std::string digest = lumora::sha256_of_file(dir / "Result.dat");
  const struct {
    const char* setup;
    const char* line;  // empty: no set-up line
  } cases[] = {
      {R"({"version": 1, "phantom": {"thickness_cm": 30}, "beam": {"field_cm": [10, 10]},
           "detector": {"air_gap_cm": 20}, "grid": {"ratio": 10}})",
       "Set-up: thickness 30 cm, field 10 × 10 cm, air gap 20 cm, grid 10:1\n"},
      {R"({"version": 1})", ""},
  };
  for (const auto& c : cases) {
    // The record names this Result.dat's digest, so its set-up is accepted.
    WriteText(dir / "Result.json", std::string(R"({"mode": "parallel", "setup": )") + c.setup +
                                       R"(, "result_sha256": ")" + digest + "\"}");
    const Outcome text = Lumiresult(dir, {});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.find("Set-up:") != std::string::npos, *c.line != 0) << text.out;
    if (*c.line) {
      EXPECT_NE(text.out.find(c.line), std::string::npos) << text.out;
    }
    const Outcome json = Lumiresult(dir, {"--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const QJsonObject setup = QJsonDocument::fromJson(QByteArray::fromStdString(json.out))
                                  .object()["run_record"]
                                  .toObject()["setup"]
                                  .toObject();
    EXPECT_EQ(setup["version"].toInt(), 1) << json.out;
    // Neither set-up gives a phantom width, yet both reports must show 30.
    EXPECT_EQ(setup["phantom"].toObject()["width_cm"].toDouble(), 30) << json.out;
    // The line ends in a newline and the JSON description does not, so one is appended before
    // comparing. With no line, both sides are empty.
    EXPECT_EQ(setup["description"].toString().toStdString() + (*c.line ? "\n" : ""),
              *c.line ? std::string(c.line).substr(strlen("Set-up: ")) : "")
        << json.out;
  }
}

std::vector<double> CsvLine(const std::string& text, int line) {
  std::istringstream in(text);
  std::string row;
  for (int k = 0; k <= line; ++k) std::getline(in, row);
  std::vector<double> values;
  std::istringstream fields(row);
  for (std::string field; std::getline(fields, field, ',');) values.push_back(std::stod(field));
  return values;
}

TEST(Lumiresult, ProfilesAveragedOverTheBand) {
  const fs::path dir = DirectoryWithResult();
  const Outcome row = Lumiresult(dir, {"--profile", "row", "75", "--width", "3"});
  ASSERT_EQ(row.status, 0) << row.err;
  // The header plus one line per cell of the 150 gives 151 newlines.
  EXPECT_EQ(row.out.substr(0, row.out.find('\n')), "position_cm,primary_keV,scattered_keV,all_keV");
  EXPECT_EQ(std::count(row.out.begin(), row.out.end(), '\n'), 151);
  // i = 75 over rows 74..76: primary 110, 100, 110.
  const std::vector<double> centre = CsvLine(row.out, 75);
  ASSERT_EQ(centre.size(), 4u);
  EXPECT_DOUBLE_EQ(centre[0], 14.9);
  EXPECT_DOUBLE_EQ(centre[1], 320.0 / 3);
  EXPECT_DOUBLE_EQ(centre[2], 40);
  EXPECT_DOUBLE_EQ(centre[3], 440.0 / 3);
  // Cell 10 lies outside the field and the ROI, so primary is 0 and scattered and all are 30.
  EXPECT_EQ(CsvLine(row.out, 10), (std::vector<double>{1.9, 0, 30, 30}));

  // Column 26 with width 5 at the field edge: columns 24..28, two of them without primary.
  const Outcome column = Lumiresult(dir, {"--profile", "column", "26", "--width", "5"});
  ASSERT_EQ(column.status, 0) << column.err;
  EXPECT_DOUBLE_EQ(CsvLine(column.out, 50)[1],
                   (100 + 110 + 100) / 5.0);  // j = 50: i + j even at 26
  // Row 1 with width 11 is cut to rows 1..6, all outside the field.
  const Outcome edge = Lumiresult(dir, {"--profile", "row", "1", "--width", "11"});
  EXPECT_EQ(CsvLine(edge.out, 75), (std::vector<double>{14.9, 0, 30, 30}));
}

// Four batches of the known result: each cell a quarter of its value, but the
// ROI's primary cells differ by DELTA[b] from batch to batch (summing to
// none). Their ROI sums 2625 + 100 DELTA[b] give the primary's total and mean
// errors sqrt(4/3 * 100000) and that / 100; the scattered ROI sums are 1000 in
// every batch, so SPR's error is R sqrt(4/3 * 100000) / 10500 with R = 40 / 105.
constexpr double DELTA[] = {1, -1, 2, -2};
// Only the ROI primary cells vary between batches, so this value is also the error of the primary
// image's total.
const double ROI_SUM_ERROR = std::sqrt(4.0 / 3 * 100000);

// Each batch holds a quarter of every known value, plus DELTA in the ROI's non-scattered cells.
// The npy file and a Result.json are written; the JSON names the digests of Result.dat and the
// npy, the batch count and the kinds. An empty string from write_batch_images means the write
// succeeded.
void WriteBatchesAndRecord(const fs::path& dir) {
  lumora::BatchImages b{4, {"primary", "scattered", "all", "all_e2"}, {}};
  b.values.resize(4 * 4 * lumora::IMAGE_CELLS);
  for (int batch = 0; batch < 4; ++batch)
    for (const lumora::ImageKind kind : lumora::ALL_IMAGE_KINDS)
      for (int j = 1; j <= 150; ++j)
        for (int i = 1; i <= 150; ++i)
          b.at(batch, lumora::image_index(kind), i - 1, j - 1) =
              Known(kind, i, j) / 4 +
              (kind != lumora::ImageKind::Scattered && InRoi(i, j) ? DELTA[batch] : 0);
  ASSERT_EQ(lumora::write_batch_images((dir / "Result.batches.npy").string(), b), "");
  WriteText(dir / "Result.json",
            R"({"mode": "parallel", "result_sha256": ")" +
                lumora::sha256_of_file(dir / "Result.dat") +
                R"(", "batch_images": {"file": "Result.batches.npy", "sha256": ")" +
                lumora::sha256_of_file(dir / "Result.batches.npy") +
                R"(", "batches": 4, "kinds": ["primary", "scattered", "all", "all_e2"]}})");
}

TEST(Lumiresult, ErrorsFromTheBatchImagesTheRecordNames) {
  const fs::path dir = DirectoryWithResult();
  WriteBatchesAndRecord(dir);
  const Outcome o = Lumiresult(dir, {"--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(o.out)).object();
  EXPECT_EQ(json["stderr"]["source"].toString(), "batches");
  EXPECT_EQ(json["stderr"]["batches"].toInt(), 4);
  const QJsonObject roi = json["roi"].toObject();
  EXPECT_DOUBLE_EQ(roi["spr"].toDouble(), 40.0 / 105);  // the existing keys as they were
  EXPECT_NEAR(roi["spr_stderr"].toDouble(), 40.0 / 105 * ROI_SUM_ERROR / 10500, 1e-12);
  EXPECT_NEAR(roi["primary"]["mean_keV_stderr"].toDouble(), ROI_SUM_ERROR / 100, 1e-10);
  EXPECT_NEAR(roi["primary"]["sum_keV_stderr"].toDouble(), ROI_SUM_ERROR, 1e-9);
  EXPECT_EQ(roi["scattered"]["mean_keV_stderr"].toDouble(), 0);
  EXPECT_NEAR(json["images"]["primary"]["total_keV_stderr"].toDouble(), ROI_SUM_ERROR, 1e-9);
  EXPECT_TRUE(json["field"]["spr_stderr"].isDouble());

  const Outcome text = Lumiresult(dir, {});
  ASSERT_EQ(text.status, 0) << text.err;
  // ROI_SUM_ERROR is about 365.1, shown as 370; divided by 100 cells it is 3.65, shown as 3.7. The
  // SPR error is 0.381 × 365.1 / 10500, about 0.013.
  for (const char* part : {"Standard errors: from 4 batches of histories",
                           "primary      1050000 ± 370 ", "primary: mean 105.0 ± 3.7, sample SD",
                           "scatter-to-primary ratio 0.381 ± 0.013, scatter fraction"})
    EXPECT_NE(text.out.find(part), std::string::npos) << part << "\n" << text.out;
  // With batch errors, no figure is marked as approximate.
  EXPECT_EQ(text.out.find("approx."), std::string::npos) << text.out;

  // The profile gains each point's error: a cell of the ROI, sqrt(4/3 * 10).
  const Outcome profile = Lumiresult(dir, {"--profile", "row", "75"});
  ASSERT_EQ(profile.status, 0) << profile.err;
  EXPECT_EQ(profile.out.substr(0, profile.out.find('\n')),
            "position_cm,primary_keV,scattered_keV,all_keV,primary_keV_stderr,scattered_keV_"
            "stderr,all_keV_stderr");
  const std::vector<double> centre = CsvLine(profile.out, 75);
  ASSERT_EQ(centre.size(), 7u);
  // The DELTA deviations 1, −1, 2, −2 square to 10. Scattered never varies, so its error is 0.
  EXPECT_NEAR(centre[4], std::sqrt(4.0 / 3 * 10), 1e-12);
  EXPECT_EQ(centre[5], 0);

  // A batch file that is not the one recorded is left out, and the report says why.
  WriteText(dir / "Result.batches.npy", "stale");
  // Overwriting the npy changes its digest, so the record's sha256 no longer matches.
  const Outcome stale = Lumiresult(dir, {"--json"});
  const QJsonObject staleJson =
      QJsonDocument::fromJson(QByteArray::fromStdString(stale.out)).object();
  EXPECT_EQ(staleJson["stderr"]["source"].toString(), "cells");
  EXPECT_TRUE(staleJson["stderr"]["reason"].toString().contains("SHA-256 differs"));
  EXPECT_TRUE(staleJson["images"]["primary"]["total_keV_stderr"].isNull());
  // The cell estimate is the ROI's sample SD over sqrt(100). The profile header, 46 characters
  // with its newline, has no error columns.
  EXPECT_NEAR(staleJson["roi"]["primary"]["mean_keV_stderr"].toDouble(), ROI_SD / 10, 1e-12);
  EXPECT_EQ(Lumiresult(dir, {"--profile", "row", "75"}).out.substr(0, 46),
            "position_cm,primary_keV,scattered_keV,all_keV\n");
}

TEST(Lumiresult, CsvFilesHoldTheValuesAsRead) {
  const fs::path dir = DirectoryWithResult();
  // The nested out/new directory does not exist beforehand, so writing the CSVs must create it.
  const Outcome o = Lumiresult(dir, {"--csv-dir", "out/new", "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string primary = ReadText(dir / "out/new" / "primary.csv");
  EXPECT_EQ(std::count(primary.begin(), primary.end(), '\n'), 150);
  std::vector<double> row26(150, 0);
  for (int i = 26; i <= 125; ++i) row26[i - 1] = Known(lumora::ImageKind::Primary, i, 26);
  // Prepending a newline makes the line index equal the row number j. Element 74 is cell i = 75.
  EXPECT_EQ(CsvLine("\n" + primary, 26), row26);
  EXPECT_EQ(CsvLine("\n" + ReadText(dir / "out/new" / "scattered.csv"), 75)[74], 40);
  EXPECT_EQ(CsvLine("\n" + ReadText(dir / "out/new" / "all.csv"), 75)[74], 140);  // (75 + 75) even
}

TEST(Lumiresult, PngGreyLevelsOnTheCommonOrOwnScale) {
  const fs::path dir = DirectoryWithResult();
  const struct {
    std::vector<std::string> args;
    int zoom;
    int grey100, grey110, greyOutside;  // cells (26, 26), (27, 26), (1, 1)
  } cases[] = {
      // Common maximum 150: 255 - 255 * 100/150 = 85, 255 - 187 = 68.
      {{"--png", "p.png", "--kind", "primary"}, 1, 85, 68, 255},
      // Own maximum 110: 255 - 231.82 = 23.
      {{"--png", "p.png", "--kind", "primary", "--scale", "own", "--zoom", "3"}, 3, 23, 0, 255},
      // Scattered: 30 of 150 in these cells, 255 - 51.
      {{"--png", "p.png", "--kind", "scattered"}, 1, 204, 204, 204},
      // All photons, default: 130 and 140 of 150; 30 of 150 outside is 204.
      {{"--png", "p.png"}, 1, 34, 17, 204},
  };
  for (const auto& c : cases) {
    const Outcome o = Lumiresult(dir, c.args);
    ASSERT_EQ(o.status, 0) << o.err;
    const QImage png(QString::fromStdString((dir / "p.png").string()));
    ASSERT_EQ(png.width(), 150 * c.zoom);
    ASSERT_EQ(png.height(), 150 * c.zoom);
    const int z = c.zoom;
    // Pixel (25z, 25z) is the top-left of cell (26, 26). The second pixel is the bottom-right of
    // cell (27, 26), which shows that zoom fills the whole z × z block, with row 1 on top.
    EXPECT_EQ(qGray(png.pixel(25 * z, 25 * z)), c.grey100);
    EXPECT_EQ(qGray(png.pixel(26 * z + z - 1, 25 * z + z - 1)), c.grey110);
    // Cell (1, 1) has primary 0, which is white, and scattered and all 30, which is 204 on the
    // common maximum of 150.
    EXPECT_EQ(qGray(png.pixel(0, 0)), c.greyOutside);
    fs::remove(dir / "p.png");
  }
}

TEST(Lumiresult, BadOptionsExitTwoAndWriteNothing) {
  const fs::path dir = DirectoryWithResult();
  const std::vector<std::string> cases[] = {
      {"--frobnicate"},
      {"--roi"},
      {"--roi", "15,15,2"},
      {"--roi", "15,15,-1,2"},
      {"--profile", "diagonal", "3"},
      {"--profile", "row", "151"},
      {"--profile", "row", "0"},
      {"--profile", "row"},
      {"--profile", "row", "5", "--width", "4"},
      {"--width", "3"},
      {"--kind", "primary"},
      {"--png", "p.png", "--kind", "bones"},
      {"--png", "p.png", "--scale", "log"},
      {"--png", "p.png", "--zoom", "0"},
      {"--png", "p.png", "--zoom", "2x"},
      {"--json", "--profile", "row", "3"},
      {"Result.dat", "other.dat"},
      {"--roi", "15,15,0.1,0.1"},  // between cell centres
      {"--roi", "45,15,2,2"},      // beside the image
  };
  // --csv-dir out is added to every case. The directory and PNG checks after the loop then show
  // that every option is checked before anything is written. Bad options exit with 2, and
  // unreadable or unwritable files exit with 1.
  for (const auto& args : cases) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--csv-dir", "out"});
    const Outcome o = Lumiresult(dir, all);
    EXPECT_EQ(o.status, 2) << all[0] << " " << (all.size() > 1 ? all[1] : "");
    EXPECT_NE(o.err.find("lumiresult: "), std::string::npos);
    EXPECT_EQ(o.out, "");
  }
  EXPECT_FALSE(fs::exists(dir / "out"));
  EXPECT_FALSE(fs::exists(dir / "p.png"));
}

TEST(Lumiresult, UnreadableResultNamesFileAndItem) {
  const fs::path dir = lumora::test::ScratchDirectory();
  std::string text = fixture::EngineLayout(Known);
  const struct {
    const char* name;
    std::string content;
    const char* errorPart;
  } cases[] = {
      {"short.dat", text.substr(0, text.size() / 2),
       "short.dat holds too few numbers (67503 needed"},
      {"bad.dat", text.replace(text.find(".300E+02"), 8, ".3x0E+02"),
       "of bad.dat, \".3x0E+02\", is not a number"},
  };
  for (const auto& c : cases) {
    WriteText(dir / c.name, c.content);
    const Outcome o = Lumiresult(dir, {c.name, "--csv-dir", "out", "--png", "p.png"});
    EXPECT_EQ(o.status, 1) << c.name;
    EXPECT_NE(o.err.find(c.errorPart), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
  }
  // This directory holds only short.dat and bad.dat, so the default Result.dat is missing.
  const Outcome missing = Lumiresult(dir, {});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "lumiresult: Result.dat was not found: run the simulation first\n");
  EXPECT_FALSE(fs::exists(dir / "out"));
  EXPECT_FALSE(fs::exists(dir / "p.png"));
}

// Names in the directory, sorted: a temporary left behind shows here.
std::vector<std::string> Names(const fs::path& dir) {
  // Sorting makes the lists comparable whatever order directory_iterator returns.
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The outputs of one run are written all or nothing: a refused one keeps
// every earlier file and leaves no temporary.
TEST(Lumiresult, RefusedOutputKeepsEveryEarlierFile) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* refused;
  } cases[] = {
      {"all.csv is a directory", {"--csv-dir", "out"}, "all.csv"},
      {"read-only PNG", {"--csv-dir", "out", "--png", "out/ro.png"}, "read-only"},
  };
  for (const auto& c : cases) {
    const fs::path dir = DirectoryWithResult();
    fs::create_directory(dir / "out");
    WriteText(dir / "out/primary.csv", "earlier primary");
    WriteText(dir / "out/scattered.csv", "earlier scattered");
    // Only the first case has two arguments. Making all.csv a directory lets primary.csv and
    // scattered.csv be written before the third write fails.
    if (c.args.size() == 2) {
      fs::create_directory(dir / "out/all.csv");
    } else {
      WriteText(dir / "out/ro.png", "earlier picture");
      fs::permissions(dir / "out/ro.png", fs::perms(0444));
    }
    const std::vector<std::string> before = Names(dir / "out");
    const Outcome o = Lumiresult(dir, c.args);
    EXPECT_EQ(o.status, 1) << c.what;
    EXPECT_NE(o.err.find(c.refused), std::string::npos) << c.what << ": " << o.err;
    EXPECT_EQ(o.out, "") << c.what;
    EXPECT_EQ(ReadText(dir / "out/primary.csv"), "earlier primary") << c.what;
    EXPECT_EQ(ReadText(dir / "out/scattered.csv"), "earlier scattered") << c.what;
    // The same names before and after show that no temporary was left and no new file appeared.
    EXPECT_EQ(Names(dir / "out"), before) << c.what;
  }
}

TEST(Lumiresult, OutputThatIsAnInputIsRefused) {
  const fs::path dir = DirectoryWithResult();
  WriteText(dir / "history.dat", "1.00E+07\r\n");
  WriteText(dir / "Result.json", "{}\n");
  // A hard link, a symlink named all.csv, and a copy passed as the result path are all refused. In
  // the copy's case, the refused output is the primary.csv that --csv-dir . would write over the
  // input.
  fs::create_hard_link(dir / "Result.dat", dir / "hard.png");
  fs::create_directory(dir / "linked");
  fs::create_symlink("../Result.dat", dir / "linked" / "all.csv");
  fs::copy_file(dir / "Result.dat", dir / "primary.csv");
  const std::string result = ReadText(dir / "Result.dat");
  const std::vector<std::string> cases[] = {
      {"--png", "Result.dat"},
      {"--png", "hard.png"},
      {"--png", "history.dat", "--json"},  // the report reads it
      {"--png", "Result.json"},
      {"--csv-dir", "linked"},
      {"--csv-dir", ".", "--png", "p.png", "--json", "primary.csv"},
  };
  for (const auto& args : cases) {
    const Outcome o = Lumiresult(dir, args);
    EXPECT_EQ(o.status, 2) << args[1];
    // The message must start with the option whose output clashes.
    EXPECT_EQ(o.err.rfind("lumiresult: " + args[0] + ": ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find("is the same file as the"), std::string::npos) << o.err;
    EXPECT_EQ(ReadText(dir / "Result.dat"), result) << args[1];
    EXPECT_EQ(ReadText(dir / "history.dat"), "1.00E+07\r\n") << args[1];
    EXPECT_EQ(ReadText(dir / "Result.json"), "{}\n") << args[1];
    EXPECT_FALSE(fs::exists(dir / "p.png"));
  }
}

// Without --json, --roi or --profile, files alone are listed, not the report;
// a file that is standard output gets no line after its bytes.
TEST(Lumiresult, FilesAloneAreListed) {
  const fs::path dir = DirectoryWithResult();
  const Outcome o = Lumiresult(dir, {"--csv-dir", "out", "--png", "p.png"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out,
            "wrote out/primary.csv\nwrote out/scattered.csv\nwrote out/all.csv\nwrote p.png\n");
  const Outcome withRoi = Lumiresult(dir, {"--png", "p.png", "--roi", "15,15,4,4"});
  // The ROI 15,15,4,4 cm spans 20 × 20 cells, and --roi brings the report back.
  EXPECT_NE(withRoi.out.find("400 cells"), std::string::npos) << withRoi.out;

  // Standard output a pipe, reached through a link in the scratch directory.
  fs::create_symlink("/dev/stdout", dir / "stdout.png");
  const std::string command =
      "cd '" + dir.string() + "' && '" LUMIRESULT_PATH "' --png stdout.png | cat >piped.png";
  ASSERT_EQ(std::system(command.c_str()), 0);
  QImage piped;
  const std::string bytes = ReadText(dir / "piped.png");
  ASSERT_TRUE(piped.loadFromData(QByteArray::fromStdString(bytes), "PNG")) << bytes.size();
  // The piped bytes must equal the p.png written earlier with the same defaults. The link must
  // still be a link afterwards, not replaced by a file.
  EXPECT_EQ(piped, QImage(QString::fromStdString((dir / "p.png").string())));
  EXPECT_TRUE(fs::is_symlink(dir / "stdout.png"));
}

TEST(Lumiresult, UnwritableOutputFailsWithOne) {
  const fs::path dir = DirectoryWithResult();
  // A plain file named taken makes taken/csv impossible to create. This is a failure at write
  // time, so the exit status is 1, not 2.
  WriteText(dir / "taken", "a file where the directory should go");
  const Outcome o = Lumiresult(dir, {"--csv-dir", "taken/csv"});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("taken/csv"), std::string::npos) << o.err;
  EXPECT_EQ(o.out, "");
}

}  // namespace
