// End-to-end runs of the built Lumicore-1 in a directory of fixture files,
// with standard input fed from a file and the clock fields masked.
#include "run/driver.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <thread>

#include "engine_test_files.h"
#include "formats/result_file.h"
#include "formats/run_record_file.h"
#include "formats/sha256_file.h"
#include "scoring/tally.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::ScratchDirectory;
using test::WriteText;

TEST(BinPhotons, TruncatedProductInSixtyFourBits) {
  EXPECT_EQ(bin_photon_count(0.0123f, 1.0e7f), 122999);  // 0.0122999996... * 1e7
  EXPECT_EQ(bin_photon_count(1.0f, 3.0e9f), 3000000000LL);
  EXPECT_EQ(bin_photon_count(0.5f, 1.0e10f), 5000000000LL);
  EXPECT_EQ(bin_photon_count(1.0e-4f, 1000.0f), 0);
  EXPECT_EQ(bin_photon_count(0.5f, -1000.0f), -500);
}

struct EngineRun {
  int status;
  std::string out;
  std::string err;
};

EngineRun run_engine_in(const fs::path& dir, const std::string& input,
                        const std::string& args = "") {
  WriteText(dir / "stdin.txt", input);
  const std::string command = "cd '" + dir.string() + "' && LC_ALL=C.UTF-8 '" LUMICORE_EXE "' " +
                              args + " < stdin.txt > stdout.txt 2> stderr.txt";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(dir / "stdout.txt"),
          ReadText(dir / "stderr.txt")};
}

std::string mask_clock(const std::string& out) {
  static const std::regex clock("=( \\d|1\\d|2[0-3]):( \\d|[1-5]\\d):( \\d|[1-5]\\d)\n");
  return std::regex_replace(out, clock, "=hh:mm:ss\n");
}

const std::string kStartPrompt = "        ---  Enter キーを押すとスタートします ---\n";
const std::string kEndPrompt = "  ---      Enter キーを押して下さい     ---\n";
const std::string kBanner =
    " \n"
    "      ******    モンテカルロシミュレーション    ******\n"
    " \n"
    "      30×30×20 cm の直方体水ファントムの中央に\n"
    "      FSD = 80 cm, 照射野 20×20 cm でＸ線束が入射した時\n"
    "      ファントムの反対側に射出する一次線光子および\n"
    "      散乱線光子の強度（光子数×光子エネルギー）の\n"
    "      ２次元分布（被写体コントラスト）を求める\n"
    " \n"
    "            シミュレーションが終了するまで\n"
    "      このウィンドウ上での操作は行なわないで下さい\n"
    " \n" +
    kStartPrompt;
const std::string kStart =
    " \n"
    " <<< Monte Carlo Simulation >>>\n"
    " 開始時刻 =hh:mm:ss\n";
const std::string kReport =
    " \n"
    " 開始時刻 =hh:mm:ss\n"
    " 終了時間 =hh:mm:ss\n"
    " \n";
const std::string kClosing =
    " \n"
    "  ---   シミュレーションが終了しました  ---\n" +
    kEndPrompt + "Stop - Program terminated.\n";

// A dialogue as --batch shows it: without the two prompts for Enter.
std::string without_prompts(std::string dialogue) {
  for (const std::string& prompt : {kStartPrompt, kEndPrompt}) {
    const std::size_t at = dialogue.find(prompt);
    if (at != std::string::npos) dialogue.erase(at, prompt.size());
  }
  return dialogue;
}

// Fixture tables, a spectrum and a number of histories in a fresh directory
// (the test's scratch directory unless another is given).
fs::path prepared_dir(const std::map<int, std::string>& spectrum, const std::string& histories,
                      const fs::path& dir = ScratchDirectory()) {
  fs::create_directories(dir);
  test::copy_water_tables(dir);
  WriteText(dir / "P_Spectrum.dat", test::spectrum_text(spectrum));
  WriteText(dir / "history.dat", histories + "\r\n");
  return dir;
}

// Bin 1 is never simulated, bin 5 is empty and bin 6's count is below 1:
// progress lines for bins 4 and 120 only.
const std::map<int, std::string> kSkippingSpectrum = {
    {1, "  5.000E-01"}, {4, "  1.000E+00"}, {6, "  1.000E-04"}, {120, "  5.000E-01"}};
// The console text of a run on it (clock times masked).
const std::string kSkippingDialogue = kBanner + kStart +
                                      " *   4 / 120  を処理中\n"
                                      " * 120 / 120  を処理中\n" +
                                      kReport + kClosing;

TEST(Dialogue, RunWithSkippedBins) {
  const fs::path dir = prepared_dir(kSkippingSpectrum, "1.00E+03");
  const EngineRun run = run_engine_in(dir, "typed text\n\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(mask_clock(run.out), kBanner + kStart +
                                     " *   4 / 120  を処理中\n"
                                     " * 120 / 120  を処理中\n" +
                                     kReport + kClosing);
  const std::string result = ReadText(dir / "Result.dat");
  EXPECT_EQ(result.size(), 675912u);
  EXPECT_NE(result.find("  .600E+02"), std::string::npos) << "60 keV primaries were scored";
}

TEST(Dialogue, EndOfInputCountsAsEnter) {
  const fs::path dir = prepared_dir(kSkippingSpectrum, "1.00E+02");
  const EngineRun run = run_engine_in(dir, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(mask_clock(run.out), kSkippingDialogue);
}

TEST(Dialogue, TwoRunsWriteIdenticalResults) {
  const std::map<int, std::string> spectrum = {
      {60, "  4.000E-01"}, {120, "  1.000E+00"}, {200, "  2.500E-01"}};
  const fs::path dir = prepared_dir(spectrum, "4.00E+03");
  ASSERT_EQ(run_engine_in(dir, "\n\n").status, 0);
  const std::string first = ReadText(dir / "Result.dat");
  ASSERT_EQ(run_engine_in(dir, "\n\n").status, 0);
  EXPECT_EQ(ReadText(dir / "Result.dat"), first);
  EXPECT_EQ(first.size(), 675912u);
}

// --lang en: the same dialogue line by line in English, the same exact engine.
TEST(Dialogue, LangEnglishGivesTheDialogueInEnglishAndTheSameResult) {
  const fs::path dir = prepared_dir(kSkippingSpectrum, "1.00E+03");
  ASSERT_EQ(run_engine_in(dir, "").status, 0);
  const std::string japanese = ReadText(dir / "Result.dat");
  const EngineRun run = run_engine_in(dir, "", "--lang en");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(mask_clock(run.out),
            " \n"
            "      ******    Monte Carlo simulation    ******\n"
            " \n"
            "      An X-ray beam enters the centre of a\n"
            "      30 x 30 x 20 cm water phantom (FSD = 80 cm,\n"
            "      field 20 x 20 cm). The program computes the\n"
            "      two-dimensional distribution (subject contrast)\n"
            "      of the intensity (photons x photon energy) of the\n"
            "      primary and scattered photons leaving the far side.\n"
            "            Do not use this window until\n"
            "            the simulation has finished.\n"
            " \n"
            "        ---  Press Enter to start  ---\n"
            " \n"
            " <<< Monte Carlo Simulation >>>\n"
            " Start time =hh:mm:ss\n"
            " *   4 / 120  in progress\n"
            " * 120 / 120  in progress\n"
            " \n"
            " Start time =hh:mm:ss\n"
            " End time   =hh:mm:ss\n"
            " \n"
            " \n"
            "  ---   The simulation has finished   ---\n"
            "  ---          Press Enter            ---\n"
            "Stop - Program terminated.\n");
  EXPECT_EQ(ReadText(dir / "Result.dat"), japanese);
  EXPECT_TRUE(fs::exists(dir / "Result.json"));
  const EngineRun batch = run_engine_in(dir, "", "--batch --lang=en");
  EXPECT_EQ(batch.out.find("Press Enter"), std::string::npos);
  EXPECT_NE(batch.out.find("The simulation has finished"), std::string::npos);
}

ClockTime fixed_clock() {
  return {9, 5, 3};
}

// In-process runs, so that what is left of standard input can be seen:
// --batch reads none of it and shows the same text without the two prompts
// for Enter.
TEST(Dialogue, BatchSkipsBothWaitsAndTheirPrompts) {
  const fs::path dir = prepared_dir(kSkippingSpectrum, "1.00E+03");
  std::string results[2];
  std::string outputs[2];
  for (const bool batch : {false, true}) {
    std::istringstream in("first\nsecond\nleft over\n");
    std::ostringstream out;
    std::ostringstream err;
    const EngineConsole console{in, out, err, ConsoleEncoding::Utf8, fixed_clock};
    EngineOptions options;
    options.batch = batch;
    ASSERT_EQ(run_engine(console, dir, options), 0);
    EXPECT_EQ(err.str(), "");
    std::string rest;
    std::getline(in, rest, '\0');
    EXPECT_EQ(rest, batch ? "first\nsecond\nleft over\n" : "left over\n");
    outputs[batch] = out.str();
    results[batch] = ReadText(dir / "Result.dat");
  }
  EXPECT_EQ(mask_clock(outputs[0]), kBanner + kStart +
                                        " *   4 / 120  を処理中\n"
                                        " * 120 / 120  を処理中\n" +
                                        kReport + kClosing);
  EXPECT_EQ(outputs[1], without_prompts(outputs[0]));
  EXPECT_EQ(results[1], results[0]);
}

// A bad command line is refused before anything is read or written: the
// problem and the usage on standard error, exit status 2. --help shows the
// usage on standard output whatever stands beside it, unless any of that is refused.
TEST(CommandLine, BadArgumentsShowTheUsageAndExitWithTwo) {
  const struct {
    const char* args;
    const char* problem;
  } cases[] = {
      {"--fast", "unknown argument '--fast'"},
      {"--threads 0", "--threads takes a whole number from 1 to 256 or auto, not '0'"},
      {"--threads", "--threads needs a value: a number of workers or auto"},
      {"--batch extra", "unknown argument 'extra'"},
      {"--seed 3", "--seed applies to the parallel mode: give --threads N or --threads auto"},
      {"--help --batch=", "unknown argument '--batch='"},
      {"--lang fr --threads 0", "--lang takes ja or en, not 'fr'"},
      {"--estimator", "--estimator takes analog or forced, not ''"},
  };
  for (const auto& c : cases) {
    const fs::path dir = prepared_dir(kSkippingSpectrum, "1.00E+03");
    const EngineRun run = run_engine_in(dir, "\n\n", c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
    EXPECT_EQ(run.err, "Lumicore-1: " + std::string(c.problem) + "\n\n" + std::string(ENGINE_USAGE))
        << c.args;
    EXPECT_FALSE(fs::exists(dir / "Result.dat")) << c.args;
  }
  for (const char* args : {"--help", "--batch --help", "--help --threads 2 --lang en"}) {
    const EngineRun help = run_engine_in(ScratchDirectory(), "", args);
    EXPECT_EQ(help.status, 0) << args;
    EXPECT_EQ(help.out, ENGINE_USAGE) << args;
    EXPECT_EQ(help.err, "") << args;
  }
}

// 64-bit FNV-1a hash of a text.
std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// Guards the exact sequence of draws and the floating-point policy: any change
// to either changes Result.dat. The gold hash (gold/result_hash.txt, 16 hex
// digits) was taken from this engine; when a change is meant to alter the
// results, gold/regenerate.sh runs this test with LUMORA_REGENERATE_GOLD=1,
// which writes the new hash there instead of comparing.
TEST(Dialogue, ResultMatchesTheGoldRun) {
  const std::map<int, std::string> spectrum = {
      {20, "  3.000E-01"}, {60, "  4.000E-01"}, {120, "  1.000E+00"}, {200, "  2.500E-01"}};
  const fs::path dir = prepared_dir(spectrum, "5.00E+03");
  ASSERT_EQ(run_engine_in(dir, "\n\n").status, 0);
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(fnv1a(ReadText(dir / "Result.dat"))));
  const fs::path gold = fs::path(LUMORA_ENGINE_GOLD) / "result_hash.txt";
  if (std::getenv("LUMORA_REGENERATE_GOLD")) {
    WriteText(gold, std::string(hash) + "\n");
    GTEST_SKIP() << "wrote " << gold;
  }
  EXPECT_EQ(std::string(hash) + "\n", ReadText(gold)) << "the new hash is " << hash;
}

// The golden Result.dat of a 10^5-history run on the fixture tables and the
// 100 kV spectrum (tests/engine/gold; regenerate.sh there rewrites it from the
// built engine when a change is meant to alter the results). Every faster
// implementation must write the same bytes.
TEST(Dialogue, ResultMatchesTheGoldenFile) {
  const fs::path gold = LUMORA_ENGINE_GOLD;
  const std::string expected = ReadText(gold / "Result.dat");
  ASSERT_EQ(expected.size(), 675912u);
  for (const char* args : {"", "--batch"}) {
    const fs::path dir = ScratchDirectory();
    test::copy_water_tables(dir);
    fs::copy_file(gold / "P_Spectrum.dat", dir / "P_Spectrum.dat");
    fs::copy_file(gold / "history.dat", dir / "history.dat");
    ASSERT_EQ(run_engine_in(dir, "", args).status, 0);
    const std::string result = ReadText(dir / "Result.dat");
    const auto [differs, unused] =
        std::mismatch(expected.begin(), expected.end(), result.begin(), result.end());
    const auto line = std::count(expected.begin(), differs, '\n') + 1;
    EXPECT_TRUE(result == expected) << args << ": Result.dat differs from line " << line;
    // Only a run started with options records itself.
    EXPECT_EQ(fs::exists(dir / "Result.json"), std::string(args) == "--batch") << args;
  }
}

#ifdef LUMORA_MPIEXEC
// The engine as two MPI processes on this machine (root allowed for CI). Open
// MPI keeps memory of its dynamically loaded components until the process
// ends and unloads them first, so a leak checker (the sanitizer build) can
// neither name nor suppress those blocks: the MPI runs are not leak-checked.
// One process per (working directory, arguments), as one MPI run; standard
// output and error go to files in the first directory. A run that hangs is
// ended after a minute (status 124).
EngineRun run_processes(const std::vector<std::pair<fs::path, std::string>>& ranks) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asan_options = std::string(asan ? asan : "") + ":detect_leaks=0";
  std::string command = "cd '" + ranks[0].first.string() + "' && ASAN_OPTIONS='" + asan_options +
                        "' OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 "
                        "LC_ALL=C.UTF-8 timeout 60 '" LUMORA_MPIEXEC "' --oversubscribe";
  for (std::size_t r = 0; r < ranks.size(); ++r) {
    command += std::string(r == 0 ? "" : " :") + " -np 1 --wdir '" + ranks[r].first.string() +
               "' '" LUMICORE_EXE "' " + ranks[r].second;
  }
  command += " < /dev/null > stdout.txt 2> stderr.txt";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(ranks[0].first / "stdout.txt"),
          ReadText(ranks[0].first / "stderr.txt")};
}

EngineRun run_two_processes_in(const fs::path& dir, const std::string& args) {
  return run_processes({{dir, args}, {dir, args}});
}
#endif

// A run with `args`; when they end in " MPI" (only built with MPI), as two
// processes with the arguments before it.
EngineRun run_maybe_split_in(const fs::path& dir, const std::string& args) {
#ifdef LUMORA_MPIEXEC
  if (args.ends_with(" MPI")) return run_two_processes_in(dir, args.substr(0, args.size() - 4));
#endif
  return run_engine_in(dir, "", args);
}

// The parallel mode: the same dialogue; the same Result.dat for any number of
// threads and, built with MPI, of processes; another for another seed, and
// neither the exact engine's.
TEST(Dialogue, ParallelRunsGiveOneResultPerSeedHoweverSplit) {
  const fs::path dir = prepared_dir(kSkippingSpectrum, "2.00E+04");
  ASSERT_EQ(run_engine_in(dir, "\n\n").status, 0);
  const std::string exact = ReadText(dir / "Result.dat");
  const EngineRun first = run_engine_in(dir, "\n\n", "--threads 1 --seed 9");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(mask_clock(first.out), kSkippingDialogue);
  const std::string result = ReadText(dir / "Result.dat");
  EXPECT_EQ(result.size(), 675912u);
  EXPECT_NE(result, exact);
  std::vector<std::string> runs = {"--batch --threads 2 --seed 9", "--batch --threads=3 --seed=9"};
#ifdef LUMORA_MPIEXEC
  runs.push_back("--batch --threads 2 --seed 9 MPI");
#endif
  for (const std::string& args : runs) {
    const EngineRun run = run_maybe_split_in(dir, args);
    ASSERT_EQ(run.status, 0) << args << ": " << run.err;
    EXPECT_EQ(mask_clock(run.out), without_prompts(kSkippingDialogue)) << args;
    EXPECT_TRUE(ReadText(dir / "Result.dat") == result) << args;
    const std::string json = ReadText(dir / "Result.json");
    const int ranks = args.ends_with(" MPI") ? 2 : 1;
    EXPECT_NE(json.find("\"ranks\": " + std::to_string(ranks) + ",\n"), std::string::npos) << json;
  }
  ASSERT_EQ(run_engine_in(dir, "", "--batch --threads 2 --seed 10").status, 0);
  EXPECT_NE(ReadText(dir / "Result.dat"), result);
}

// The forced mode: the parallel mode's dialogue; one Result.dat however the
// run is split; a primary image without statistical error; image 3 the sum of
// images 1 and 2; another seed moves the scatter image only.
TEST(Dialogue, ForcedRunsGiveOneResultPerSeedHoweverSplit) {
  const fs::path dir = prepared_dir(kSkippingSpectrum, "2.00E+03");
  const EngineRun first = run_engine_in(dir, "", "--batch --estimator forced --seed 9");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(mask_clock(first.out), without_prompts(kSkippingDialogue));
  const std::string result = ReadText(dir / "Result.dat");
  const std::string json = ReadText(dir / "Result.json");
  EXPECT_NE(json.find("\"mode\": \"forced\",\n  \"seed\": 9,\n  \"threads\": 1,"),
            std::string::npos)
      << json;
  const std::regex primary(
      "\"image\": 1,\n      \"name\": \"primary\",\n"
      "      \"centre_2x2_cm\": \\{\n        \"sum_kev\": [0-9.e+]+,\n"
      "        \"relative_standard_error\": 0\n      \\},");
  EXPECT_TRUE(std::regex_search(json, primary)) << json;
  const std::regex scatter(
      "\"image\": 2,\n      \"name\": \"scattered\",\n"
      "      \"centre_2x2_cm\": \\{\n        \"sum_kev\": [0-9.e+]+,\n"
      "        \"relative_standard_error\": 0\\.\\d+\n      \\}");
  EXPECT_TRUE(std::regex_search(json, scatter)) << json;
#ifdef LUMORA_MPIEXEC
  const EngineRun mpi =
      run_two_processes_in(dir, "--batch --estimator forced --threads 1 --seed 9");
  ASSERT_EQ(mpi.status, 0) << mpi.err;
  EXPECT_TRUE(ReadText(dir / "Result.dat") == result) << "mpirun -np 2";
#endif
  const EngineRun two = run_engine_in(dir, "", "--batch --estimator forced --threads 2 --seed 9");
  ASSERT_EQ(two.status, 0) << two.err;
  EXPECT_TRUE(ReadText(dir / "Result.dat") == result) << "--threads 2";
  ImageTable images;
  double largest = 0;
  ASSERT_NO_THROW(read_result_file(dir / "Result.dat", images, largest));
  double primary_total = 0, scatter_total = 0;
  for (int iy = 1; iy <= IMAGE_SIZE; ++iy) {
    for (int ix = 1; ix <= IMAGE_SIZE; ++ix) {
      EXPECT_NEAR(images(ImageKind::All, ix, iy),
                  images(ImageKind::Primary, ix, iy) + images(ImageKind::Scattered, ix, iy),
                  1e-2 * images(ImageKind::All, ix, iy));
      primary_total += images(ImageKind::Primary, ix, iy);
      scatter_total += images(ImageKind::Scattered, ix, iy);
    }
  }
  EXPECT_GT(primary_total, 0);
  EXPECT_GT(scatter_total, 0);
  ASSERT_EQ(run_engine_in(dir, "", "--batch --estimator forced --seed 10").status, 0);
  ImageTable other;
  ASSERT_NO_THROW(read_result_file(dir / "Result.dat", other, largest));
  EXPECT_NE(ReadText(dir / "Result.dat"), result);
  for (int iy = 1; iy <= IMAGE_SIZE; ++iy) {
    for (int ix = 1; ix <= IMAGE_SIZE; ++ix) {
      ASSERT_EQ(other(ImageKind::Primary, ix, iy), images(ImageKind::Primary, ix, iy))
          << ix << ", " << iy;
    }
  }
}

// Every mode with options writes the batch file that its record names: 20
// batches of the seven kinds, whose sums over the batches are Result.dat's
// images to its three digits, whose orders add up to the scattered image, and
// which numpy reads as they are. With a set-up's grid the batches hold the
// weighted scores that make up Result.dat.
TEST(BatchFile, EveryOptionModeWritesBatchImagesThatAddUpToResultDat) {
  const fs::path dir = prepared_dir({{60, "  4.000E-01"}, {120, "  1.000E+00"}}, "5.00E+03");
  test::write_material(dir, "lead", "11.35");
  test::write_material(dir, "aluminium", "2.699");
  WriteText(dir / "grid.json", R"({"version": 1, "detector": {"air_gap_cm": 5},
    "grid": {"ratio": 8, "interspace_material": "aluminium"}})");
  std::vector<std::string> modes = {"--batch", "--batch --threads 2 --seed 3",
                                    "--batch --estimator forced --seed 3",
                                    "--batch --threads 2 --seed 3 --setup grid.json"};
#ifdef LUMORA_MPIEXEC
  modes.push_back("--batch --threads 1 --seed 3 MPI");
#endif
  const bool numpy = std::system("/usr/bin/python3 -c 'import numpy' 2>/dev/null") == 0;
  for (const std::string& args : modes) {
    SCOPED_TRACE(args);
    const EngineRun run = run_maybe_split_in(dir, args);
    ASSERT_EQ(run.status, 0) << run.err;
    const CheckedRunRecord record = read_run_record_for(dir / "Result.dat");
    const CheckedBatchImages batches = read_batch_images_for(dir / "Result.dat", record);
    ASSERT_EQ(batches.match, BatchImagesMatch::Loaded) << batches.reason;
    const BatchImages& b = batches.images;
    EXPECT_EQ(b.batches, 20);
    EXPECT_EQ(b.kinds, (std::vector<std::string>{"primary", "scattered", "all", "all_e2",
                                                 "single_compton", "single_rayleigh", "multiple"}));
    ImageTable images;
    double largest = 0;
    ASSERT_NO_THROW(read_result_file(dir / "Result.dat", images, largest));
    double scattered = 0, orders = 0;
    for (int iy = 1; iy <= IMAGE_SIZE; ++iy) {
      for (int ix = 1; ix <= IMAGE_SIZE; ++ix) {
        for (ImageKind kind : ALL_IMAGE_KINDS) {
          double sum = 0;
          for (int k = 0; k < b.batches; ++k) sum += b.at(k, image_index(kind), ix - 1, iy - 1);
          ASSERT_NEAR(sum, images(kind, ix, iy), 5e-3 * sum)
              << "image " << static_cast<int>(kind) << " at " << ix << ", " << iy;
        }
        for (int k = 0; k < b.batches; ++k) {
          scattered += b.at(k, b.kind_index("scattered"), ix - 1, iy - 1);
          for (const char* order : {"single_compton", "single_rayleigh", "multiple"}) {
            orders += b.at(k, b.kind_index(order), ix - 1, iy - 1);
          }
        }
      }
    }
    EXPECT_GT(scattered, 0);
    EXPECT_NEAR(orders, scattered, 1e-9 * scattered);
    if (numpy) {
      const std::string check =
          "cd '" + dir.string() +
          "' && /usr/bin/python3 -c \"import numpy; a = numpy.load('Result.batches.npy'); "
          "assert a.shape == (20, 7, 150, 150) and a.dtype == numpy.dtype('<f8'); "
          "assert numpy.allclose(a[:, 4:].sum(axis=1), a[:, 1], rtol=1e-12, atol=0)\"";
      EXPECT_EQ(std::system(check.c_str()), 0) << "numpy";
    }
  }
}

// --target-rse 0.02: rounds until the central 2 x 2 cm scatter's relative
// standard error is at most 0.02, each round's error shown, the run stopping
// at the first round that reaches it (every earlier one above it), well
// before the histories are spent; Result.json says so.
TEST(TargetRse, StopsAtTheFirstRoundThatReachesTheTarget) {
  const fs::path dir = prepared_dir({{300, "  1.000E+00"}}, "2.00E+07");
  const EngineRun run = run_engine_in(dir, "", "--batch --threads 2 --target-rse 0.02 --lang en");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::regex round_line(
      " \\* (\\d+) / 20000000  relative standard error of the central 2 x 2 cm scatter "
      "([0-9.e-]+)\n");
  std::vector<double> errors;
  std::int64_t done = 0;
  for (std::sregex_iterator m(run.out.begin(), run.out.end(), round_line), end; m != end; ++m) {
    EXPECT_GT(std::stoll((*m)[1]), done);
    done = std::stoll((*m)[1]);
    errors.push_back(std::stod((*m)[2]));
  }
  ASSERT_GE(errors.size(), 2u) << run.out;
  EXPECT_LE(errors.back(), 0.02) << run.out;
  for (std::size_t i = 0; i + 1 < errors.size(); ++i) EXPECT_GT(errors[i], 0.02) << run.out;
  EXPECT_LT(done, 20000000 / 2) << "stopped well before the histories were spent";
  EXPECT_NE(run.out.find(" * target 0.02 reached\n \n Start time ="), std::string::npos) << run.out;
  const std::string json = ReadText(dir / "Result.json");
  EXPECT_NE(json.find("\"simulated\": " + std::to_string(done) + "\n"), std::string::npos) << json;
  std::smatch reached;
  ASSERT_TRUE(std::regex_search(json, reached,
                                std::regex("\"target_rse\": \\{\n    \"target\": 0.02,\n"
                                           "    \"relative_standard_error\": ([0-9.e-]+),\n"
                                           "    \"stopped\": \"target reached\"\n  \\}")))
      << json;
  EXPECT_NEAR(std::stod(reached[1]), errors.back(), 0.005 * errors.back());  // shown to 3 digits
  // The record's own central error is the one the run stopped on.
  EXPECT_NE(json.find("\"relative_standard_error\": " + std::string(reached[1]) +
                      "\n      },\n"
                      "      \"centre_20x20_cm\""),
            std::string::npos)
      << json;
}

// Where a run with a target stops depends on the seed alone, not on the
// threads or processes; a target never reached runs every history and gives
// the Result.dat of the same run without a target.
TEST(TargetRse, StopsAtTheSameRoundHoweverSplitAndRunsOnUntilTheHistoriesAreSpent) {
  const fs::path dir = prepared_dir({{120, "  1.000E+00"}}, "1.00E+04");
  const std::regex simulated_count("\"simulated\": (\\d+)\n");
  auto simulated = [&] {
    const std::string json = ReadText(dir / "Result.json");
    std::smatch m;
    return std::regex_search(json, m, simulated_count) ? std::stoll(m[1]) : -1;
  };
  auto stopped = [&](const char* why) {
    return ReadText(dir / "Result.json").find("\"stopped\": \"" + std::string(why) + "\"") !=
           std::string::npos;
  };
  const struct {
    std::string mode;
    const char* histories;  // the forced estimator's error falls faster per history
  } cases[] = {{"--batch --seed 4", "3.00E+04\r\n"},
               {"--batch --seed 4 --estimator forced", "1.00E+04\r\n"}};
  for (const auto& [mode, histories] : cases) {
    SCOPED_TRACE(mode);
    WriteText(dir / "history.dat", histories);
    ASSERT_EQ(run_engine_in(dir, "", mode + " --threads 2").status, 0);
    const std::string whole = ReadText(dir / "Result.dat");
    const std::int64_t all = simulated();

    const std::string target = mode + " --target-rse 0.5";
    ASSERT_EQ(run_engine_in(dir, "", target + " --threads 1").status, 0);
    const std::string result = ReadText(dir / "Result.dat");
    const std::int64_t stop = simulated();
    EXPECT_TRUE(stopped("target reached"));
    EXPECT_LT(stop, all);
    ASSERT_EQ(run_engine_in(dir, "", target + " --threads 3").status, 0);
    EXPECT_TRUE(ReadText(dir / "Result.dat") == result) << "--threads 3";
    EXPECT_EQ(simulated(), stop) << "--threads 3";
#ifdef LUMORA_MPIEXEC
    const EngineRun mpi = run_two_processes_in(dir, target + " --threads 1");
    ASSERT_EQ(mpi.status, 0) << mpi.err;
    EXPECT_TRUE(ReadText(dir / "Result.dat") == result) << "mpirun -np 2";
    EXPECT_EQ(simulated(), stop) << "mpirun -np 2";
#endif

    const EngineRun spent = run_engine_in(dir, "", mode + " --threads 2 --target-rse 1e-6");
    ASSERT_EQ(spent.status, 0) << spent.err;
    EXPECT_TRUE(ReadText(dir / "Result.dat") == whole);
    EXPECT_EQ(simulated(), all);
    EXPECT_TRUE(stopped("histories spent"));
    EXPECT_NE(spent.out.find(" * 目標 1e-06 に達する前にヒストリを使い切りました\n"),
              std::string::npos)
        << spent.out;
  }
}

// A set-up that states the default geometry in full runs the parallel mode
// (one thread unless --threads) and gives the Result.dat of the same run
// without it, in the analog and forced modes; a set-up with inserts, a gap
// and a grid runs from the materials/ tables; a bad file, or a forced run of
// another set-up, stops before the banner with status 2 and writes nothing.
TEST(Setup, DefaultGivesTheSameResultAndBadFilesStopTheRun) {
  const fs::path dir = prepared_dir(kSkippingSpectrum, "2.00E+03");
  WriteText(dir / "default.json", R"({"version": 1,
    "phantom": {"material": "water", "width_cm": 30, "length_cm": 30, "thickness_cm": 20,
                "inserts": []},
    "beam": {"focus_to_surface_cm": 80, "field_cm": [20, 20]},
    "detector": {"air_gap_cm": 0, "response": "energy_fluence"}})");
  const std::pair<const char*, const char*> same[] = {
      {"--batch --threads 1 --seed 5", "--batch --setup default.json --seed 5"},
      {"--batch --threads 1 --seed 5", "--batch --setup=default.json --threads 3 --seed 5"},
      {"--batch --estimator forced --seed 5",
       "--batch --estimator forced --setup default.json --seed 5"},
  };
  for (const auto& [plain, with_setup] : same) {
    ASSERT_EQ(run_engine_in(dir, "", plain).status, 0) << plain;
    const std::string expected = ReadText(dir / "Result.dat");
    const EngineRun run = run_engine_in(dir, "", with_setup);
    ASSERT_EQ(run.status, 0) << with_setup << ": " << run.err;
    EXPECT_EQ(mask_clock(run.out), without_prompts(kSkippingDialogue)) << with_setup;
    EXPECT_TRUE(ReadText(dir / "Result.dat") == expected) << with_setup;
  }

  test::write_material(dir, "bone", "1.92");
  test::write_material(dir, "lead", "11.35");
  test::write_material(dir, "aluminium", "2.699");
  WriteText(dir / "lesson.json", R"({"version": 1,
    "phantom": {"thickness_cm": 10, "inserts": [
      {"shape": "box", "material": "bone", "centre_cm": [15, 15, 5], "size_cm": [4, 4, 1]}]},
    "detector": {"air_gap_cm": 10}, "grid": {"ratio": 8, "interspace_material": "aluminium"}})");
  const std::string previous = ReadText(dir / "Result.dat");
  const EngineRun lesson = run_engine_in(dir, "", "--batch --setup lesson.json");
  ASSERT_EQ(lesson.status, 0) << lesson.err;
  EXPECT_NE(ReadText(dir / "Result.dat"), previous);
  EXPECT_NE(ReadText(dir / "Result.json").find("\"setup_sha256\": \""), std::string::npos);

  struct Bad {
    const char* args;
    const char* message;
  };
  const Bad bad[] = {
      {"--batch --setup missing.json", "Lumicore-1: "},
      {"--batch --setup wrong.json", "Lumicore-1: "},
      {"--batch --estimator forced --setup lesson.json",
       "Lumicore-1: --estimator forced takes only the default set-up"},
  };
  WriteText(dir / "wrong.json", R"({"version": 1, "phantom": {"thickness_cm": 99}})");
  for (const Bad& b : bad) {
    WriteText(dir / "Result.dat", "previous result");
    fs::remove(dir / "Result.json");
    const EngineRun run = run_engine_in(dir, "", b.args);
    EXPECT_EQ(run.status, 2) << b.args;
    EXPECT_EQ(run.out, "") << b.args;
    EXPECT_EQ(run.err.rfind(b.message, 0), 0u) << run.err;
    EXPECT_EQ(ReadText(dir / "Result.dat"), "previous result") << b.args;
    EXPECT_FALSE(fs::exists(dir / "Result.json")) << b.args;
  }
  // The reader's own message names the file and the item.
  const EngineRun wrong = run_engine_in(dir, "", "--batch --setup wrong.json");
  EXPECT_NE(wrong.err.find("wrong.json"), std::string::npos) << wrong.err;
  EXPECT_NE(wrong.err.find("/phantom/thickness_cm"), std::string::npos) << wrong.err;
}

// What Result.json records: the run's settings, the inputs' digests, the
// histories, an error estimate per image and the batch file with its digest,
// as one JSON object.
TEST(Dialogue, ResultJsonRecordsTheRun) {
  const fs::path dir = prepared_dir(kSkippingSpectrum, "2.00E+04");
  WriteText(dir / "history.dat", "abc\r\n");
  ASSERT_EQ(run_engine_in(dir, "", "--batch").status, 1);
  EXPECT_FALSE(fs::exists(dir / "Result.json"));
  WriteText(dir / "history.dat", "2.00E+04\r\n");
  ASSERT_EQ(run_engine_in(dir, "", "--batch --threads 2 --seed 12345678901234").status, 0);
  const std::string json = ReadText(dir / "Result.json");
  const std::vector<std::string> expected = {
      "{\n  \"program\": \"Lumicore-1\",\n  \"version\": \"",
      "\"mode\": \"parallel\",\n  \"seed\": 12345678901234,\n  \"threads\": 2,\n  \"ranks\": 1,",
      // the spectrum sums to 2.0001: 9999 photons in bin 4, 4999 in bin 120, none in bin 6
      "\"histories\": {\n    \"nominal\": 20000,\n    \"simulated\": 14998\n  },",
      // printf '2.00E+04\r\n' | sha256sum
      "\"history.dat\": \"8c9a3ce8dba015b22e4ce42444fa811d43850e15074d2a8a515da779a023f4c2\"",
      "\"start_time\": \"20",
      "\"batches\": 20,",
      "{\n      \"image\": 3,\n      \"name\": \"all\",",
      "\"centre_20x20_cm\": {\n        \"sum_kev\": ",
  };
  for (const std::string& part : expected)
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
  const std::string batch_images =
      "  ],\n  \"batch_images\": {\n    \"file\": \"Result.batches.npy\",\n    \"sha256\": \"" +
      sha256_of_file(dir / "Result.batches.npy") +
      "\",\n    \"batches\": 20,\n    \"kinds\": [\n      \"primary\",\n      \"scattered\",\n"
      "      \"all\",\n      \"all_e2\",\n      \"single_compton\",\n      \"single_rayleigh\",\n"
      "      \"multiple\"\n    ]\n  }\n}\n";
  EXPECT_TRUE(json.ends_with(batch_images)) << json;
  const std::regex digest("\"Water.mix\": \"[0-9a-f]{64}\"");
  EXPECT_TRUE(std::regex_search(json, digest)) << json;
  const std::regex rse("\"relative_standard_error\": 0\\.\\d+\n +\\}");
  EXPECT_TRUE(std::regex_search(json, rse)) << json;
  ASSERT_EQ(run_engine_in(dir, "", "--batch").status, 0);
  EXPECT_NE(ReadText(dir / "Result.json")
                .find("\"mode\": \"exact\",\n  \"seed\": null,\n  \"threads\": 1,"),
            std::string::npos);
}

// Result.json names the Result.dat it describes and copies the spectrum's
// record only when that names the P_Spectrum.dat read; a run without options
// removes the record and the batch file of an earlier run.
TEST(Dialogue, ResultJsonIsTiedToItsResultAndItsSpectrum) {
  const fs::path dir = prepared_dir(kSkippingSpectrum, "2.00E+03");
  const TubeSettings settings{80, 16, 1.5, 1, 0.1};
  const BeamQuality quality{41.5, 3.25, 5.5, 0.59, 0.125, 36.75, 4.5};
  ASSERT_EQ(
      write_spectrum_record(dir / "P_Spectrum.json", dir / "P_Spectrum.dat", settings, quality),
      "");
  ASSERT_EQ(run_engine_in(dir, "", "--batch").status, 0);
  CheckedRunRecord record = read_run_record_for(dir / "Result.dat");
  ASSERT_EQ(record.match, RunRecordMatch::Matches);
  EXPECT_EQ(record.fields.spectrum, read_spectrum_record(dir / "P_Spectrum.json"));
  EXPECT_EQ(record.fields.simulated_histories, 1498);  // 999 in bin 4, 499 in bin 120

  const struct {
    const char* what;
    std::string spectrum_json;
    const char* note;
  } refused[] = {
      {"another spectrum's record", "",
       "\"spectrum_note\": \"P_Spectrum.json describes another P_Spectrum.dat\""},
      {"a damaged record", "{\"p_spectrum_sha256\": 1}", "\"spectrum_note\": \"reading "},
  };
  WriteText(dir / "P_Spectrum.dat", test::spectrum_text({{4, "  1.000E+00"}}));
  for (const auto& c : refused) {
    if (!c.spectrum_json.empty()) WriteText(dir / "P_Spectrum.json", c.spectrum_json);
    ASSERT_EQ(run_engine_in(dir, "", "--batch --threads 1").status, 0) << c.what;
    const std::string json = ReadText(dir / "Result.json");
    EXPECT_NE(json.find("\"spectrum\": null,\n"), std::string::npos) << c.what << json;
    EXPECT_NE(json.find(c.note), std::string::npos) << c.what << json;
    EXPECT_EQ(read_run_record_for(dir / "Result.dat").match, RunRecordMatch::Matches) << c.what;
  }
  fs::remove(dir / "P_Spectrum.json");
  ASSERT_EQ(run_engine_in(dir, "", "--batch").status, 0);
  EXPECT_EQ(ReadText(dir / "Result.json").find("spectrum_note"), std::string::npos);

  ASSERT_TRUE(fs::exists(dir / "Result.batches.npy"));
  ASSERT_EQ(run_engine_in(dir, "\n\n").status, 0);
  EXPECT_FALSE(fs::exists(dir / "Result.json"));
  EXPECT_FALSE(fs::exists(dir / "Result.batches.npy"));
  EXPECT_EQ(read_run_record_for(dir / "Result.dat").match, RunRecordMatch::Absent);
}

// Standard input whose every read waits `delay` before it gives a line, as a
// user takes time to press Enter.
class SlowInput : public std::streambuf {
 public:
  explicit SlowInput(std::chrono::milliseconds delay) : delay_(delay) {}

 protected:
  int_type underflow() override {
    std::this_thread::sleep_for(delay_);
    line_ = '\n';
    setg(&line_, &line_, &line_ + 1);
    return traits_type::to_int_type(line_);
  }

 private:
  std::chrono::milliseconds delay_;
  char line_ = '\n';
};

// The run's time in Result.json is the simulation's: the two waits for Enter
// (here two seconds each) are left out.
TEST(Dialogue, RunTimeLeavesOutTheWaitsForEnter) {
  const fs::path dir = prepared_dir(kSkippingSpectrum, "1.00E+03");
  SlowInput slow(std::chrono::seconds(2));
  std::istream in(&slow);
  std::ostringstream out, err;
  EngineOptions options;
  options.mode = RunMode::Parallel;
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(run_engine({in, out, err, ConsoleEncoding::Utf8, fixed_clock}, dir, options), 0)
      << err.str();
  const double whole =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_GE(whole, 4.0);
  const std::string json = ReadText(dir / "Result.json");
  std::smatch seconds;
  ASSERT_TRUE(std::regex_search(json, seconds, std::regex("\"wall_seconds\": ([0-9.e+-]+),")))
      << json;
  EXPECT_LT(std::stod(seconds[1]), whole - 3.5) << json;
}

#ifdef LUMORA_MPIEXEC
// Processes that would sum different runs stop before the banner: rank 0
// names the first rank that differs, its directory and the file or option;
// exit status 1 and nothing written. Mixed estimators, whose reductions do
// not match, must not hang.
TEST(Cluster, ProcessesWithDifferentInputsOrOptionsStopTogether) {
  struct Case {
    const char* name;
    std::string args[2];
    const char* changed_file;  // in rank `changed_rank`'s directory
    std::string changed_text;  // empty: the file is removed
    int changed_rank;
    std::string report;  // after "rank R in DIR: "
  };
  const std::string run = "--batch --threads 1 --seed 9";
  const Case cases[] = {
      {"history.dat",
       {run, run},
       "history.dat",
       "2.00E+03\r\n",
       1,
       "history.dat differs from rank 0's (SHA-256 "},
      {"spectrum",
       {run, run},
       "P_Spectrum.dat",
       test::spectrum_text({{60, "  1.000E+00"}}),
       1,
       "P_Spectrum.dat differs from rank 0's"},
      {"estimator",
       {run + " --estimator forced", run},
       nullptr,
       "",
       1,
       "the options --estimator analog --seed 9 differ from rank 0's --estimator forced --seed 9"},
      {"seed",
       {run, "--batch --threads 2 --seed 10"},
       nullptr,
       "",
       1,
       "the options --estimator analog --seed 10 differ"},
      {"missing on rank 1", {run, run}, "Water.xfs", "", 1, "reading Water.xfs: cannot open"},
      {"missing on rank 0", {run, run}, "history.dat", "", 0, "reading history.dat: cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path scratch = ScratchDirectory();
    const fs::path dirs[2] = {prepared_dir(kSkippingSpectrum, "1.00E+03", scratch / "rank0"),
                              prepared_dir(kSkippingSpectrum, "1.00E+03", scratch / "rank1")};
    if (c.changed_file) {
      const fs::path file = dirs[c.changed_rank] / c.changed_file;
      if (c.changed_text.empty()) {
        fs::remove(file);
      } else {
        WriteText(file, c.changed_text);
      }
    }
    const EngineRun run = run_processes({{dirs[0], c.args[0]}, {dirs[1], c.args[1]}});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const std::string report = "run-time error checking the processes: rank " +
                               std::to_string(c.changed_rank) + " in " +
                               dirs[c.changed_rank].string() + ": " + c.report;
    EXPECT_EQ(run.err.rfind(report, 0), 0u) << run.err;
    for (const fs::path& dir : dirs) {
      EXPECT_FALSE(fs::exists(dir / "Result.dat")) << dir;
      EXPECT_FALSE(fs::exists(dir / "Result.json")) << dir;
    }
  }
}
#endif

// Unusable input ends the run before the banner, names the file on standard
// error, exits with 1, and leaves an earlier Result.dat as it was.
TEST(Dialogue, InputErrorsEndTheRunBeforeTheBanner) {
  struct Case {
    const char* file;
    std::string text;  // empty: the file is removed
    const char* report;
  };
  const Case cases[] = {
      {"Water.mix", "", "run-time error opening Water.mix: "},
      {"Water.mix", "Water\r\n1.0\r\n81\r\n",
       "run-time error reading Water.mix: line 3: the row count 81"},
      {"Water.xfs", " 1.000E-01 1.00000E+01 0.00000E+00\r\n", "run-time error reading Water.xfs: "},
      {"P_Spectrum.dat", test::spectrum_text({}), "run-time error reading P_Spectrum.dat: "},
      {"history.dat", "1.0E+39\r\n", "run-time error reading history.dat: "},
      // Nothing to simulate: no bin from 1 keV up gets a photon.
      {"history.dat", "0.00E+00\r\n",
       "run-time error reading history.dat: the number of histories 0 is not positive"},
      {"history.dat", "-1.00E+03\r\n",
       "run-time error reading history.dat: the number of histories -1000 is not positive"},
      {"history.dat", "1.00E+00\r\n",
       "run-time error reading history.dat: 1 histories give less than one photon in every "
       "energy bin"},
      {"P_Spectrum.dat", test::spectrum_text({{1, "  1.000E+00"}}),
       "run-time error reading history.dat: 1000 histories give less than one photon"},
      // A decimal comma would otherwise read as 1 histories.
      {"history.dat", "1,5E+05\r\n",
       "run-time error reading history.dat: line 1: \"1,5E+05\" holds more than the number 1"},
  };
  for (const Case& c : cases) {
    for (const char* args : {"", "--batch"}) {
      const fs::path dir = prepared_dir(kSkippingSpectrum, "1.00E+03");
      WriteText(dir / "Result.dat", "previous result");
      WriteText(dir / "Result.json", "previous record");
      if (c.text.empty()) {
        fs::remove(dir / c.file);
      } else {
        WriteText(dir / c.file, c.text);
      }
      const EngineRun run = run_engine_in(dir, "\n\n", args);
      EXPECT_EQ(run.status, 1) << c.file;
      EXPECT_EQ(run.out, "") << c.file;
      EXPECT_EQ(run.err.rfind(c.report, 0), 0u) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      EXPECT_EQ(ReadText(dir / "Result.dat"), "previous result");
      EXPECT_EQ(ReadText(dir / "Result.json"), "previous record");
    }
  }
}

// A Result.dat, or with options a batch file, that cannot be replaced is
// found before the banner, so no simulation runs in vain.
TEST(Dialogue, ResultThatCannotBeReplacedEndsTheRunBeforeTheBanner) {
  const struct {
    const char* file;
    const char* args;
  } cases[] = {{"Result.dat", ""}, {"Result.batches.npy", "--threads 1"}};
  for (const auto& [file, args] : cases) {
    const fs::path dir = prepared_dir(kSkippingSpectrum, "1.00E+02");
    fs::create_directories(dir / file / "inside");  // cannot be replaced by a file
    const EngineRun run = run_engine_in(dir, "\n\n", args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "run-time error writing " + std::string(file) + ": cannot replace '" + file +
                           "': Is a directory\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::is_directory(dir / file / "inside"));
    EXPECT_FALSE(fs::exists(dir / "Result.json"));
  }
}

}  // namespace
}  // namespace lumora
