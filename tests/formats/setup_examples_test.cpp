// The set-ups in examples/: every file reads, and each describes its lesson.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "formats/setup.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

TEST(SetupExamples, EachFileReadsAsItsLesson) {
  const std::map<std::string, std::string> lessons = {
      {"thickness_10cm.json", "thickness 10 cm"}, {"thickness_20cm.json", ""},
      {"thickness_30cm.json", "thickness 30 cm"}, {"field_5cm.json", "field 5 × 5 cm"},
      {"field_10cm.json", "field 10 × 10 cm"},    {"field_20cm.json", ""},
      {"field_30cm.json", "field 30 × 30 cm"},    {"air_gap_0cm.json", ""},
      {"air_gap_10cm.json", "air gap 10 cm"},     {"air_gap_20cm.json", "air gap 20 cm"},
      {"air_gap_30cm.json", "air gap 30 cm"},     {"grid_6to1.json", "grid 6:1"},
      {"grid_10to1.json", "grid 10:1"},           {"grid_16to1.json", "grid 16:1"},
      {"bone_disc.json", "inserts bone"},         {"iodine_vessel.json", "inserts iodine_contrast"},
      {"air_cavity.json", "inserts air"},         {"csi_detector.json", "detector csi 0.6 mm"},
  };
  std::map<std::string, std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(LUMORA_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().filename().string();
    try {
      found[name] = describe_setup(read_setup_file(entry.path().string()));
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  EXPECT_EQ(found, lessons);
}

}  // namespace
}  // namespace lumora
