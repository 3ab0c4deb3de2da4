#include "control/run_steps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "test_files.h"

namespace lumora {
namespace {

// Steps written as four flags in the order ② ③ ④ ⑤, "1" reachable.
RunSteps Steps(const std::string& flags) {
  return {flags[0] == '1', flags[1] == '1', flags[2] == '1', flags[3] == '1'};
}

std::string Flags(const RunSteps& s) {
  return std::string() + "01"[s.confirm_histories] + "01"[s.start_simulation] +
         "01"[s.load_result] + "01"[s.show_image];
}

TEST(RunSteps, EachEventChangesOnlyItsOwnStep) {
  using enum RunEvent;
  const struct {
    const char* before;
    RunEvent event;
    const char* after;
  } cases[] = {
      {"1111", StartUp, "0000"},
      {"0000", SpectrumAccepted, "1000"},
      {"0111", SpectrumAccepted, "1111"},
      {"1000", SpectrumCancelled, "0000"},
      {"1111", SpectrumCancelled, "0111"},  // the later steps stay as they were
      {"0000", SpectrumWindowClosed, "0000"},
      {"1101", SpectrumWindowClosed, "1101"},
      {"1000", HistoriesConfirmed, "1100"},
      {"1100", EngineStarted, "1110"},
      {"1110", ResultLoaded, "1111"},
      {"1111", ResultLoaded, "1111"},  // loading again keeps ⑤
      {"1111", Reset, "0000"},
      {"0110", Reset, "0000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Flags(AfterEvent(Steps(c.before), c.event)), c.after)
        << c.before << " event " << static_cast<int>(c.event);
}

TEST(RunSteps, AFirstRunReachesEveryStepInTurn) {
  using enum RunEvent;
  RunSteps steps = AfterEvent(Steps("1111"), StartUp);
  std::string seen = Flags(steps);
  for (RunEvent event : {SpectrumAccepted, HistoriesConfirmed, EngineStarted, ResultLoaded}) {
    steps = AfterEvent(steps, event);
    seen += " " + Flags(steps);
  }
  EXPECT_EQ(seen, "0000 1000 1100 1110 1111");
}

TEST(RunSteps, OnlyAResultWrittenWellBeforeTheStartIsOlder) {
  using std::chrono::seconds;
  const std::filesystem::path result = test::ScratchDirectory() / "Result.dat";
  test::WriteText(result, "");
  const FileTime start = std::filesystem::last_write_time(result);
  const struct {
    const char* name;
    FileTime written;
    bool older;
  } cases[] = {
      {"an hour before", start - seconds(3600), true},
      {"three seconds before", start - seconds(3), true},
      {"one second before: within the file times' coarseness", start - seconds(1), false},
      {"at the start", start, false},
      {"after the start", start + seconds(60), false},
  };
  for (const auto& c : cases) {
    std::filesystem::last_write_time(result, c.written);
    EXPECT_EQ(WrittenBeforeStart(result, start), c.older) << c.name;
    EXPECT_FALSE(WrittenBeforeStart(result, std::nullopt)) << c.name << ": no start yet";
  }
  EXPECT_FALSE(WrittenBeforeStart(result.parent_path() / "missing", start));
}

}  // namespace
}  // namespace lumora
