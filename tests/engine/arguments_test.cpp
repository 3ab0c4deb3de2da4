/*
 * Drives the engine's command-line parser through tables of argument lists and checks the options,
 * mode, help flag and error text it returns, then checks the lower-level reader that separates
 * options from their values. parse_engine_arguments takes the arguments and a hardware thread
 * count, which only --threads auto consults, and returns a ParsedArguments whose error is empty
 * when the line is accepted. The tables fix these rules: a later repetition overrides an earlier
 * one, the mode follows from --threads, --setup and --estimator together, and on bad input only
 * the first problem in argument order is named.
 */
#include "run/arguments.h"

#include <gtest/gtest.h>

#include "run/command_line.h"

namespace lumora {
namespace {

// Each case gives an argument list and the batch flag, mode, thread count, seed and help flag it
// must yield; the empty list shows the defaults: not batch, Exact, one thread, seed 1, no help.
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
  // The mode is chosen thus: any --threads or --setup makes it Parallel, even with one thread;
  // --estimator forced makes it Forced whatever the thread count, and a later --estimator analog
  // returns it to Exact or Parallel. Numbers may carry leading zeros, so 007 is 7 and 00 is 0, and
  // the seed takes the full unsigned 64-bit range. --help is recorded but parsing goes on, so a
  // later --batch still counts.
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
      {{"--batch", "--batch"}, true, Exact, 1, 1, false},
      {{"--help", "--batch", "--help"}, true, Exact, 1, 1, true},
      {{"--threads=auto", "--help"}, false, Parallel, 8, 1, true},
      {{"--threads", "007"}, false, Parallel, 7, 1, false},
      {{"--threads", "2", "--seed", "3", "--seed", "4"}, false, Parallel, 2, 4, false},
      {{"--estimator=analog", "--threads=2", "--seed=00"}, false, Parallel, 2, 0, false},
      {{"--lang", "en", "--estimator", "forced", "--batch"}, true, Forced, 1, 1, false},
      {{"--setup", "a.json"}, false, Parallel, 1, 1, false},
      {{"--setup=a.json", "--seed", "3", "--threads", "2"}, false, Parallel, 2, 3, false},
      {{"--setup", "a.json", "--estimator", "forced"}, false, Forced, 1, 1, false},
  };
  for (const Case& c : cases) {
    // The 8 is the hardware thread count, which is why --threads auto yields 8 in the cases above.
    const ParsedArguments p = parse_engine_arguments(c.args, 8);
    std::string line = "(arguments)";
    for (std::string_view arg : c.args) line += " '" + std::string(arg) + "'";
    EXPECT_EQ(p.error, "") << line;
    EXPECT_EQ(p.options.batch, c.batch) << line;
    EXPECT_EQ(p.options.threads, c.threads) << line;
    EXPECT_EQ(p.options.seed, c.seed) << line;
    EXPECT_EQ(p.help, c.help) << line;
    EXPECT_EQ(p.options.mode, c.mode) << line;
  }
}

// With no arguments nothing counts as given and the language is Japanese; --lang selects English
// or Japanese with the last one winning, and it marks the options as given without making the run
// parallel.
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

// --target-rse needs a parallel mode, which --threads 1 or the forced estimator also gives; it
// accepts forms such as 1e-3 and .25, a later value replaces an earlier one, and without the
// option target_rse holds no value.
TEST(Arguments, TargetRseTakesAFractionInAParallelMode) {
  const struct {
    std::vector<std::string_view> args;
    double target;
  } cases[] = {
      {{"--threads", "2", "--target-rse", "0.02"}, 0.02},
      {{"--target-rse=1e-3", "--estimator", "forced"}, 0.001},
      {{"--threads", "1", "--target-rse", "0.5", "--target-rse", ".25"}, 0.25},
  };
  for (const auto& c : cases) {
    const ParsedArguments p = parse_engine_arguments(c.args, 8);
    EXPECT_EQ(p.error, "") << c.args[0];
    EXPECT_EQ(p.options.target_rse, c.target) << c.args[0];
  }
  EXPECT_FALSE(parse_engine_arguments({"--threads", "2"}, 8).options.target_rse.has_value());
}

// auto follows the hardware count but is clamped to at least one worker, even when the count is 0,
// and to at most MAX_THREADS.
TEST(Arguments, AutoFollowsTheHardwareWithinBounds) {
  EXPECT_EQ(parse_engine_arguments({"--threads", "auto"}, 0).options.threads, 1);
  EXPECT_EQ(parse_engine_arguments({"--threads", "auto"}, 1).options.threads, 1);
  EXPECT_EQ(parse_engine_arguments({"--threads", "auto"}, 1000).options.threads, MAX_THREADS);
}

// Each case pairs an argument list with the exact error text, so a change of wording fails these
// cases just as a change of rule does.
TEST(Arguments, BadCommandLinesNameTheProblem) {
  struct Case {
    std::vector<std::string_view> args;
    const char* error;
  };
  // When the list ends right after the option, --threads, --seed and --setup say a value is
  // needed, while --estimator, --lang and --target-rse report the empty value as refused; after =,
  // an empty value is refused, except by --setup. A malformed value or an unknown argument is
  // caught where it stands, but --seed or --target-rse outside a parallel mode fails only once
  // every argument has been read, so --seed x names the value and --seed 5 --estimator analog
  // names the mode.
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
      {{"--setup"}, "--setup needs a value: the set-up file"},
      {{"--setup="}, "--setup needs a value: the set-up file"},
      {{"--estimator", "Forced"}, "--estimator takes analog or forced, not 'Forced'"},
      {{"--lang"}, "--lang takes ja or en, not ''"},
      {{"--lang", "EN"}, "--lang takes ja or en, not 'EN'"},
      {{"--lang=fr"}, "--lang takes ja or en, not 'fr'"},
      {{"--threads", "2", "--seed="},
       "--seed takes a whole number from 0 to 18446744073709551615, not ''"},
      // The first problem in the order given is the one named; --help hides none.
      {{"--fast", "--threads", "0"}, "unknown argument '--fast'"},
      {{"--threads", "0", "--fast"},
       "--threads takes a whole number from 1 to 256 or auto, not '0'"},
      {{"--lang", "fr", "--threads", "0"}, "--lang takes ja or en, not 'fr'"},
      {{"--threads", "0", "--threads"},
       "--threads takes a whole number from 1 to 256 or auto, not '0'"},
      {{"stray", "--threads"}, "unknown argument 'stray'"},
      {{"--threads", "2", "--fast", "--seed"}, "unknown argument '--fast'"},
      {{"--threads", "2", "--seed", "1", "extra"}, "unknown argument 'extra'"},
      {{"--help", "--fast"}, "unknown argument '--fast'"},
      {{"--threads", "0", "--help"},
       "--threads takes a whole number from 1 to 256 or auto, not '0'"},
      {{"--seed", "x"}, "--seed takes a whole number from 0 to 18446744073709551615, not 'x'"},
      {{"--seed"}, "--seed needs a value: a whole number"},
      {{"--batch", "--estimator"}, "--estimator takes analog or forced, not ''"},
      {{"--seed", "5", "--estimator", "analog"},
       "--seed applies to the parallel mode: give --threads N or --threads auto"},
      // The next argument is the value, whatever it looks like.
      {{"--threads", "--batch"},
       "--threads takes a whole number from 1 to 256 or auto, not '--batch'"},
      {{"--lang", "--help"}, "--lang takes ja or en, not '--help'"},
      {{"--estimator", "--threads=2"}, "--estimator takes analog or forced, not '--threads=2'"},
      {{"--seed", "--threads", "2"},
       "--seed takes a whole number from 0 to 18446744073709551615, not '--threads'"},
      {{"--threads", " 2"}, "--threads takes a whole number from 1 to 256 or auto, not ' 2'"},
      {{"--threads", "+2"}, "--threads takes a whole number from 1 to 256 or auto, not '+2'"},
      {{"--threads", "2", "--seed", "+1"},
       "--seed takes a whole number from 0 to 18446744073709551615, not '+1'"},
      // After "=" the rest of the argument is the value, even when empty; a flag takes none.
      {{"--threads=", "2"}, "--threads takes a whole number from 1 to 256 or auto, not ''"},
      {{"--lang=", "en"}, "--lang takes ja or en, not ''"},
      {{"--threads=2=3"}, "--threads takes a whole number from 1 to 256 or auto, not '2=3'"},
      {{"--estimator=forced=1"}, "--estimator takes analog or forced, not 'forced=1'"},
      {{"--batch=1"}, "unknown argument '--batch=1'"},
      {{"--batch="}, "unknown argument '--batch='"},
      {{"--help=yes"}, "unknown argument '--help=yes'"},
      {{"--threads", "2", "--batch=true"}, "unknown argument '--batch=true'"},
      // Only the exact long names are options.
      {{"--"}, "unknown argument '--'"},
      {{"--", "--batch"}, "unknown argument '--'"},
      {{"--batch", "--", "--threads", "2"}, "unknown argument '--'"},
      {{"-h"}, "unknown argument '-h'"},
      {{"-"}, "unknown argument '-'"},
      {{"-bt"}, "unknown argument '-bt'"},
      {{"-2"}, "unknown argument '-2'"},
      {{"---batch"}, "unknown argument '---batch'"},
      {{"--BATCH"}, "unknown argument '--BATCH'"},
      {{"--thread", "2"}, "unknown argument '--thread'"},
      {{"--threadsx"}, "unknown argument '--threadsx'"},
      {{"--batch x"}, "unknown argument '--batch x'"},
      {{"/batch"}, "unknown argument '/batch'"},
      {{"--fast=1"}, "unknown argument '--fast=1'"},
      {{"--target-rse", "0.02"},
       "--target-rse applies to the parallel modes: give --threads N, --threads auto or "
       "--estimator forced"},
      {{"--threads", "2", "--target-rse"},
       "--target-rse takes a number above 0 and below 1, not ''"},
      {{"--threads", "2", "--target-rse", "0"},
       "--target-rse takes a number above 0 and below 1, not '0'"},
      {{"--threads", "2", "--target-rse=1"},
       "--target-rse takes a number above 0 and below 1, not '1'"},
      {{"--threads", "2", "--target-rse", "nan"},
       "--target-rse takes a number above 0 and below 1, not 'nan'"},
      {{"--threads", "2", "--target-rse", "0,02"},
       "--target-rse takes a number above 0 and below 1, not '0,02'"},
      {{"--threads", "2", "--target-rse", "2%"},
       "--target-rse takes a number above 0 and below 1, not '2%'"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (std::string_view arg : c.args) line += " '" + std::string(arg) + "'";
    // Only the error text is compared for these cases.
    EXPECT_EQ(parse_engine_arguments(c.args, 8).error, c.error) << line;
  }
}

// The reader's rules for an option that takes any value, even an empty one:
// after "=" the rest of the argument, else the next argument.
TEST(CommandLineReader, ValueAfterEqualsOrInTheNextArgument) {
  // Each case lists the values handed to --name's take callback in order, how many times --flag's
  // set callback ran, and the error read_command_line returns.
  struct Case {
    std::vector<std::string_view> args;
    std::vector<std::string> values;
    int flags;
    std::string error;
  };
  // A valued option at the end of the list receives an empty value without error, and --name
  // followed by --flag takes --flag as its value. Reading stops at the first unknown argument,
  // such as a flag written with = or a bare --, so no later option is applied: the last two cases
  // record one value and no flag.
  const Case cases[] = {
      {{"--name=", "--flag"}, {""}, 1, ""},
      {{"--name", "--flag"}, {"--flag"}, 0, ""},
      {{"--name=a=b", "--name", "", "--flag"}, {"a=b", ""}, 1, ""},
      {{"--flag", "--name="}, {""}, 1, ""},
      {{"--name"}, {""}, 0, ""},
      {{"--name=", "--flag=", "--name", "x"}, {""}, 0, "unknown argument '--flag='"},
      {{"--name=", "--", "--flag"}, {""}, 0, "unknown argument '--'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> values;
    int flags = 0;
    // A CommandOption with set is a flag and one with take receives a value; take returns error
    // text, and returning an empty string here accepts every value.
    const std::vector<CommandOption> options = {{.name = "--flag", .set = [&] { ++flags; }},
                                                {.name = "--name", .take = [&](std::string_view v) {
                                                   values.emplace_back(v);
                                                   return std::string();
                                                 }}};
    std::string line = "(arguments)";
    for (std::string_view arg : c.args) line += " '" + std::string(arg) + "'";
    // read_command_line returns an empty string on success, otherwise the text of the first
    // problem.
    EXPECT_EQ(read_command_line(c.args, options), c.error) << line;
    EXPECT_EQ(values, c.values) << line;
    EXPECT_EQ(flags, c.flags) << line;
  }
}

}  // namespace
}  // namespace lumora
