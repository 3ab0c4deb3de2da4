// The three console programs with standard output on a full device: the lost
// text is an error (exit status 1, a message on standard error), never a
// silent success.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine_test_files.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

TEST(StandardOutput, FullDeviceIsAFailureInEveryProgram) {
  const fs::path dir = test::ScratchDirectory();
  test::copy_water_tables(dir);
  test::WriteText(dir / "P_Spectrum.dat", test::spectrum_text({{40, "  1.000E+00"}}));
  test::WriteText(dir / "history.dat", "1.00E+02\r\n");
  const struct {
    std::string program, arguments;
  } cases[] = {
      {LUMICORE_EXE, "--help"},
      {LUMICORE_EXE, "--batch"},
      {LUMISPEC_EXE, "--help"},
      {LUMISPEC_EXE, "--kv 100 --angle 12 --inherent 2.5 --table " LUMORA_MUS2018},
      {LUMIRESULT_EXE, "--help"},
  };
  for (const auto& c : cases) {
    const std::string command = "cd '" + dir.string() + "' && '" + c.program + "' " + c.arguments +
                                " >/dev/full 2>stderr.txt";
    const int raw = std::system(command.c_str());
    const std::string err = test::ReadText(dir / "stderr.txt");
    const std::string name = fs::path(c.program).filename().string();
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1)
        << name << " " << c.arguments << ": " << raw;
    // The reason is known when the last flush failed, not after an earlier write.
    EXPECT_EQ(err.rfind(name + ": cannot write to standard output", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

}  // namespace
}  // namespace lumora
