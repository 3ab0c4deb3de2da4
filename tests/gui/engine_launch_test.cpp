#include "engine_launch.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include "window_fixture.h"

namespace {

// The click does not wait for the terminal and engine processes, so this polls every 20 ms for at
// most 10 s. It returns whether the file exists at the end.
bool WaitForFile(const char* name) {
  QDeadlineTimer deadline(10000);
  while (!Exists(name) && !deadline.hasExpired()) QThread::msleep(20);
  return Exists(name);
}

class EngineStartTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    saved_ = qgetenv("TERMINAL");
  }
  void TearDown() override {
    qputenv("TERMINAL", saved_);
    WindowTest::TearDown();
  }

  // Steps ① and ② done, so that ③ is enabled.
  void ReachStart() {
    AcceptSpectrum();
    on1("Command1")->click();
    ASSERT_TRUE(on1("Command2")->isEnabled());
  }

 private:
  QByteArray saved_;
};

TEST_F(EngineStartTest, StartsTheEngineInTheTerminalGivenByTerminalInTheWorkingDirectory) {
  // The stand-in terminal logs where and how it was started, then runs the
  // command after "-e" as a terminal would; the stand-in engine leaves a mark.
  WriteScript(path("stand-in-terminal"),
              "{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > terminal.log\n"
              "while [ \"$1\" != -e ]; do shift; done; shift\nexec \"$@\"\n");
  WriteScript(path("Lumicore-1"), "pwd > engine.log\n");
  qputenv("TERMINAL", path("stand-in-terminal").toUtf8());
  ReachStart();

  on1("Command2")->click();
  EXPECT_TRUE(warner.texts.isEmpty()) << warner.texts.join('|').toStdString();
  EXPECT_TRUE(on1("Command7")->isEnabled());
  EXPECT_EQ(form1->focusWidget(), on1("Command7"));
  EXPECT_TRUE(on1("Command2")->isEnabled());  // a second press starts a second engine

  ASSERT_TRUE(WaitForFile("engine.log"));
  // Both logs are checked against the canonical path of the directory the test runs in.
  const QDir here = QDir::current();
  EXPECT_EQ(QString::fromStdString(ReadText("engine.log")).trimmed(), here.canonicalPath());
  ASSERT_TRUE(WaitForFile("terminal.log"));
  const QStringList log = QString::fromStdString(ReadText("terminal.log")).split('\n');
  EXPECT_EQ(log.value(0), here.canonicalPath());
  EXPECT_TRUE(log.contains("-e"));
  EXPECT_TRUE(log.contains(here.absoluteFilePath("Lumicore-1")));
}

TEST_F(EngineStartTest, WarnsWhatIsMissingAndLeavesStepFourDisabled) {
  WriteScript(path("stand-in-terminal"), "exit 0\n");
  ReachStart();
  const struct {
    const char* what;
    const char* terminal;
    bool engine;
    bool executable;
    const char* mentioned;
  } cases[] = {
      {"no engine", "stand-in-terminal", false, false, "Lumicore-1"},
      {"engine not executable", "stand-in-terminal", true, false, "実行権限"},
      {"terminal missing", "no-such-terminal", true, true, "no-such-terminal"},
  };
  // Each case first removes the engine. WriteText leaves the file without execute permission,
  // which the second case needs. The third case adds ExeOwner, so that only the terminal is
  // missing.
  for (const auto& c : cases) {
    std::filesystem::remove("Lumicore-1");
    if (c.engine) WriteText("Lumicore-1", "#!/bin/sh\n");
    if (c.executable)
      QFile::setPermissions(path("Lumicore-1"),
                            QFile::permissions(path("Lumicore-1")) | QFile::ExeOwner);
    qputenv("TERMINAL", path(c.terminal).toUtf8());
    warner.texts.clear();
    on1("Command2")->click();
    // Each press must give exactly one warning, and it must name what is missing.
    ASSERT_EQ(warner.texts.size(), 1) << c.what;
    EXPECT_TRUE(warner.texts[0].contains(c.mentioned)) << warner.texts[0].toStdString();
    EXPECT_FALSE(on1("Command7")->isEnabled()) << c.what;
  }
}

// Plans for a working directory with an engine and a PATH holding only the
// terminals a test puts there.
class EnginePlanTest : public ::testing::Test {
 protected:
  // The bin directory starts empty, so no terminal is found on PATH until AddTerminal puts one
  // there. The engine script sits in the working directory.
  void SetUp() override {
    QDir(work_.path()).mkdir("bin");
    WriteScript(work_.filePath("Lumicore-1"), "");
    environment_.insert("PATH", work_.filePath("bin"));
    environment_.insert("LANG", "ja_JP.UTF-8");
  }
  void AddTerminal(const char* name) { WriteScript(work_.filePath(QString("bin/") + name), ""); }
  // With "/nonexistent" as the program directory, only the engine in the working directory can be
  // found.
  EngineLaunch Plan() { return PlanEngineLaunch(work_.path(), "/nonexistent", environment_); }

  QTemporaryDir work_;
  QProcessEnvironment environment_;
};

TEST_F(EnginePlanTest, PrefersTerminalThenXTerminalEmulatorThenXterm) {
  // With no terminal on PATH, the plan's error names xterm.
  EXPECT_TRUE(Plan().error.contains("xterm")) << Plan().error.toStdString();
  AddTerminal("xterm");
  EXPECT_EQ(Plan().program, work_.filePath("bin/xterm"));
  AddTerminal("x-terminal-emulator");
  EXPECT_EQ(Plan().program, work_.filePath("bin/x-terminal-emulator"));
  AddTerminal("my-term");
  // TERMINAL may carry options. Its first word is found on PATH, and the remaining words go before
  // -e.
  environment_.insert("TERMINAL", "my-term --option");
  const EngineLaunch launch = Plan();
  EXPECT_EQ(launch.program, work_.filePath("bin/my-term"));
  // The arguments start with the option and -e, and end with the engine's full path.
  EXPECT_EQ(launch.arguments.mid(0, 2), QStringList({"--option", "-e"}));
  EXPECT_EQ(launch.arguments.last(), QDir(work_.path()).filePath("Lumicore-1"));
  EXPECT_EQ(launch.workingDirectory, work_.path());
}

TEST_F(EnginePlanTest, GivesXtermACjkFontAndTheEngineAUtf8Locale) {
  AddTerminal("xterm");
  EngineLaunch launch = Plan();
  ASSERT_TRUE(launch.error.isEmpty());
  const int font = launch.arguments.indexOf("-fd");  // the double-width face
  ASSERT_GE(font, 0);
  EXPECT_EQ(launch.arguments.value(font + 1), "Noto Sans Mono CJK JP");
  EXPECT_LT(font, launch.arguments.indexOf("-e"));
  // With LANG=C the plan adds LC_ALL=C.UTF-8 to the engine's environment.
  EXPECT_FALSE(launch.environment.contains("LC_ALL"));  // ja_JP.UTF-8 is kept

  environment_.insert("LANG", "C");
  launch = Plan();
  EXPECT_EQ(launch.environment.value("LC_ALL"), "C.UTF-8");
}

// The options reach the engine as given; a failed run leaves its exit status
// and the terminal open until Enter.
TEST_F(EnginePlanTest, AFailedEngineRunIsReportedBeforeTheTerminalCloses) {
  AddTerminal("xterm");
  const struct {
    const char* engine;
    const char* shown;
  } cases[] = {
      {"echo \"$# $*\"\n", "2 --seed 1\n"},
      {"echo \"$# $*\"\nexit 3\n",
       "2 --seed 1\n\nLumicore-1 は終了コード 3 で停止しました。Enter で閉じます。\n"},
  };
  // The first script prints its argument count and its arguments, giving "2 --seed 1". The second
  // also exits with status 3, so a blank line and the stop message follow.
  for (const auto& c : cases) {
    WriteScript(work_.filePath("Lumicore-1"), c.engine);
    EXPECT_EQ(RunWithoutTerminal(
                  PlanEngineLaunch(work_.path(), "/nonexistent", environment_, {"--seed", "1"})),
              QString::fromUtf8(c.shown));
  }
}

TEST_F(EnginePlanTest, FindsTheEngineBesideTheProgramWhenTheWorkingDirectoryHasNone) {
  AddTerminal("xterm");
  // The engine is removed from the working directory and put in the program directory. The plan
  // uses it from there but still runs it in the working directory.
  QFile::remove(work_.filePath("Lumicore-1"));
  QTemporaryDir programDirectory;
  WriteScript(programDirectory.filePath("Lumicore-1"), "");
  const EngineLaunch launch = PlanEngineLaunch(work_.path(), programDirectory.path(), environment_);
  ASSERT_TRUE(launch.error.isEmpty()) << launch.error.toStdString();
  EXPECT_EQ(launch.arguments.last(), programDirectory.filePath("Lumicore-1"));
  EXPECT_EQ(launch.workingDirectory, work_.path());
}

}  // namespace
