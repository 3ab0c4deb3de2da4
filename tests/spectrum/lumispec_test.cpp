#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "attenuation_fixture.h"
#include "formats/spectrum_file.h"
#include "spectrum/attenuation_table.h"
#include "spectrum/beam_quality.h"
#include "spectrum/tucker_model.h"
#include "test_files.h"

namespace lumora {
namespace {

struct Outcome {
  int status;
  std::string out, err;
};

// Runs the built lumispec (or another copy, `program`) in `dir` with the given arguments.
Outcome Lumispec(const std::filesystem::path& dir, const std::vector<std::string>& args,
                 const std::filesystem::path& program = LUMISPEC_PATH) {
  std::string command = "cd '" + dir.string() + "' && '" + program.string() + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " >stdout.txt 2>stderr.txt";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::ReadText(dir / "stdout.txt"),
          test::ReadText(dir / "stderr.txt")};
}

std::filesystem::path DirectoryWithTable() {
  const auto dir = test::ScratchDirectory();
  test::WriteText(dir / "Mus2018.dat", test::FixtureFileText());
  return dir;
}

std::string Expected(const TubeSettings& settings) {
  SpectrumTables tables;
  EXPECT_EQ(ComputeTuckerSpectrum(settings, test::FixtureTable(), tables), SpectrumRefusal::None);
  return format_spectrum_file(tables.Spectrum);
}

TEST(Lumispec, WritesTheSpectrumFileOfTheWriter) {
  const auto dir = DirectoryWithTable();
  const Outcome to_stdout = Lumispec(dir, {"--kv", "100", "--angle", "12", "--inherent", "2.5"});
  EXPECT_EQ(to_stdout.status, 0) << to_stdout.err;
  EXPECT_EQ(to_stdout.err, "");
  EXPECT_EQ(to_stdout.out, Expected({100, 12, 2.5, 0, 0}));

  std::filesystem::rename(dir / "Mus2018.dat", dir / "table.txt");
  const Outcome to_file =
      Lumispec(dir, {"-o", "P_Spectrum.dat", "--cu", "0.1", "--al", "1", "--kv", "80.5",
                     "--inherent", "+1", "--angle", "1.6e1", "--table", "table.txt"});
  EXPECT_EQ(to_file.status, 0) << to_file.err;
  EXPECT_EQ(to_file.out, "");
  EXPECT_EQ(test::ReadText(dir / "P_Spectrum.dat"), Expected({80.5, 16, 1, 1, 0.1}));
}

BeamQuality ExpectedQuality(const TubeSettings& settings) {
  SpectrumTables tables;
  EXPECT_EQ(ComputeTuckerSpectrum(settings, test::FixtureTable(), tables), SpectrumRefusal::None);
  BeamQuality q;
  EXPECT_EQ(ComputeBeamQuality(tables.Spectrum, test::FixtureTable(), q), "");
  return q;
}

// The number after "key": in a one-line JSON object.
double JsonNumber(const std::string& json, const std::string& key) {
  const std::size_t at = json.find("\"" + key + "\": ");
  EXPECT_NE(at, std::string::npos) << key << " in " << json;
  return at == std::string::npos ? std::nan("") : std::stod(json.substr(at + key.size() + 4));
}

TEST(Lumispec, JsonAndReportGiveTheBeamQualityAndOWritesTheSpectrumBeside) {
  const auto dir = DirectoryWithTable();
  const TubeSettings settings{70, 20, 2.5, 0.5, 0.05};
  const BeamQuality q = ExpectedQuality(settings);
  const std::vector<std::string> args = {"--kv", "70",   "--angle", "20",   "--inherent",
                                         "2.5",  "--al", "0.5",     "--cu", "0.05"};

  std::vector<std::string> json_args = args;
  json_args.insert(json_args.end(), {"--json", "-o", "P_Spectrum.dat"});
  const Outcome json = Lumispec(dir, json_args);
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out.front(), '{');
  EXPECT_EQ(json.out.substr(json.out.size() - 2), "}\n");
  const struct {
    const char* key;
    double value, precision;
  } figures[] = {{"mean_energy_keV", q.mean_energy_kev, 5e-4},
                 {"hvl1_mm_al", q.hvl1_mm_al, 5e-5},
                 {"hvl2_mm_al", q.hvl2_mm_al, 5e-5},
                 {"homogeneity", q.homogeneity, 5e-5},
                 {"hvl1_mm_cu", q.hvl1_mm_cu, 5e-5},
                 {"effective_energy_keV", q.effective_energy_kev, 5e-4},
                 {"kerma_per_fluence_pGy_cm2", q.kerma_per_fluence_pgy_cm2, 1e-6}};
  for (const auto& f : figures) EXPECT_NEAR(JsonNumber(json.out, f.key), f.value, f.precision);
  EXPECT_EQ(std::count(json.out.begin(), json.out.end(), ':'), 7);
  EXPECT_EQ(test::ReadText(dir / "P_Spectrum.dat"), Expected(settings));

  std::vector<std::string> report_args = args;
  report_args.push_back("--report");
  const Outcome report = Lumispec(dir, report_args);
  EXPECT_EQ(report.status, 0) << report.err;
  char hvl1[32];
  std::snprintf(hvl1, sizeof hvl1, "%.2f mm Al", q.hvl1_mm_al);
  for (const std::string& part :
       std::vector<std::string>{"70 kV", "first half-value layer", std::string(hvl1), "homogeneity",
                                "mm Cu", "effective energy", "pGy cm2"})
    EXPECT_NE(report.out.find(part), std::string::npos) << part << " in\n" << report.out;
  EXPECT_EQ(report.out.find("E+"), std::string::npos) << "no spectrum on standard output";
}

TEST(Lumispec, BeamQualityOfATableWithoutAirCoefficientsExitsWithOne) {
  const auto dir = test::ScratchDirectory();
  auto records = test::FixtureRecords();
  for (auto& r : records) r[4] = "0";
  test::WriteText(dir / "Mus2018.dat", test::JoinRecords(records, ",", "\r\n"));
  const Outcome run =
      Lumispec(dir, {"--kv", "80", "--angle", "12", "--inherent", "2.5", "--json", "-o", "s.dat"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("field 5"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(std::filesystem::exists(dir / "s.dat"));
}

TEST(Lumispec, BadInputExitsWithTwoAndWritesNothing) {
  const auto dir = DirectoryWithTable();
  const std::vector<std::string> good = {"--kv", "100", "--angle", "12", "--inherent", "2.5"};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = good;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {with({"--kv", "29.9"}), "tube voltage"},
      {with({"--kv", "150.1"}), "tube voltage"},
      {with({"--kv", "abc"}), "'abc' of --kv is not a number"},
      {with({"--kv", "100kV"}), "not a number"},
      {with({"--kv", ""}), "not a number"},
      {with({"--angle", "0.5"}), "target angle"},
      {with({"--angle", "90"}), "below 90 degrees"},
      {with({"--inherent", "0.5"}), "inherent filtration"},
      {with({"--inherent", "-1"}), "inherent filtration"},
      {with({"--al", "-1"}), "negative"},
      {with({"--cu", "1e5"}), "No photons"},
      {with({"--frobnicate", "1"}), "unknown option '--frobnicate'"},
      {with({"--cu"}), "--cu needs a value"},
      {with({"--json", "--report"}), "cannot be combined"},
      {{"--kv", "100", "--inherent", "2.5"}, "--angle is required"},
      {{}, "--kv is required"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    std::vector<std::string> args = {"-o", "out.dat"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = Lumispec(dir, args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.dat"));
  }
}

TEST(Lumispec, OutputOverTheTableReadIsRefused) {
  const auto dir = DirectoryWithTable();
  std::filesystem::copy_file(dir / "Mus2018.dat", dir / "t.dat");
  std::filesystem::create_symlink("t.dat", dir / "link.dat");
  const std::vector<std::string> cases[] = {
      {"-o", "Mus2018.dat"},  // the default table
      {"--table", "t.dat", "-o", "./t.dat"},
      {"--table", "t.dat", "-o", "link.dat"},
  };
  for (const auto& extra : cases) {
    std::vector<std::string> args = {"--kv", "100", "--angle", "12", "--inherent", "2.5"};
    args.insert(args.end(), extra.begin(), extra.end());
    const Outcome run = Lumispec(dir, args);
    EXPECT_EQ(run.status, 2) << extra[1];
    EXPECT_EQ(run.err.rfind("lumispec: -o: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("is the same file as the table read"), std::string::npos) << run.err;
    EXPECT_EQ(test::ReadText(dir / "Mus2018.dat"), test::FixtureFileText());
    EXPECT_EQ(test::ReadText(dir / "t.dat"), test::FixtureFileText());
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.dat"));
  }
}

// Without --table the table is Mus2018.dat of the current directory, else the one
// installed with the program: ../share/lumora from its directory, or beside it.
TEST(Lumispec, DefaultTableIsTheCurrentDirectorysElseTheInstalledOne) {
  const std::vector<std::string> args = {"--kv", "100", "--angle", "12", "--inherent", "2.5"};
  const auto prefix = test::ScratchDirectory();
  std::filesystem::create_directories(prefix / "bin");
  std::filesystem::copy_file(LUMISPEC_PATH, prefix / "bin" / "lumispec");
  const auto program = prefix / "bin" / "lumispec";
  const auto empty = prefix / "work";
  std::filesystem::create_directories(empty);

  const Outcome missing = Lumispec(empty, args, program);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("Mus2018.dat"), std::string::npos) << missing.err;
  EXPECT_EQ(missing.out, "");

  const auto data = prefix / "share" / "lumora";
  std::filesystem::create_directories(data);
  for (const char* name : {"Water.mix", "Water.xfs"}) test::WriteText(data / name, "");
  test::WriteText(data / "Mus2018.dat", test::FixtureFileText());
  const Outcome installed = Lumispec(empty, args, program);
  EXPECT_EQ(installed.status, 0) << installed.err;
  EXPECT_EQ(installed.out, Expected({100, 12, 2.5, 0, 0}));

  test::WriteText(empty / "Mus2018.dat", "0.5,1,2,oops\r\n");
  EXPECT_EQ(Lumispec(empty, args, program).status, 1);  // the current directory's comes first
}

TEST(Lumispec, UnreadableOrNegativeTableExitsWithOne) {
  const auto dir = test::ScratchDirectory();
  test::WriteText(dir / "Mus2018.dat", "0.5,1,2,oops\r\n");
  const Outcome broken = Lumispec(dir, {"--kv", "100", "--angle", "12", "--inherent", "2.5"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("record 1, field 4: 'oops' is not a number"), std::string::npos)
      << broken.err;
  auto records = test::FixtureRecords();
  records[99][3] = "-0.25";
  test::WriteText(dir / "Mus2018.dat", test::JoinRecords(records, ",", "\r\n"));
  const Outcome negative =
      Lumispec(dir, {"--kv", "100", "--angle", "12", "--inherent", "2.5", "-o", "s.dat"});
  EXPECT_EQ(negative.status, 1);
  EXPECT_NE(negative.err.find("Mus2018.dat', record 100, field 4: the coefficient '-0.25' is "
                              "negative"),
            std::string::npos)
      << negative.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "s.dat"));
}

TEST(Lumispec, HelpExplainsEveryOption) {
  const Outcome help = Lumispec(test::ScratchDirectory(), {"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option :
       {"--kv", "--angle", "--inherent", "--al", "--cu", "--table", "-o", "--json", "--report",
        "hvl1_mm_al", "kerma_per_fluence_pGy_cm2", "Exit status"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace lumora
