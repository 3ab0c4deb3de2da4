#include "working_directory.h"

#include <gtest/gtest.h>

#include <chrono>

#include "shipped_data.h"
#include "test_files.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Every file the per-user directory receives: the data, the materials' tables
// and the source listing.
std::vector<std::string> InstalledNames() {
  std::vector<std::string> names(SHIPPED_DATA_FILES.begin(), SHIPPED_DATA_FILES.end());
  for (const fs::path& file : ShippedMaterialFiles()) names.push_back(file.string());
  names.emplace_back(SHIPPED_LISTING_FILE);
  return names;
}

// An installed data directory under `prefix` whose files say "installed <name>"
// and date from `time`.
fs::path Installed(const fs::path& prefix, fs::file_time_type time) {
  const fs::path directory = prefix / "share" / "lumora";
  fs::create_directories(directory / "materials");
  for (const std::string& name : InstalledNames()) {
    test::WriteText(directory / name, "installed " + name);
    fs::last_write_time(directory / name, time);
  }
  return directory;
}

TEST(PerUserDirectory, XdgDataHomeWhenAbsoluteElseHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  for (const Case& c : {Case{"/x/data", "/home/u", "/x/data/lumora"},
                        Case{nullptr, "/home/u", "/home/u/.local/share/lumora"},
                        Case{"", "/home/u", "/home/u/.local/share/lumora"},
                        Case{"relative/data", "/home/u", "/home/u/.local/share/lumora"},
                        Case{nullptr, nullptr, ""}, Case{"", "relative", ""}}) {
    EXPECT_EQ(PerUserDirectory(c.xdg, c.home), fs::path(c.expected))
        << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
}

TEST(RefreshFromInstalled, CreatesTheDirectoryAndCopiesEveryFileWithItsTime) {
  const auto installed_time = fs::file_time_type::clock::now() - 240h;
  const fs::path scratch = test::ScratchDirectory();
  const fs::path installed = Installed(scratch, installed_time);
  const fs::path target = scratch / "data" / "lumora";

  EXPECT_EQ(RefreshFromInstalled(installed, target), "");
  for (const std::string& name : InstalledNames()) {
    EXPECT_EQ(test::ReadText(target / name), "installed " + name);
    EXPECT_EQ(fs::last_write_time(target / name), installed_time) << name;
  }
}

TEST(RefreshFromInstalled, ReplacesOlderFilesAndKeepsTheUsersNewerOnes) {
  const auto installed_time = fs::file_time_type::clock::now() - 240h;
  const fs::path scratch = test::ScratchDirectory();
  const fs::path installed = Installed(scratch, installed_time);
  const fs::path target = scratch / "work";
  fs::create_directories(target / "materials");
  struct Case {
    const char* name;
    fs::file_time_type own_time;
    bool replaced;
  };
  const Case cases[] = {{"Water.mix", installed_time - 1h, true},
                        {"Water.xfs", installed_time, false},
                        {"Mus2018.dat", installed_time + 1h, false},
                        {"materials/bone.mix", installed_time - 1h, true},
                        {"materials/lead.xfs", installed_time + 1h, false},
                        {"Lumicore-1.cpp", installed_time - 1s, true}};
  for (const Case& c : cases) {
    test::WriteText(target / c.name, "own");
    fs::last_write_time(target / c.name, c.own_time);
  }

  EXPECT_EQ(RefreshFromInstalled(installed, target), "");
  for (const Case& c : cases) {
    EXPECT_EQ(test::ReadText(target / c.name),
              c.replaced ? "installed " + std::string(c.name) : "own")
        << c.name;
    EXPECT_EQ(fs::last_write_time(target / c.name), c.replaced ? installed_time : c.own_time)
        << c.name;
  }
}

TEST(RefreshFromInstalled, ReportsADirectoryThatCannotBeMade) {
  const fs::path scratch = test::ScratchDirectory();
  const fs::path installed = Installed(scratch, fs::file_time_type::clock::now());
  const fs::path blocked = scratch / "lumora";
  test::WriteText(blocked, "a file where the directory should be");
  const std::string error = RefreshFromInstalled(installed, blocked);
  EXPECT_NE(error.find(blocked.string()), std::string::npos) << error;
  EXPECT_EQ(test::ReadText(blocked), "a file where the directory should be");
}

TEST(ChooseWorkingDirectory, StaysWhereTheDataAreElseUsesThePerUserDirectory) {
  const fs::path scratch = test::ScratchDirectory();
  const fs::path installed = Installed(scratch, fs::file_time_type::clock::now());
  const fs::path home = scratch / "home";
  const fs::path per_user = home / ".local" / "share" / "lumora";

  const fs::path prepared = scratch / "prepared";
  fs::create_directories(prepared);
  for (std::string_view name : SHIPPED_DATA_FILES) test::WriteText(prepared / name, "own");
  const WorkingDirectory there = ChooseWorkingDirectory(prepared, installed, nullptr, home.c_str());
  EXPECT_EQ(there.directory, prepared);
  EXPECT_FALSE(there.per_user);
  EXPECT_FALSE(fs::exists(per_user));

  const fs::path empty = scratch / "empty";
  fs::create_directories(empty);
  const WorkingDirectory menu = ChooseWorkingDirectory(empty, installed, nullptr, home.c_str());
  EXPECT_EQ(menu.directory, per_user);
  EXPECT_TRUE(menu.per_user);
  EXPECT_EQ(menu.error, "");
  EXPECT_TRUE(HoldsShippedData(per_user));
  EXPECT_TRUE(fs::exists(per_user / SHIPPED_LISTING_FILE));
}

TEST(ChooseWorkingDirectory, StaysInTheStartDirectoryWhenThereIsNothingToFillFrom) {
  const fs::path scratch = test::ScratchDirectory();
  const fs::path empty = scratch / "empty";
  const fs::path home = scratch / "home";
  fs::create_directories(empty);
  fs::create_directories(home);
  const WorkingDirectory no_data =
      ChooseWorkingDirectory(empty, std::nullopt, nullptr, home.c_str());
  EXPECT_EQ(no_data.directory, empty);
  EXPECT_FALSE(no_data.per_user);
  EXPECT_EQ(no_data.error, "");
  EXPECT_FALSE(fs::exists(home / ".local"));

  const fs::path installed = Installed(scratch, fs::file_time_type::clock::now());
  const WorkingDirectory no_home = ChooseWorkingDirectory(empty, installed, nullptr, nullptr);
  EXPECT_EQ(no_home.directory, empty);
  EXPECT_FALSE(no_home.per_user);
  EXPECT_NE(no_home.error, "");
}

}  // namespace
}  // namespace lumora
