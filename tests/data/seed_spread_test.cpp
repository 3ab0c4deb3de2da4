// The batch errors against the truth they estimate: ten runs with independent
// seeds of the shipped data's 100 kV spectrum; the standard error of the
// central 2 x 2 cm SPR that the analysis takes from each run's batch images
// must agree with the spread of the ten runs' SPRs.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/uncertainty.h"
#include "formats/result_file.h"
#include "formats/run_record_file.h"
#include "test_files.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

int RunIn(const fs::path& dir, const std::string& command) {
  const int status = std::system(("cd '" + dir.string() + "' && " + command).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// With 10 seeds the sample standard deviation is itself uncertain by about
// 1 / sqrt(2 * 9) = 24 %, and each run's batch error by about 1 / sqrt(2 (B - 1));
// the mean of the ten batch errors is compared, and the seeds are fixed, so
// the outcome is the same on every run of the test.
TEST(BatchErrors, CentralSprErrorAgreesWithTheSpreadOfTenSeeds) {
  constexpr int SEEDS = 10;
  const fs::path dir = test::ScratchDirectory();
  for (const char* name : {"Water.mix", "Water.xfs", "Mus2018.dat"})
    fs::copy_file(fs::path(LUMORA_RUN_DIR) / name, dir / name);
  ASSERT_EQ(RunIn(dir, "'" LUMISPEC_EXE "' --kv 100 --angle 12 --inherent 2.5 -o P_Spectrum.dat"),
            0);
  std::ofstream(dir / "history.dat", std::ios::binary) << "1.00E+06\r\n";
  std::vector<double> sprs, errors;
  for (int seed = 1; seed <= SEEDS; ++seed) {
    ASSERT_EQ(RunIn(dir, "'" LUMICORE_EXE "' --batch --threads 1 --seed " + std::to_string(seed) +
                             " > stdout.txt 2> stderr.txt"),
              0)
        << test::ReadText(dir / "stderr.txt");
    ImageTable images;
    double imageMax = 0;
    read_result_file(dir / "Result.dat", images, imageMax);
    const CheckedBatchImages batches = read_batch_images_for(dir / "Result.dat");
    ASSERT_EQ(batches.match, BatchImagesMatch::Loaded) << batches.reason;
    const Uncertain spr = MeasureRegion(images, &batches.images, CellsInRectangle(CENTRE_ROI)).spr;
    ASSERT_FALSE(spr.approximate);
    sprs.push_back(spr.value);
    errors.push_back(spr.error);
  }
  double mean = 0, meanError = 0, squares = 0;
  for (int k = 0; k < SEEDS; ++k) mean += sprs[k] / SEEDS, meanError += errors[k] / SEEDS;
  for (const double spr : sprs) squares += (spr - mean) * (spr - mean);
  const double spread = std::sqrt(squares / (SEEDS - 1));
  std::printf("central SPR %.4f: spread of %d seeds %.4f, mean batch error %.4f\n", mean, SEEDS,
              spread, meanError);
  EXPECT_NEAR(meanError / spread, 1, 0.3);
}

}  // namespace
}  // namespace lumora
