// The control program's writers cut short: an earlier file is either replaced
// by a complete new one or left exactly as it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <vector>

#include "child_process.h"
#include "formats/history_file.h"
#include "formats/spectrum_file.h"
#include "formats/whole_file.h"
#include "kill_in_write.h"
#include "test_files.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

TEST(WriterFaults, KilledWhileWritingTheSpectrumLeavesTheEarlierFile) {
  const auto dir = test::ScratchDirectory();
  const auto file = dir / "P_Spectrum.dat";
  BinTable spectrum{};
  spectrum[150] = 1;
  const std::string earlier = format_spectrum_file(BinTable{});
  test::WriteText(file, earlier);

  const test::ChildOutcome run = test::run_in_child([&](std::ostream& err) {
    test::kill_in_write_of("P_Spectrum.dat");
    err << write_spectrum_file(file, spectrum);
    return 0;
  });
  ASSERT_EQ(run.signal, SIGKILL) << "the writer was not killed while writing: " << run.err;
  EXPECT_TRUE(test::ReadText(file) == earlier);

  // Unarmed, the same writer replaces the file whole.
  EXPECT_EQ(write_spectrum_file(file, spectrum), "");
  EXPECT_TRUE(test::ReadText(file) == format_spectrum_file(spectrum));
}

TEST(WriterFaults, KilledWhileWritingTheHistoriesLeavesTheEarlierFile) {
  const auto file = test::ScratchDirectory() / "history.dat";
  test::WriteText(file, "1.00E+07\r\n");

  const test::ChildOutcome run = test::run_in_child([&](std::ostream& err) {
    test::kill_in_write_of("history.dat");
    err << write_history_file(file, 123456);
    return 0;
  });
  ASSERT_EQ(run.signal, SIGKILL) << "the writer was not killed while writing: " << run.err;
  EXPECT_EQ(test::ReadText(file), "1.00E+07\r\n");

  EXPECT_EQ(write_history_file(file, 123456), "");
  EXPECT_EQ(test::ReadText(file), "1.23E+05\r\n");
}

// A set of files ended by a signal while its last temporary is written: the
// earlier files stay, and the signals a user or the system sends remove every
// temporary of the set on their way out.
TEST(WriterFaults, SignalWhileWritingASetKeepsEveryEarlierFile) {
  const std::string names[] = {"primary.csv", "scattered.csv", "all.csv"};
  for (const int signal : {SIGKILL, SIGTERM, SIGINT, SIGHUP}) {
    const auto dir = test::ScratchDirectory();
    std::vector<FileText> set;
    for (const std::string& name : names) {
      test::WriteText(dir / name, "earlier " + name);
      set.push_back({dir / name, "new " + std::string(1000, 'x')});
    }
    const test::ChildOutcome run = test::run_in_child([&](std::ostream& err) {
      test::kill_in_write_of("all.csv", signal);
      err << replace_files_whole(set);
      return 0;
    });
    ASSERT_EQ(run.signal, signal) << "the writer was not ended while writing: " << run.err;
    for (const std::string& name : names)
      EXPECT_EQ(test::ReadText(dir / name), "earlier " + name) << strsignal(signal);
    const auto entries = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    if (signal == SIGKILL) {
      EXPECT_EQ(entries, 6) << "SIGKILL cannot be caught: the three temporaries stay";
    } else {
      EXPECT_EQ(entries, 3) << strsignal(signal) << " left a temporary";
    }
  }
}

}  // namespace
}  // namespace lumora
