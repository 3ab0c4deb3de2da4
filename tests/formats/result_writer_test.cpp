// The engine's side of Result.dat: the fields, the layout, and the file read
// back by the control program's loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "formats/result_file.h"
#include "test_files.h"

namespace lumora {
namespace {

TEST(ResultNumber, ThreeDigitsHalfwayAwayFromZero) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {12.3f, "  .123E+02"},
      {0.0f, "  .000E+00"},
      {2.0f, "  .200E+01"},
      {1234567.0f, "  .123E+07"},
      {112.5f, "  .113E+03"},  // exactly halfway: away from zero (printf would give .112)
      {1.125f, "  .113E+01"},
      {0.1125f, "  .112E+00"},   // the float lies just below .1125
      {99999.5f, "  .100E+06"},  // the carry moves into the exponent
      {999.4f, "  .999E+03"},
      {150.0f, "  .150E+03"},
      {1.0e-4f, "  .100E-03"},
      {3.0e38f, "  .300E+39"},
      {-12.35f, " -.124E+02"},  // -12.35 as a float lies just beyond -12.35
      {std::numeric_limits<float>::infinity(), "**********"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_result_number(c.value), c.text) << c.value;
}

TEST(ResultFile, LayoutOfTheThreeImages) {
  std::vector<float> t(IMAGE_KINDS * IMAGE_CELLS);
  t[tally_index(1, 1, 1)] = 2.0f;
  t[tally_index(2, 5, 7)] = 12.3f;
  t[tally_index(3, 150, 150)] = 99999.5f;
  const std::string text = format_result_file(t);
  EXPECT_EQ(text.size(), 675912u);

  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2) {
    lines.push_back(text.substr(begin, end - begin));
  }
  EXPECT_EQ(begin, text.size()) << "every line ends with CR LF";
  ASSERT_EQ(lines.size(), 453u);
  EXPECT_EQ(lines[0], " 1");
  EXPECT_EQ(lines[151], " 2");
  EXPECT_EQ(lines[302], " 3");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i % 151 != 0) {
      ASSERT_EQ(lines[i].size(), 1500u) << "line " << i + 1;
    }
  }
  EXPECT_EQ(lines[1].substr(0, 20), "  .200E+01  .000E+00");
  EXPECT_EQ(lines[151 + 7].substr(40, 10), "  .123E+02");  // image 2, iy 7, ix 5
  EXPECT_EQ(lines[452].substr(1490), "  .100E+06");
  EXPECT_EQ(lines[452].substr(0, 10), "  .000E+00");
}

// The golden Result.dat of the engine's regression run, loaded by the control
// program: every value is the engine's float as its field gives it, read back
// to the nearest double, and the maximum is the largest of them.
TEST(ResultFile, GoldenFileReadsBackThroughTheLoader) {
  const std::filesystem::path gold = std::filesystem::path(LUMORA_ENGINE_GOLD) / "Result.dat";
  ImageTable images;
  double imageMax = -1;
  ASSERT_NO_THROW(read_result_file(gold, images, imageMax));

  // Rebuild the engine's tally from the loaded values: each field has three
  // digits, so the float nearest the loaded double writes the same field.
  std::vector<float> tally(IMAGE_KINDS * IMAGE_CELLS);
  double top = 0;
  int nonzero = 0;
  for (const ImageKind kind : ALL_IMAGE_KINDS) {
    for (int j = 1; j <= IMAGE_SIZE; ++j) {
      for (int i = 1; i <= IMAGE_SIZE; ++i) {
        tally[tally_index(static_cast<int>(kind), i, j)] = static_cast<float>(images(kind, i, j));
        top = std::max(top, images(kind, i, j));
        nonzero += images(kind, i, j) != 0;
      }
    }
  }
  EXPECT_EQ(imageMax, top);
  EXPECT_GT(nonzero, 1000) << "the golden run scores thousands of cells";
  EXPECT_TRUE(format_result_file(tally) == test::ReadText(gold))
      << "the loaded values do not write the golden file again";
}

}  // namespace
}  // namespace lumora
