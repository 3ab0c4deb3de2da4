#include "shipped_data.h"

#include <gtest/gtest.h>

#include "test_files.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

void WriteShippedData(const fs::path& directory, const std::string& tag) {
  fs::create_directories(directory);
  for (std::string_view name : SHIPPED_DATA_FILES) test::WriteText(directory / name, tag);
}

TEST(FindDataDirectory, InstalledLayoutFirstThenBesideTheProgram) {
  struct Case {
    const char* name;
    bool installed, beside;
    const char* expected;  // relative to the prefix, "" for none
  };
  for (const Case& c :
       {Case{"installed", true, false, "share/lumora"}, Case{"build tree", false, true, "bin"},
        Case{"both", true, true, "share/lumora"}, Case{"neither", false, false, ""}}) {
    const fs::path prefix = test::ScratchDirectory();
    fs::create_directories(prefix / "bin");
    if (c.installed) WriteShippedData(prefix / "share" / "lumora", "installed");
    if (c.beside) WriteShippedData(prefix / "bin", "beside");
    const std::optional<fs::path> found = FindDataDirectory(prefix / "bin");
    if (*c.expected == '\0') {
      EXPECT_FALSE(found) << c.name << ": " << found->string();
    } else {
      ASSERT_TRUE(found) << c.name;
      EXPECT_EQ(*found, prefix / c.expected) << c.name;
    }
  }
}

TEST(FindDataDirectory, IncompleteDataDoNotCount) {
  const fs::path prefix = test::ScratchDirectory();
  WriteShippedData(prefix / "share" / "lumora", "installed");
  fs::remove(prefix / "share" / "lumora" / "Water.xfs");
  fs::create_directories(prefix / "bin");
  EXPECT_FALSE(FindDataDirectory(prefix / "bin"));
  EXPECT_FALSE(FindDataDirectory({}));
}

TEST(LocateShippedFile, CurrentDirectoryThenDataDirectoryElseCurrent) {
  const fs::path prefix = test::ScratchDirectory();
  const fs::path work = prefix / "work";
  fs::create_directories(work);
  fs::create_directories(prefix / "bin");
  EXPECT_EQ(LocateShippedFile("Mus2018.dat", work, prefix / "bin"), work / "Mus2018.dat");

  WriteShippedData(prefix / "share" / "lumora", "installed");
  EXPECT_EQ(LocateShippedFile("Mus2018.dat", work, prefix / "bin"),
            prefix / "share" / "lumora" / "Mus2018.dat");

  test::WriteText(work / "Mus2018.dat", "own");
  EXPECT_EQ(LocateShippedFile("Mus2018.dat", work, prefix / "bin"), work / "Mus2018.dat");
}

}  // namespace
}  // namespace lumora
