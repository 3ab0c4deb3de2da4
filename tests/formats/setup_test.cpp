#include "formats/setup.h"

#include <gtest/gtest.h>

#include "formats/file_error.h"
#include "test_files.h"

namespace lumora {
namespace {

Setup Parse(const std::string& text) {
  return parse_setup(text, "s.json");
}

std::string Refusal(const std::string& text) {
  try {
    Parse(text);
  } catch (const FileError& e) {
    return e.what();
  }
  return "(accepted)";
}

// A lesson's set-up with every section: 30 cm water, a 10 x 10 cm field, a
// 20 cm gap and a 10:1 grid, and three inserts of each shape.
const char* const FULL = R"({
  "version": 1,
  "phantom": {"thickness_cm": 30, "inserts": [
    {"shape": "box", "material": "bone", "centre_cm": [15, 15, 10], "size_cm": [4, 4, 1]},
    {"shape": "cylinder", "material": "iodine_contrast", "centre_cm": [10, 20, 15],
     "diameter_cm": 0.5, "length_cm": 30},
    {"shape": "sphere", "material": "air", "centre_cm": [20, 10, 5], "diameter_cm": 2}]},
  "beam": {"focus_to_surface_cm": 80, "field_cm": [10, 10]},
  "detector": {"air_gap_cm": 20},
  "grid": {"ratio": 10, "focus_cm": 100}
})";

TEST(ParseSetup, ReadsEverySectionAndFillsTheRestWithTheDefaults) {
  EXPECT_TRUE(is_default_setup(Parse(R"({"version": 1})")));
  EXPECT_TRUE(is_default_setup(Parse(R"({"version": 1, "phantom": {"thickness_cm": 20.0},
                                          "beam": {}, "detector": {"response": "energy_fluence"}})")));

  const lumora::Setup s = Parse(FULL);
  EXPECT_FALSE(is_default_setup(s));
  EXPECT_EQ(s.phantom.material, "water");
  EXPECT_EQ(s.phantom.width_cm, 30);
  EXPECT_EQ(s.phantom.thickness_cm, 30);
  ASSERT_EQ(s.phantom.inserts.size(), 3u);
  const Insert& box = s.phantom.inserts[0];
  EXPECT_EQ(box.shape, InsertShape::Box);
  EXPECT_EQ(box.material, "bone");
  EXPECT_EQ(box.centre_cm, (std::array<double, 3>{15, 15, 10}));
  EXPECT_EQ(box.size_cm, (std::array<double, 3>{4, 4, 1}));
  const Insert& cylinder = s.phantom.inserts[1];
  EXPECT_EQ(cylinder.shape, InsertShape::Cylinder);
  EXPECT_EQ(cylinder.diameter_cm, 0.5);
  EXPECT_EQ(cylinder.length_cm, 30);
  EXPECT_EQ(s.phantom.inserts[2].shape, InsertShape::Sphere);
  EXPECT_EQ(s.phantom.inserts[2].diameter_cm, 2);
  EXPECT_EQ(s.beam.field_cm, (std::array<double, 2>{10, 10}));
  EXPECT_EQ(s.detector.air_gap_cm, 20);
  EXPECT_EQ(s.detector.response, DetectorResponse::EnergyFluence);
  ASSERT_TRUE(s.grid);
  EXPECT_EQ(s.grid->ratio, 10);
  EXPECT_EQ(s.grid->lines_per_cm, 40);
  EXPECT_EQ(s.grid->interspace_material, "aluminium");
  EXPECT_EQ(s.grid->focus_cm, 100);

  const lumora::Setup absorbed = Parse(R"({"version": 1, "detector": {"response": "absorbed"},
                                   "grid": {}})");
  EXPECT_EQ(absorbed.detector.response, DetectorResponse::Absorbed);
  EXPECT_EQ(absorbed.detector.material, "csi");
  EXPECT_EQ(absorbed.detector.thickness_mm, 0.5);
  EXPECT_EQ(absorbed.grid, GridSetup{});

  // The default 20 x 20 cm field shrinks to a phantom's smaller face.
  const lumora::Setup small =
      Parse(R"({"version": 1, "phantom": {"width_cm": 10, "length_cm": 40}})");
  EXPECT_EQ(small.beam.field_cm, (std::array<double, 2>{10, 20}));
}

TEST(ParseSetup, RefusesWithTheFileThePointerTheValueAndWhatIsAllowed) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"version": 1, "phantom": {"thickness_cm": 45}})",
       "s.json: /phantom/thickness_cm is 45; allowed 1 to 40"},
      {R"({"version": 1, "phantom": {"thickness_cm": "20"}})",
       R"(s.json: /phantom/thickness_cm is "20"; allowed 1 to 40)"},
      {R"({"version": 1, "detector": {"air_gap_cm": true}})",
       "s.json: /detector/air_gap_cm is true; allowed 0 to 100"},
      {R"({"version": 1, "beam": {"focus_to_surface_cm": 1e400}})",
       "s.json: not JSON text: number overflow parsing '1e400'"},
      {"{\"version\": 1,",
       "s.json: not JSON text: parse error at line 1, column 15: "
       "syntax error while parsing object key - unexpected end of input; "
       "expected string literal"},
      {"[1, 2]", "s.json: the document is [1,2]; allowed an object"},
      {"{}", "s.json: /version is missing; allowed 1"},
      {R"({"version": 2})", "s.json: /version is 2; allowed 1"},
      {R"({"version": 1, "colour": "red"})",
       "s.json: /colour is an unknown key; allowed keys version, phantom, beam, detector, grid"},
      {R"({"version": 1, "phantom": {"material": "glass"}})",
       R"(s.json: /phantom/material is "glass"; allowed water, pmma, bone, soft_tissue, adipose, )"
       "lung, air, aluminium, iodine_contrast, lead, csi, gos, fibre"},
      {R"({"version": 1, "phantom": []})", "s.json: /phantom is []; allowed an object"},
      {R"({"version": 1, "phantom": {"width_cm": 25}, "beam": {"field_cm": [30, 10]}})",
       "s.json: /beam/field_cm/0 is 30; allowed 1 to 25"},
      {R"({"version": 1, "beam": {"field_cm": [10]}})",
       "s.json: /beam/field_cm is [10]; allowed [width, height], each from 1 to 30 30"},
      {R"({"version": 1, "phantom": {"inserts": [{"shape": "box", "material": "bone",
           "centre_cm": [1, 15, 10], "size_cm": [4, 2, 2]}]}})",
       "s.json: /phantom/inserts/0/size_cm is [4,2,2] about the centre [1,15,10]; allowed a "
       "size above 0 that keeps the insert inside the phantom, x from 0 to 30 cm"},
      {R"({"version": 1, "phantom": {"inserts": [{"shape": "sphere", "material": "air",
           "centre_cm": [15, 15, 19.5], "diameter_cm": 2}]}})",
       "s.json: /phantom/inserts/0/diameter_cm is 2 about the centre [15,15,19.5]; allowed a "
       "size above 0 that keeps the insert inside the phantom, z from 0 to 20 cm"},
      {R"({"version": 1, "phantom": {"inserts": [{"shape": "sphere", "material": "air",
           "centre_cm": [15, 15, 10], "diameter_cm": 2, "size_cm": [1, 1, 1]}]}})",
       "s.json: /phantom/inserts/0/size_cm is an unknown key; allowed keys shape, material, "
       "centre_cm, diameter_cm"},
      {R"({"version": 1, "phantom": {"inserts": [{"shape": "cylinder", "material": "bone",
           "centre_cm": [15, 15, 10], "diameter_cm": 2}]}})",
       "s.json: /phantom/inserts/0/length_cm is missing; a cylinder needs shape, material, "
       "centre_cm, diameter_cm, length_cm"},
      {R"({"version": 1, "phantom": {"inserts": [{"material": "bone"}]}})",
       "s.json: /phantom/inserts/0/shape is missing; allowed box, cylinder, sphere"},
      {R"({"version": 1, "phantom": {"inserts": [{"shape": "box", "material": "bone",
           "centre_cm": [15, 15, 10], "size_cm": [1, 1, 0]}]}})",
       "s.json: /phantom/inserts/0/size_cm is [1,1,0] about the centre [15,15,10]; allowed a "
       "size above 0 that keeps the insert inside the phantom, z from 0 to 20 cm"},
      {R"({"version": 1, "detector": {"material": "csi"}})",
       R"(s.json: /detector/material is "csi"; allowed only with "response": "absorbed")"},
      {R"({"version": 1, "detector": {"response": "absorbed", "material": "lead"}})",
       R"(s.json: /detector/material is "lead"; allowed csi, gos)"},
      {R"({"version": 1, "grid": null})", "s.json: /grid is null; allowed an object"},
      {R"({"version": 1, "grid": {"lines_per_cm": 80, "strip_um": 150}})",
       "s.json: /grid/strip_um is 150; allowed below the period of 125 µm (1 / lines_per_cm)"},
      {R"({"version": 1, "grid": {"interspace_material": "lead"}})",
       R"(s.json: /grid/interspace_material is "lead"; allowed aluminium, fibre)"},
      {R"({"version": 1, "grid": {"focus_cm": 20}})",
       "s.json: /grid/focus_cm is 20; allowed 50 to 400"},
  };
  for (const Case& c : cases) EXPECT_EQ(Refusal(c.text), c.message) << c.text;

  std::string many = R"({"version": 1, "phantom": {"inserts": [)";
  for (int i = 0; i < 17; ++i) {
    many +=
        std::string(i ? "," : "") +
        R"({"shape": "sphere", "material": "air", "centre_cm": [15, 15, 10], "diameter_cm": 1})";
  }
  EXPECT_EQ(Refusal(many + "]}}"),
            "s.json: /phantom/inserts is a nested list; allowed a list of up to 16 inserts");
}

TEST(NormalisedSetupJson, WritesEveryFieldAndReadsBackAsTheSameSetUp) {
  EXPECT_EQ(normalised_setup_json(lumora::Setup{}),
            R"({"version":1,"phantom":{"material":"water","width_cm":30,"length_cm":30,)"
            R"("thickness_cm":20,"inserts":[]},"beam":{"focus_to_surface_cm":80,)"
            R"("field_cm":[20,20]},"detector":{"air_gap_cm":0,"response":"energy_fluence"}})");
  for (const char* text :
       {FULL, R"({"version": 1, "detector": {"response": "absorbed", "material": "gos",
                  "thickness_mm": 0.2}, "grid": {"strip_um": 30.5}})",
        R"({"version": 1, "phantom": {"material": "pmma", "width_cm": 12.5}})"}) {
    const lumora::Setup s = Parse(text);
    EXPECT_EQ(Parse(normalised_setup_json(s)), s) << text;
  }
}

TEST(DescribeSetup, NamesWhatDiffersFromTheDefaultGeometry) {
  struct Case {
    const char* text;
    const char* description;
  };
  const Case cases[] = {
      {R"({"version": 1})", ""},
      {R"({"version": 1, "phantom": {"thickness_cm": 30}, "beam": {"field_cm": [10, 10]},
           "detector": {"air_gap_cm": 20}, "grid": {"ratio": 10}})",
       "thickness 30 cm, field 10 × 10 cm, air gap 20 cm, grid 10:1"},
      {FULL,
       "thickness 30 cm, inserts bone + iodine_contrast + air, field 10 × 10 cm, air gap 20 cm, "
       "grid 10:1"},
      {R"({"version": 1, "phantom": {"material": "pmma", "width_cm": 40, "length_cm": 40},
           "beam": {"focus_to_surface_cm": 100}, "detector": {"response": "absorbed",
           "material": "csi", "thickness_mm": 0.6}})",
       "phantom pmma, phantom 40 × 40 cm, focus to surface 100 cm, detector csi 0.6 mm"},
      {R"({"version": 1, "detector": {"response": "photon_fluence"}})", "detector photon fluence"},
  };
  for (const Case& c : cases) EXPECT_EQ(describe_setup(Parse(c.text)), c.description) << c.text;
}

TEST(ReadSetupFile, ReadsAFileAndNamesAMissingOne) {
  const auto dir = test::ScratchDirectory();
  test::WriteText(dir / "lesson.json", R"({"version": 1, "detector": {"air_gap_cm": 10}})");
  EXPECT_EQ(read_setup_file((dir / "lesson.json").string()).detector.air_gap_cm, 10);
  try {
    read_setup_file((dir / "absent.json").string());
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "opening " + (dir / "absent.json").string() + ": cannot open the file");
  }
}

}  // namespace
}  // namespace lumora
