#include "formats/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "test_files.h"

namespace fs = std::filesystem;
using lumora::test::ReadText;
using lumora::test::WriteText;

namespace {

constexpr uid_t OTHER_USER = 65534;

// Names in the directory other than `expected`: a temporary left behind shows here.
std::vector<std::string> Strays(const fs::path& dir, const std::vector<std::string>& expected) {
  std::vector<std::string> strays;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) strays.push_back(name);
  }
  return strays;
}

struct stat StatOf(const fs::path& file) {
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
  return st;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

TEST(WholeFile, RegularMissingAndLinkedTargetsAreReplacedWhole) {
  const struct {
    const char* what;
    std::function<void(const fs::path& dir)> prepare;  // makes "target" in dir
    const char* written;                               // where the text lands
    mode_t mode;                                       // of the written file afterwards
    bool otherOwner = false;                           // file owned by another user
  } cases[] = {
      {"regular file, mode kept",
       [](const fs::path& d) {
         WriteText(d / "target", "old text that is longer than the new one");
         fs::permissions(d / "target", fs::perms(0640));
       },
       "target", 0640},
      {"missing file", [](const fs::path&) {}, "target", NewFileMode()},
      {"link to a file",
       [](const fs::path& d) {
         WriteText(d / "real", "old");
         fs::permissions(d / "real", fs::perms(0600));
         fs::create_symlink("real", d / "target");
       },
       "real", 0600},
      {"chain of links, the last dangling",
       [](const fs::path& d) {
         fs::create_directory(d / "sub");
         fs::create_symlink("sub/middle", d / "target");
         fs::create_symlink((d / "sub" / "end").string(), d / "sub" / "middle");
       },
       "sub/end", NewFileMode()},
      {"another user's file",
       [](const fs::path& d) {
         WriteText(d / "target", "old");
         fs::permissions(d / "target", fs::perms(0664));
         EXPECT_EQ(::chown((d / "target").c_str(), OTHER_USER, OTHER_USER), 0);
       },
       "target", 0664, true},
  };
  for (const auto& c : cases) {
    if (c.otherOwner && ::geteuid() != 0) continue;  // only root may give a file away
    const fs::path dir = lumora::test::ScratchDirectory();
    c.prepare(dir);
    const std::vector<std::string> before = Strays(dir, {});

    EXPECT_EQ(lumora::replace_file_whole(dir / "target", "new\r\n"), "") << c.what;
    EXPECT_EQ(ReadText(dir / c.written), "new\r\n") << c.what;
    EXPECT_EQ(StatOf(dir / c.written).st_mode & 07777, c.mode) << c.what;
    if (c.otherOwner) {
      EXPECT_EQ(StatOf(dir / c.written).st_uid, OTHER_USER) << c.what;
    }
    EXPECT_EQ(fs::is_symlink(dir / "target"), std::string(c.written) != "target") << c.what;
    std::vector<std::string> expected = before;
    expected.push_back("target");
    EXPECT_EQ(Strays(dir, expected), std::vector<std::string>{}) << c.what;
  }
}

TEST(WholeFile, FifoAndCharacterDevicesAreWrittenInPlace) {
  const fs::path dir = lumora::test::ScratchDirectory();
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reading end is open first, so the writer's open does not wait; the
  // short text fits in the pipe's buffer.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(lumora::replace_file_whole(fifo, "through the pipe"), "");
  char received[64] = {};
  EXPECT_EQ(::read(reader, received, sizeof received - 1), 16);
  ::close(reader);
  EXPECT_STREQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Strays(dir, {"pipe"}), std::vector<std::string>{});

  // Nodes of the null and full devices made in the scratch directory, so that
  // a writer that replaced them could not harm the system's own.
  if (::geteuid() != 0) GTEST_SKIP() << "only root makes device nodes";
  ASSERT_EQ(::mknod((dir / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
  ASSERT_EQ(::mknod((dir / "full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
  EXPECT_EQ(lumora::replace_file_whole(dir / "null", "discarded"), "");
  EXPECT_TRUE(fs::is_character_file(dir / "null"));
  const std::string full = lumora::replace_file_whole(dir / "full", "no room");
  EXPECT_NE(full.find((dir / "full").string()), std::string::npos) << full;
  EXPECT_NE(full.find("No space left"), std::string::npos) << full;
  EXPECT_TRUE(fs::is_character_file(dir / "full"));
  EXPECT_EQ(Strays(dir, {"pipe", "null", "full"}), std::vector<std::string>{});
}

TEST(WholeFile, RefusedTargetsAreLeftAsTheyWere) {
  const struct {
    const char* what;
    std::function<void(const fs::path& dir)> prepare;
    const char* target;
    const char* reason;
  } cases[] = {
      {"read-only file",
       [](const fs::path& d) {
         WriteText(d / "Result.dat", "earlier");
         fs::permissions(d / "Result.dat", fs::perms(0444));
       },
       "Result.dat", "read-only (mode 0444)"},
      {"link to a read-only file",
       [](const fs::path& d) {
         WriteText(d / "real.png", "earlier");
         fs::permissions(d / "real.png", fs::perms(0400));
         fs::create_symlink("real.png", d / "link.png");
       },
       "link.png", "read-only (mode 0400)"},
      // A directory in the target's place cannot be replaced by a file, even by root.
      {"directory", [](const fs::path& d) { fs::create_directories(d / "history.dat" / "inside"); },
       "history.dat", "Is a directory"},
      {"missing directory", [](const fs::path&) {}, "no_such_dir/P_Spectrum.dat",
       "No such file or directory"},
  };
  for (const auto& c : cases) {
    const fs::path dir = lumora::test::ScratchDirectory();
    c.prepare(dir);
    const std::vector<std::string> before = Strays(dir, {});
    const auto earlier = [&] {
      std::vector<std::pair<std::string, fs::perms>> files;
      for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
        files.emplace_back(e.is_regular_file() ? ReadText(e.path()) : "",
                           fs::symlink_status(e.path()).permissions());
      return files;
    };
    const auto files_before = earlier();

    for (const std::string& error : {lumora::replace_file_whole(dir / c.target, "new"),
                                     lumora::check_replaceable(dir / c.target)}) {
      EXPECT_NE(error.find((dir / c.target).string()), std::string::npos)
          << c.what << ": " << error;
      EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
      EXPECT_EQ(earlier(), files_before) << c.what;
      EXPECT_EQ(Strays(dir, before), std::vector<std::string>{}) << c.what;
    }
  }
}

TEST(WholeFile, CheckOfAWritableTargetLeavesNothing) {
  const fs::path dir = lumora::test::ScratchDirectory();
  WriteText(dir / "Result.dat", "earlier");
  EXPECT_EQ(lumora::check_replaceable(dir / "Result.dat"), "");
  EXPECT_EQ(lumora::check_replaceable(dir / "Result.json"), "");
  EXPECT_EQ(ReadText(dir / "Result.dat"), "earlier");
  EXPECT_EQ(Strays(dir, {"Result.dat"}), std::vector<std::string>{});
}

TEST(WholeFile, SetIsWrittenAllOrNothing) {
  const fs::path dir = lumora::test::ScratchDirectory();
  WriteText(dir / "primary.csv", "earlier primary");
  WriteText(dir / "scattered.csv", "earlier scattered");
  fs::create_directory(dir / "all.csv");
  const std::vector<lumora::FileText> set = {
      {dir / "primary.csv", "new primary"},
      {dir / "scattered.csv", "new scattered"},
      {dir / "all.csv", "new all"},
  };
  const std::string error = lumora::replace_files_whole(set);
  EXPECT_NE(error.find("all.csv"), std::string::npos) << error;
  EXPECT_EQ(ReadText(dir / "primary.csv"), "earlier primary");
  EXPECT_EQ(ReadText(dir / "scattered.csv"), "earlier scattered");
  EXPECT_EQ(Strays(dir, {"primary.csv", "scattered.csv", "all.csv"}), std::vector<std::string>{});

  fs::remove(dir / "all.csv");
  EXPECT_EQ(lumora::replace_files_whole(set), "");
  for (const lumora::FileText& f : set) EXPECT_EQ(ReadText(f.file), f.text);
  EXPECT_EQ(Strays(dir, {"primary.csv", "scattered.csv", "all.csv"}), std::vector<std::string>{});
}

TEST(WholeFile, SameFileMeansSameDeviceAndInode) {
  const fs::path dir = lumora::test::ScratchDirectory();
  WriteText(dir / "Result.dat", "result");
  WriteText(dir / "copy.dat", "result");
  fs::create_hard_link(dir / "Result.dat", dir / "hard.png");
  fs::create_symlink("Result.dat", dir / "soft.png");
  const struct {
    fs::path other;
    bool same;
  } cases[] = {
      {dir / "Result.dat", true}, {dir / "." / "Result.dat", true}, {dir / "hard.png", true},
      {dir / "soft.png", true},   {dir / "copy.dat", false},        {dir / "missing.png", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lumora::same_file(c.other, dir / "Result.dat"), c.same) << c.other;
}

}  // namespace
