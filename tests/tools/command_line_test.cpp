// The command lines of lumispec and lumiresult as scripts rely on them: the help
// texts byte for byte, and each refused option or value with its exact message
// on standard error and its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "test_files.h"

namespace lumora {
namespace {

struct Outcome {
  int status;
  std::string out, err;
};

Outcome RunTool(const std::filesystem::path& dir, const std::string& program,
                const std::vector<std::string>& args) {
  std::string command = "cd '" + dir.string() + "' && '" + program + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " >stdout.txt 2>stderr.txt";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::ReadText(dir / "stdout.txt"),
          test::ReadText(dir / "stderr.txt")};
}

std::string Help(const char* tool) {
  return test::ReadText(std::string(HELP_TEXTS) + "/" + tool + "_help.txt");
}

// A directory whose Mus2018.dat and Result.dat are not what they should be, so
// that a run which gets past its options stops at reading them.
std::filesystem::path Directory() {
  const auto dir = test::ScratchDirectory();
  test::WriteText(dir / "Mus2018.dat", "x\n");
  test::WriteText(dir / "Result.dat", "x\n");
  return dir;
}

TEST(ToolCommandLines, HelpIsPrintedWhereverItStands) {
  const auto dir = Directory();
  const struct {
    const char* tool;
    std::string program;
    std::vector<std::string> args;
  } cases[] = {
      {"lumispec", LUMISPEC_PATH, {"--help"}},
      {"lumispec", LUMISPEC_PATH, {"--kv", "100", "--help"}},
      {"lumispec", LUMISPEC_PATH, {"--help", "--frobnicate"}},
      {"lumiresult", LUMIRESULT_PATH, {"--help"}},
      {"lumiresult", LUMIRESULT_PATH, {"--roi", "1,2,3,4", "--help"}},
      {"lumiresult", LUMIRESULT_PATH, {"--help", "--frobnicate"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool + (" " + c.args.front()));
    const Outcome o = RunTool(dir, c.program, c.args);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, Help(c.tool));
    EXPECT_EQ(o.err, "");
  }
}

TEST(ToolCommandLines, RefusalsKeepTheirMessagesAndExitStatuses) {
  const auto dir = Directory();
  const std::vector<std::string> tube = {"--kv", "100", "--angle", "12", "--inherent", "2.5"};
  auto spec = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = tube;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  const std::string tableError = "'Mus2018.dat', record 1, field 1: 'x' is not a number";
  const struct {
    bool lumispec;  // else lumiresult
    std::vector<std::string> args;
    int status;
    std::string message;  // status 2 adds the hint to --help; status 1: how the message starts
  } cases[] = {
      {true, {}, 2, "option --kv is required"},
      {true, {"--kv", "100", "--inherent", "2.5"}, 2, "option --angle is required"},
      {true, {"--kv", "100", "--angle", "12"}, 2, "option --inherent is required"},
      {true, spec({"--frobnicate", "1"}), 2, "unknown option '--frobnicate'"},
      {true, spec({"stray"}), 2, "unknown option 'stray'"},
      {true, spec({"--cu"}), 2, "option --cu needs a value"},
      {true, spec({"-o"}), 2, "option -o needs a value"},
      {true, spec({"--kv", "abc"}), 2, "the value 'abc' of --kv is not a number"},
      {true, spec({"--kv", ""}), 2, "the value '' of --kv is not a number"},
      {true, spec({"--json", "--report"}), 2, "--json and --report cannot be combined"},
      {true, spec({"--table", ""}), 2, "the value of --table is empty"},
      {true, spec({"-o", ""}), 2, "the value of -o is empty"},
      {true, spec({"--kv", "29.9"}), 2, "--kv: The tube voltage must lie between 30 and 150 kV."},
      {true, spec({"--al", "-1"}), 2,
       "--al: An added filter cannot be thinner than 0 mm: a negative thickness would amplify "
       "the beam instead of attenuating it."},
      {true, spec({"--al", "-.5"}), 2,
       "--al: An added filter cannot be thinner than 0 mm: a negative thickness would amplify "
       "the beam instead of attenuating it."},
      {true, spec({"-o", "Mus2018.dat"}), 2,
       "-o: Mus2018.dat is the same file as the table read (Mus2018.dat)"},
      // The last of a repeated option counts; then the table is read.
      {true, spec({"--kv", "200", "--kv", "100"}), 1, tableError},
      {true, spec({"--json", "--json"}), 1, tableError},
      {false, {"--frobnicate"}, 2, "unknown option '--frobnicate'"},
      {false, {"--roi"}, 2, "option --roi needs a value"},
      {false, {"--roi", "15,15,2"}, 2, "--roi: expected four numbers X,Y,W,H in cm"},
      {false,
       {"--roi", "15,15,0.1,0.1"},
       2,
       "--roi: the rectangle 15,15,0.1,0.1 holds no cell (no cell centre lies inside it)"},
      {false, {"--profile", "diagonal", "3"}, 2, "--profile takes row or column, not 'diagonal'"},
      {false, {"--profile", "row", "151"}, 2, "--profile row needs a number 1 to 150, not '151'"},
      {false, {"--profile", "row"}, 2, "option --profile needs a value"},
      {false,
       {"--profile", "row", "5", "--width", "4"},
       2,
       "--width needs an odd number 1 to 149, not '4'"},
      {false, {"--width", "3"}, 2, "--width belongs to --profile"},
      {false, {"--kind", "primary"}, 2, "--kind, --scale and --zoom belong to --png"},
      {false,
       {"--png", "p.png", "--kind", "bones"},
       2,
       "--kind takes primary, scattered or all, not 'bones'"},
      {false, {"--png", "p.png", "--scale", "log"}, 2, "--scale takes common or own, not 'log'"},
      {false,
       {"--png", "p.png", "--zoom", "2x"},
       2,
       "--zoom needs a whole number 1 to 16, not '2x'"},
      {false,
       {"--png", "p.png", "--zoom", "17"},
       2,
       "--zoom needs a whole number 1 to 16, not '17'"},
      {false, {"--json", "--profile", "row", "3"}, 2, "--json and --profile cannot be combined"},
      {false, {"a.dat", "b.dat"}, 2, "more than one result file given ('b.dat')"},
      {false, {"a.dat", "--frobnicate"}, 2, "unknown option '--frobnicate'"},
      {false, {"--csv-dir", ""}, 2, "the value of --csv-dir is empty"},
      {false, {"--png", ""}, 2, "the value of --png is empty"},
      {false,
       {"--png", "Result.dat"},
       2,
       "--png: Result.dat is the same file as the result read (Result.dat)"},
      // The last of a repeated option counts; then the result is read.
      {false,
       {"--zoom", "3", "--zoom", "2", "--png", "p.png", "--json", "--json"},
       1,
       "item 1 of Result.dat, \"x\", is not a number"},
  };
  for (const auto& c : cases) {
    const std::string tool = c.lumispec ? "lumispec" : "lumiresult";
    std::string joined = tool;
    for (const auto& a : c.args) joined += " '" + a + "'";
    SCOPED_TRACE(joined);
    const Outcome o = RunTool(dir, c.lumispec ? LUMISPEC_PATH : LUMIRESULT_PATH, c.args);
    EXPECT_EQ(o.status, c.status);
    if (c.status == 2)
      EXPECT_EQ(o.err, tool + ": " + c.message + "\nTry '" + tool + " --help' for the options.\n");
    else
      EXPECT_EQ(o.err.rfind(tool + ": " + c.message, 0), 0u) << o.err;
    EXPECT_EQ(o.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "p.png"));
}

}  // namespace
}  // namespace lumora
