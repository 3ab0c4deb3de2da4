#include "run/arguments.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(Arguments, ValidCommandLines) {
  struct Case {
    std::vector<std::string_view> args;
    bool batch;
    RunMode mode;
    int threads;
    std::uint64_t seed;
    bool help;
  };
  using enum RunMode;
  const Case cases[] = {
      {{}, false, Exact, 1, 1, false},
      {{"--batch"}, true, Exact, 1, 1, false},
      {{"--threads", "2"}, false, Parallel, 2, 1, false},
      {{"--threads=3", "--batch"}, true, Parallel, 3, 1, false},
      {{"--threads", "auto"}, false, Parallel, 8, 1, false},
      {{"--threads", "256"}, false, Parallel, 256, 1, false},
      {{"--threads", "4", "--threads", "1"}, false, Parallel, 1, 1, false},
      {{"--seed", "0", "--threads", "1"}, false, Parallel, 1, 0, false},
      {{"--threads", "2", "--seed=18446744073709551615"},
       false,
       Parallel,
       2,
       18446744073709551615ull,
       false},
      {{"--help"}, false, Exact, 1, 1, true},
      {{"--estimator", "forced"}, false, Forced, 1, 1, false},
      {{"--seed", "4", "--estimator=forced"}, false, Forced, 1, 4, false},
      {{"--estimator", "forced", "--threads", "3"}, false, Forced, 3, 1, false},
      {{"--estimator", "forced", "--estimator", "analog"}, false, Exact, 1, 1, false},
      {{"--estimator", "analog", "--threads", "2"}, false, Parallel, 2, 1, false},
      {{"--estimator", "analog"}, false, Exact, 1, 1, false},
  };
  for (const Case& c : cases) {
    const ParsedArguments p = parse_engine_arguments(c.args, 8);
    const std::string line = c.args.empty() ? "(none)" : std::string(c.args[0]);
    EXPECT_EQ(p.error, "") << line;
    EXPECT_EQ(p.options.batch, c.batch) << line;
    EXPECT_EQ(p.options.threads, c.threads) << line;
    EXPECT_EQ(p.options.seed, c.seed) << line;
    EXPECT_EQ(p.help, c.help) << line;
    EXPECT_EQ(p.options.mode, c.mode) << line;
  }
}

TEST(Arguments, LangChoosesTheDialogueLanguageAndIsAnOption) {
  EXPECT_FALSE(parse_engine_arguments({}, 8).options.any());
  EXPECT_EQ(parse_engine_arguments({}, 8).options.language, ConsoleLanguage::Japanese);
  for (const auto& [args, language] :
       {std::pair<std::vector<std::string_view>, ConsoleLanguage>{{"--lang", "en"},
                                                                  ConsoleLanguage::English},
        {{"--lang=ja"}, ConsoleLanguage::Japanese},
        {{"--lang", "en", "--lang", "ja"}, ConsoleLanguage::Japanese}}) {
    const ParsedArguments p = parse_engine_arguments(args, 8);
    EXPECT_EQ(p.error, "") << args[0];
    EXPECT_EQ(p.options.language, language) << args.size();
    EXPECT_TRUE(p.options.any()) << "writes Result.json like any option";
    EXPECT_FALSE(p.options.parallel());
  }
}

TEST(Arguments, AutoFollowsTheHardwareWithinBounds) {
  EXPECT_EQ(parse_engine_arguments({"--threads", "auto"}, 0).options.threads, 1);
  EXPECT_EQ(parse_engine_arguments({"--threads", "auto"}, 1).options.threads, 1);
  EXPECT_EQ(parse_engine_arguments({"--threads", "auto"}, 1000).options.threads, MAX_THREADS);
}

TEST(Arguments, BadCommandLinesNameTheProblem) {
  struct Case {
    std::vector<std::string_view> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--fast"}, "unknown argument '--fast'"},
      {{"batch"}, "unknown argument 'batch'"},
      {{"--batch", ""}, "unknown argument ''"},
      {{"--threads"}, "--threads needs a value: a number of workers or auto"},
      {{"--threads", "0"}, "--threads takes a whole number from 1 to 256 or auto, not '0'"},
      {{"--threads", "257"}, "--threads takes a whole number from 1 to 256 or auto, not '257'"},
      {{"--threads", "-2"}, "--threads takes a whole number from 1 to 256 or auto, not '-2'"},
      {{"--threads", "2x"}, "--threads takes a whole number from 1 to 256 or auto, not '2x'"},
      {{"--threads="}, "--threads takes a whole number from 1 to 256 or auto, not ''"},
      {{"--threads", "AUTO"}, "--threads takes a whole number from 1 to 256 or auto, not 'AUTO'"},
      {{"--seed", "5"}, "--seed applies to the parallel mode: give --threads N or --threads auto"},
      {{"--threads", "2", "--seed"}, "--seed needs a value: a whole number"},
      {{"--threads", "2", "--seed", "-1"},
       "--seed takes a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"--threads", "2", "--seed=18446744073709551616"},
       "--seed takes a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
      {{"--estimator"}, "--estimator takes analog or forced, not ''"},
      {{"--estimator", "Forced"}, "--estimator takes analog or forced, not 'Forced'"},
      {{"--lang"}, "--lang takes ja or en, not ''"},
      {{"--lang", "EN"}, "--lang takes ja or en, not 'EN'"},
      {{"--lang=fr"}, "--lang takes ja or en, not 'fr'"},
      {{"--threads", "2", "--seed="},
       "--seed takes a whole number from 0 to 18446744073709551615, not ''"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_engine_arguments(c.args, 8).error, c.error) << c.args[0];
  }
}

}  // namespace
}  // namespace lumora
