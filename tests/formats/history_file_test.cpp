#include "formats/history_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "formats/file_error.h"
#include "test_files.h"

namespace {

TEST(FormatHistories, KeepsThreeSignificantDigitsWithASignedExponent) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1e7, "1.00E+07"},       {10000000, "1.00E+07"}, {123456, "1.23E+05"},
      {500000000, "5.00E+08"}, {10000, "1.00E+04"},    {1, "1.00E+00"},
      {0.5, "5.00E-01"},       {9.999e7, "1.00E+08"},  // the carry moves the exponent
      {1225, "1.23E+03"},                              // a half rounds away from zero
      {1235, "1.24E+03"},      {1224.9, "1.22E+03"},   {1e100, "1.00E+100"},
  };
  for (const auto& c : cases) EXPECT_EQ(lumora::format_histories(c.value), c.text) << c.value;
}

TEST(WriteHistoryFile, ReplacesTheFileWithOneCrLfLine) {
  const std::filesystem::path file = lumora::test::ScratchDirectory() / "history.dat";
  std::ofstream(file) << "an older and much longer content\n";
  ASSERT_EQ(lumora::write_history_file(file, 123456), "");
  EXPECT_EQ(lumora::test::ReadText(file), "1.23E+05\r\n");
}

TEST(WriteHistoryFile, ReportsAFileThatCannotBeWritten) {
  const std::filesystem::path file = lumora::test::ScratchDirectory() / "missing/history.dat";
  const std::string error = lumora::write_history_file(file, 1e7);
  EXPECT_NE(error.find("history.dat"), std::string::npos) << error;
}

// The number must stand alone on its line: blanks may follow it, nothing else.
TEST(ReadHistoryFile, TakesTheNumberAloneOnItsLine) {
  const std::filesystem::path file = lumora::test::ScratchDirectory() / "history.dat";
  const struct {
    const char* text;
    float histories;  // 0: refused
  } cases[] = {
      {"1.00E+07\r\n", 1.0e7f},    {"  1.23E+05 \t\r\nmore lines", 123000.0f},
      {"1.00E+07", 1.0e7f},        {"1,5E+05\r\n", 0},
      {"1.00E+07 2\r\n", 0},       {"1.00E+07,\r\n", 0},
      {"1.00E+07 histories\n", 0},
  };
  for (const auto& c : cases) {
    lumora::test::WriteText(file, c.text);
    if (c.histories != 0) {
      EXPECT_EQ(lumora::read_history_file(file), c.histories) << c.text;
      continue;
    }
    try {
      lumora::read_history_file(file);
      ADD_FAILURE() << "read " << c.text;
    } catch (const lumora::FileError& e) {
      EXPECT_NE(std::string(e.what()).find(file.string() + ": line 1: \""), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
