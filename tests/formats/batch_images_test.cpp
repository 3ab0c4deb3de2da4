// Result.batches.npy: the batch images as a NumPy array, written and read
// strictly, and found through the Result.json that names them.
#include "formats/batch_images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "formats/file_error.h"
#include "formats/run_record_file.h"
#include "formats/sha256_file.h"
#include "test_files.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::ScratchDirectory;
using test::WriteText;

// Values that differ in every batch, kind and cell, so that a transposed or
// shifted layout shows, with a few that test the bytes' order and range.
BatchImages Varied(int batches, std::vector<std::string> kinds) {
  BatchImages images;
  images.batches = batches;
  images.kinds = std::move(kinds);
  images.values.resize(batches * images.kinds.size() * IMAGE_CELLS);
  for (std::size_t i = 0; i < images.values.size(); ++i) images.values[i] = 0.25 * i + 1.0 / 3;
  images.at(0, 0, 0, 0) = -0.0;
  images.at(0, 0, 1, 0) = std::numeric_limits<double>::denorm_min();
  images.at(0, 0, 0, 1) = 1e300;
  images.at(batches - 1, 0, IMAGE_SIZE - 1, 2) = -123.456;
  return images;
}

// A NumPy 1.0 file with the given header text (padding and line break
// included) and values.
std::string NpyText(const std::string& header, const std::string& values) {
  return std::string("\x93NUMPY\x01\x00", 8) + static_cast<char>(header.size() & 0xff) +
         static_cast<char>(header.size() >> 8) + header + values;
}

std::string ValueBytes(std::size_t count, double value = 1.5) {
  std::string bytes(count * 8, '\0');
  for (std::size_t i = 0; i < count; ++i) std::memcpy(bytes.data() + 8 * i, &value, 8);
  return bytes;  // the hosts this runs on are little-endian
}

TEST(BatchImages, WritesANumPyFileWithTheValuesAlignedAndReadsItBack) {
  const fs::path file = ScratchDirectory() / "Result.batches.npy";
  const BatchImages images = Varied(2, {"primary", "scattered", "all"});
  ASSERT_EQ(write_batch_images(file.string(), images), "");
  const std::string text = ReadText(file);
  const std::string dict = "{'descr': '<f8', 'fortran_order': False, 'shape': (2, 3, 150, 150), }";
  const std::string header = dict + std::string(128 - 10 - dict.size() - 1, ' ') + "\n";
  EXPECT_EQ(text.substr(0, 128), NpyText(header, ""));
  ASSERT_EQ(text.size(), 128 + images.values.size() * 8);
  EXPECT_EQ(text.substr(128 + 8, 8), std::string("\x01\0\0\0\0\0\0\0", 8));  // the denormal
  EXPECT_EQ(text.substr(128, 8), std::string("\0\0\0\0\0\0\0\x80", 8));      // -0.0

  const BatchImages read = read_batch_images(file.string(), images.kinds);
  EXPECT_EQ(read.batches, 2);
  EXPECT_EQ(read.kinds, images.kinds);
  ASSERT_EQ(read.values.size(), images.values.size());
  EXPECT_EQ(std::memcmp(read.values.data(), images.values.data(), 8 * images.values.size()), 0);
  EXPECT_EQ(read.at(1, 0, IMAGE_SIZE - 1, 2), -123.456);
  EXPECT_EQ(read.kind_index("scattered"), 1);
  EXPECT_EQ(read.kind_index("all_e2"), -1);

  EXPECT_NE(write_batch_images(file.string(), BatchImages{1, {"all"}, {1.0}}).find(file.string()),
            std::string::npos);
  EXPECT_NE(write_batch_images(ScratchDirectory().string(), Varied(1, {"all"})), "");
}

// Headers that NumPy or another writer may produce: keys in any order, either
// quotes, no trailing comma, other padding.
TEST(BatchImages, ReadsAnyHeaderOfTheSameMeaning) {
  const std::string values = ValueBytes(2 * IMAGE_CELLS);
  for (const char* header : {
           "{'descr': '<f8', 'fortran_order': False, 'shape': (2, 1, 150, 150), }\n",
           "{\"shape\":(2,1,150,150),\"fortran_order\":False,\"descr\":\"<f8\"}   \n",
           "{ 'fortran_order' : False , 'descr' : '<f8' , 'shape' : ( 2 , 1 , 150 , 150 , ) }\n",
       }) {
    const fs::path file = ScratchDirectory() / "b.npy";
    WriteText(file, NpyText(header, values));
    const BatchImages read = read_batch_images(file.string(), {"all"});
    EXPECT_EQ(read.batches, 2) << header;
    EXPECT_EQ(read.values, std::vector<double>(2 * IMAGE_CELLS, 1.5)) << header;
  }
}

TEST(BatchImages, RefusesAnythingElseNamingTheFileAndTheProblem) {
  const std::string good =
      "{'descr': '<f8', 'fortran_order': False, 'shape': (1, 2, 150, 150), }\n";
  const std::string values = ValueBytes(2 * IMAGE_CELLS);
  auto with_header = [&](const std::string& header) { return NpyText(header, values); };
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string header = good;
    header.replace(header.find(from), from.size(), to);
    return with_header(header);
  };
  std::string nan_value = NpyText(good, values);
  const double nan = std::nan("");
  std::memcpy(nan_value.data() + nan_value.size() - 8 * (IMAGE_CELLS + 151), &nan, 8);
  std::string version2 = NpyText(good, values);
  version2[6] = 2;
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {"", "too short for a NumPy file"},
      {"\x93NUMPX" + NpyText(good, values).substr(6), "not a NumPy file"},
      {version2, "NumPy format version 2.0, expected 1.0"},
      {NpyText(good, values).substr(0, 40), "the header ends early"},
      {with_header(good.substr(0, good.size() - 1) + " "), "does not end in a line break"},
      {replaced("'descr': '<f8', ", ""), "key \"descr\" missing"},
      {replaced("}", "'extra': 1}"), "unexpected key \"extra\""},
      {replaced("'descr': '<f8'", "'shape': (1, 2, 150, 150)"), "key \"shape\" given twice"},
      {replaced("False, ", "False "), "',' expected between the entries"},
      {replaced("}", "} x"), "text after the dict"},
      {replaced("'<f8", "'<f8\\"), "unexpected character in a string"},
      {replaced("'<f8'", "'>f8'"), "data type '>f8', expected little-endian float64 '<f8'"},
      {replaced("'<f8'", "'<f4'"), "data type '<f4'"},
      {replaced("False", "True"), "Fortran order"},
      {replaced("False", "0"), "neither True nor False"},
      {replaced("(1, 2, 150, 150)", "(1, 2, 150)"), "shape (1, 2, 150), expected (B, 2, 150, 150)"},
      {replaced("(1, 2, 150, 150)", "(1, 3, 150, 150)"), "shape (1, 3, 150, 150)"},
      {replaced("(1, 2, 150, 150)", "(0, 2, 150, 150)"), "shape (0, 2, 150, 150)"},
      {replaced("(1, 2, 150, 150)", "(1, 2, 150, 149)"), "shape (1, 2, 150, 149)"},
      {replaced("(1, 2, 150, 150)", "(2, 2, 150, 150)"), "360080 bytes, expected 720080"},
      {replaced("(1, 2, 150, 150)", "(99999999999, 2, 150, 150)"), "shape (99999999999"},
      {replaced("(1, 2, 150, 150)", "(99999999999999999999, 2, 150, 150)"), "a size too large"},
      {replaced("(1, 2, 150, 150)", "(1, -2, 150, 150)"), "a whole number expected"},
      {NpyText(good, values) + "x", "360081 bytes, expected 360080"},
      {NpyText(good, values.substr(8)), "360072 bytes, expected 360080"},
      {nan_value, "value 22349 (batch 0, kind \"primary\", row 148, column 149) is not finite"},
  };
  const fs::path file = ScratchDirectory() / "Result.batches.npy";
  for (const auto& c : cases) {
    WriteText(file, c.text);
    try {
      read_batch_images(file.string(), {"primary", "scattered"});
      ADD_FAILURE() << "accepted: " << c.problem;
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()).find("reading " + file.string() + ": "), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(read_batch_images((file.parent_path() / "none.npy").string(), {"all"}), FileError);
}

// NumPy itself reads the file as the same numbers, and its own file of them is
// the same bytes, which this reader takes back.
TEST(BatchImages, NumPyReadsTheFileAsTheSameNumbers) {
  if (std::system("/usr/bin/python3 -c 'import numpy' 2>/dev/null") != 0)
    GTEST_SKIP() << "numpy is not available";
  const fs::path dir = ScratchDirectory();
  const BatchImages images = Varied(2, {"primary", "all"});
  ASSERT_EQ(write_batch_images((dir / "ours.npy").string(), images), "");
  char point[64];
  std::snprintf(point, sizeof point, "%a", images.at(1, 0, IMAGE_SIZE - 1, 2));
  const std::string script =
      "import numpy, sys\n"
      "a = numpy.load(sys.argv[1])\n"
      "assert a.shape == (2, 2, 150, 150) and a.dtype == numpy.dtype('<f8'), (a.shape, a.dtype)\n"
      "assert a[1, 0, 2, 149] == float.fromhex(sys.argv[3]), a[1, 0, 2, 149]\n"
      "assert str(a[0, 0, 0, 0]) == '-0.0' and a[0, 0, 1, 0] == 1e300\n"
      "numpy.save(sys.argv[2], a)\n";
  WriteText(dir / "check.py", script);
  const std::string command = "/usr/bin/python3 " + (dir / "check.py").string() + " " +
                              (dir / "ours.npy").string() + " " + (dir / "theirs.npy").string() +
                              " " + point;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(ReadText(dir / "theirs.npy"), ReadText(dir / "ours.npy"));
  EXPECT_EQ(read_batch_images((dir / "theirs.npy").string(), images.kinds).values, images.values);
}

// Result.json's "batch_images" names the file; the images count only when the
// record matches Result.dat and the file is the one whose digest it names.
TEST(BatchImages, AreReadOnlyThroughAMatchingRecordThatNamesTheirDigest) {
  const fs::path dir = ScratchDirectory();
  WriteText(dir / "Result.dat", "images");
  const std::string result_digest = sha256_of_file(dir / "Result.dat");
  const BatchImages images = Varied(3, {"primary", "scattered"});
  ASSERT_EQ(write_batch_images((dir / "Result.batches.npy").string(), images), "");
  const std::string npy_digest = sha256_of_file(dir / "Result.batches.npy");
  auto record = [&](const std::string& result_sha, const std::string& batch_images) {
    return "{\"result_sha256\": \"" + result_sha + "\"" +
           (batch_images.empty() ? "" : ", \"batch_images\": " + batch_images) + "}";
  };
  auto named = [&](const std::string& file, const std::string& sha, int batches,
                   const std::string& kinds) {
    return "{\"file\": \"" + file + "\", \"sha256\": \"" + sha +
           "\", \"batches\": " + std::to_string(batches) + ", \"kinds\": " + kinds + "}";
  };
  const std::string kinds = R"(["primary", "scattered"])";
  const struct {
    std::string record;
    BatchImagesMatch match;
    std::string reason;
  } cases[] = {
      {record(result_digest, named("Result.batches.npy", npy_digest, 3, kinds)),
       BatchImagesMatch::Loaded, ""},
      {record(std::string(64, 'a'), named("Result.batches.npy", npy_digest, 3, kinds)),
       BatchImagesMatch::NoRecord, "Result.json does not describe"},
      {record(result_digest, ""), BatchImagesMatch::NotRecorded,
       "Result.json names no batch images"},
      {record(result_digest, named("Other.npy", npy_digest, 3, kinds)), BatchImagesMatch::Missing,
       "Other.npy is missing"},
      {record(result_digest, named("Result.batches.npy", std::string(64, 'b'), 3, kinds)),
       BatchImagesMatch::OtherFile, "Result.batches.npy is not the file Result.json names"},
      {record(result_digest, named("Result.batches.npy", npy_digest, 4, kinds)),
       BatchImagesMatch::Unreadable, "3 batches, Result.json names 4"},
      {record(result_digest, named("Result.batches.npy", npy_digest, 3, R"(["all"])")),
       BatchImagesMatch::Unreadable, "shape (3, 2, 150, 150), expected (B, 1, 150, 150)"},
  };
  for (const auto& c : cases) {
    WriteText(dir / "Result.json", c.record);
    const CheckedBatchImages checked =
        read_batch_images_for(dir / "Result.dat", read_run_record_for(dir / "Result.dat"));
    EXPECT_EQ(checked.match, c.match) << c.record;
    if (c.match == BatchImagesMatch::Loaded) {
      EXPECT_EQ(checked.reason, "");
      EXPECT_EQ(checked.images.kinds, images.kinds);
      EXPECT_EQ(checked.images.values, images.values);
    } else {
      EXPECT_NE(checked.reason.find(c.reason), std::string::npos) << checked.reason;
      EXPECT_TRUE(checked.images.values.empty());
    }
  }
}

TEST(BatchImages, RecordFieldsAreLeftOutWhenAnyPartIsUnusable) {
  const std::string digest(64, 'c');
  auto fields = [&](const std::string& inner) {
    return parse_run_record("{\"batch_images\": {" + inner + "}}", "Result.json").batch_images;
  };
  const std::string kinds = R"("kinds": ["primary", "scattered", "all", "all_e2"])";
  EXPECT_EQ(fields(R"("file": "Result.batches.npy", "sha256": ")" + digest +
                   R"(", "batches": 20, )" + kinds),
            (BatchImagesRecord{
                "Result.batches.npy", digest, 20, {"primary", "scattered", "all", "all_e2"}}));
  for (const std::string& inner : {
           R"("sha256": ")" + digest + R"(", "batches": 20, )" + kinds,
           R"("file": "../Result.batches.npy", "sha256": ")" + digest + R"(", "batches": 20, )" +
               kinds,
           R"("file": "..", "sha256": ")" + digest + R"(", "batches": 20, )" + kinds,
           R"("file": "R.npy", "sha256": ")" + std::string(64, 'C') + R"(", "batches": 20, )" +
               kinds,
           R"("file": "R.npy", "sha256": ")" + digest + R"(", "batches": 0, )" + kinds,
           R"("file": "R.npy", "sha256": ")" + digest + R"(", "batches": 2.5, )" + kinds,
           R"("file": "R.npy", "sha256": ")" + digest + R"(", "batches": 3000000000, )" + kinds,
           R"("file": "R.npy", "sha256": ")" + digest + R"(", "batches": 20, "kinds": [])",
           R"("file": "R.npy", "sha256": ")" + digest + R"(", "batches": 20, "kinds": ["all", 2])",
           R"("file": "R.npy", "sha256": ")" + digest + R"(", "batches": 20, "kinds": "all")",
       }) {
    EXPECT_EQ(fields(inner), std::nullopt) << inner;
  }
  EXPECT_EQ(parse_run_record(R"({"batch_images": 3})", "Result.json").batch_images, std::nullopt);
}

}  // namespace
}  // namespace lumora
