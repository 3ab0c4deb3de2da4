#include "control/result_file_problem.h"

#include <gtest/gtest.h>

namespace {

// Without a catalogue the windows show the format library's own message.
TEST(ResultFileProblem, TheJapaneseWarningIsTheFormatLibrarysMessage) {
  using Kind = lumora::ResultFileProblem::Kind;
  const lumora::ResultFileProblem problems[] = {
      {Kind::Missing, "/作業/Result.dat"},
      {Kind::CannotOpen, "Result.dat"},
      {Kind::Unreadable, "Result.dat"},
      {Kind::TooFewItems, "Result.dat", 0},
      {Kind::TooFewItems, "/作業/Result.dat", 67502},
      {Kind::NotANumber, "Result.dat", 5000, "abc"},
      {Kind::NotANumber, "Result.dat", 11, std::string(40, '1') + "..."},
  };
  for (const lumora::ResultFileProblem& problem : problems)
    EXPECT_EQ(DescribeResultFileProblem(problem).toStdString(),
              lumora::describe_result_file_problem(problem));
}

}  // namespace
