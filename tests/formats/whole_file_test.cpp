#include "formats/whole_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "test_files.h"

namespace fs = std::filesystem;
using lumora::test::ReadText;

namespace {

TEST(WholeFile, ReplacesContentAndLeavesNoTemporaryFile) {
  fs::path dir = lumora::test::ScratchDirectory();
  fs::path target = dir / "Result.dat";
  std::ofstream(target) << "old text that is longer than the new one";

  EXPECT_EQ(lumora::replace_file_whole(target, "new\r\n"), "");
  EXPECT_EQ(ReadText(target), "new\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(WholeFile, FailedRenameNamesTheFileAndLeavesNoTemporaryFile) {
  // A directory in the target's place cannot be replaced by a file, even by root.
  fs::path dir = lumora::test::ScratchDirectory();
  fs::path target = dir / "history.dat";
  fs::create_directories(target / "inside");

  std::string error = lumora::replace_file_whole(target, "2.00E+07\r\n");
  EXPECT_NE(error.find("history.dat"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(WholeFile, MissingDirectoryIsReported) {
  fs::path target = fs::temp_directory_path() / "lumora_no_such_dir" / "P_Spectrum.dat";
  fs::remove_all(target.parent_path());
  std::string error = lumora::replace_file_whole(target, "x");
  EXPECT_NE(error.find("P_Spectrum.dat"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(target));
}

}  // namespace
