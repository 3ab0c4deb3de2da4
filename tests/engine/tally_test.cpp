#include "scoring/tally.h"

#include <gtest/gtest.h>

#include "engine_test_files.h"

namespace lumora {
namespace {

Direction along_z() {
  return Direction{};
}

// A photon whose last flight started at (x, y, z) along `flight`.
PhotonState leaving(float x, float y, float z, const Direction& flight, float energy,
                    ScatterOrder order) {
  PhotonState p;
  p.x = x;
  p.y = y;
  p.z = z;
  p.direction = flight;
  p.energy = energy;
  p.order = order;
  return p;
}

// The pixels of one image that hold a non-zero value.
int filled(const ImageTally& t, ImageKind kind) {
  int n = 0;
  for (int iy = 1; iy <= IMAGE_SIZE; ++iy) {
    for (int ix = 1; ix <= IMAGE_SIZE; ++ix) n += t.at(kind, ix, iy) != 0;
  }
  return n;
}

TEST(ScoreExit, PixelsAndEdges) {
  const PhantomGeometry g = make_geometry();
  struct Case {
    float x, y;
    int ix, iy;  // 0: not scored
  };
  const Case cases[] = {
      {0.2f, 15.0f, 2, 76},       // the lower edge belongs to the pixel
      {0.19999999f, 0.1f, 1, 1},  // just below it
      {29.999998f, 29.999998f, 150, 150},
      {0.0f, 15.0f, 0, 0},  // exactly on an edge of the exit face
      {30.0f, 15.0f, 0, 0},
      {15.0f, 0.0f, 0, 0},
      {15.0f, 30.0f, 0, 0},
  };
  for (const Case& c : cases) {
    ImageTally t;
    score_exit(t, g, leaving(c.x, c.y, 12.0f, along_z(), 50.0f, ScatterOrder::Unscattered));
    if (c.ix == 0) {
      EXPECT_EQ(filled(t, ImageKind::All), 0) << c.x << ", " << c.y;
    } else {
      EXPECT_EQ(t.at(ImageKind::Primary, c.ix, c.iy), 50.0f) << c.x << ", " << c.y;
      EXPECT_EQ(t.at(ImageKind::All, c.ix, c.iy), 50.0f);
      EXPECT_EQ(filled(t, ImageKind::Primary), 1);
    }
  }
}

TEST(ScoreExit, CrossingPointFromTheFlightStartAndDirection) {
  const PhantomGeometry g = make_geometry();
  ImageTally t;
  // From (15, 15, 10) at 53.13 degrees towards +x: the plane z = 20 is met at
  // x = 15 + 10 * 0.8 / 0.6 = 28.33 (ix 142), y = 15 (iy 76).
  const Direction tilted{0.6f, 0.8f, 1.0f, 0.0f};
  score_exit(t, g, leaving(15.0f, 15.0f, 10.0f, tilted, 40.0f, ScatterOrder::Multiple));
  score_exit(t, g, leaving(15.0f, 15.0f, 10.0f, tilted, 30.0f, ScatterOrder::Multiple));
  EXPECT_EQ(t.at(ImageKind::Scattered, 142, 76), 70.0f);
  EXPECT_EQ(t.at(ImageKind::All, 142, 76), 70.0f);
  EXPECT_EQ(filled(t, ImageKind::Primary), 0);
  EXPECT_EQ(filled(t, ImageKind::Scattered), 1);

  // Backwards, parallel to the plane, or crossing it outside the face: nothing.
  score_exit(t, g,
             leaving(15.0f, 15.0f, 10.0f, Direction{-0.6f, 0.8f, 1.0f, 0.0f}, 40.0f,
                     ScatterOrder::Multiple));
  score_exit(t, g,
             leaving(15.0f, 15.0f, 10.0f, Direction{0.0f, 1.0f, 1.0f, 0.0f}, 40.0f,
                     ScatterOrder::Multiple));
  score_exit(t, g, leaving(28.0f, 15.0f, 10.0f, tilted, 40.0f, ScatterOrder::Multiple));
  EXPECT_EQ(filled(t, ImageKind::All), 1);
}

// The detector stays 150 x 150 cells of 0.2 cm centred on the axis; with no
// gap only exit-face crossings count, with one the flight goes on to the
// detector plane from wherever it left the phantom.
TEST(DetectorCrossing, CentredOnTheAxisAndReachedThroughSideFacesOnlyAcrossAGap) {
  struct Case {
    const char* what;
    double width, gap;  // phantom width and length, air gap (cm)
    float x, y, z;      // start of the last flight
    Direction flight;
    int ix, iy;  // 0: not scored
  };
  const Direction along = along_z();
  const Direction tilted{0.6f, 0.8f, 1.0f, 0.0f};     // 4/3 cm in x per cm in z
  const Direction shallow{0.91192f, 0.41036f, 1, 0};  // 0.45 cm in x per cm in z
  const Case cases[] = {
      {"narrow phantom, axis", 20, 0, 10.0f, 10.0f, 5.0f, along, 76, 76},
      {"narrow phantom, off axis", 20, 0, 1.1f, 19.9f, 5.0f, along, 31, 125},
      {"wide phantom, beyond the detector", 40, 0, 36.0f, 20.0f, 5.0f, along, 0, 0},
      {"wide phantom, inside the detector", 40, 0, 34.9f, 20.0f, 5.0f, along, 150, 76},
      // Leaves the 20 cm phantom through x = 20 at z = 19.94; the detector
      // spans x = -5 .. 25, and the plane z = 30 is met at x = 24.5.
      {"side face, no gap", 20, 0, 19.8f, 10.0f, 19.5f, shallow, 0, 0},
      {"side face, gap", 20, 10, 19.8f, 10.0f, 19.5f, shallow, 148, 76},
      {"side face, gap, beyond the detector", 20, 10, 19.8f, 10.0f, 19.5f, tilted, 0, 0},
      // Crosses the exit face at x = 14.6 and the plane z = 30 at x = 27.9.
      {"exit face, gap", 30, 10, 11.9f, 15.0f, 18.0f, tilted, 140, 76},
  };
  for (const Case& c : cases) {
    lumora::Setup setup;
    setup.phantom.width_cm = c.width;
    setup.phantom.length_cm = c.width;
    setup.detector.air_gap_cm = c.gap;
    const PhantomGeometry g = make_geometry(setup);
    const std::optional<ExitPixel> pixel =
        exit_pixel(g, leaving(c.x, c.y, c.z, c.flight, 50.0f, ScatterOrder::Multiple));
    if (c.ix == 0) {
      EXPECT_FALSE(pixel) << c.what;
      continue;
    }
    ASSERT_TRUE(pixel) << c.what;
    EXPECT_EQ(pixel->ix, c.ix) << c.what;
    EXPECT_EQ(pixel->iy, c.iy) << c.what;
  }
}

TEST(ResultFile, WrittenWholeOrReportedNamingTheFile) {
  const auto dir = test::ScratchDirectory();
  ImageTally t;
  t.at(ImageKind::Primary, 2, 3) = 7.5f;
  write_result_file(t, dir / "Result.dat");
  EXPECT_EQ(test::ReadText(dir / "Result.dat"), format_result_file(t.image_tally));

  // A directory in Result.dat's place cannot be replaced.
  const auto blocked = dir / "blocked";
  std::filesystem::create_directories(blocked / "Result.dat" / "inside");
  try {
    write_result_file(t, blocked / "Result.dat");
    ADD_FAILURE() << "the write did not fail";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("writing " + (blocked / "Result.dat").string(), 0), 0u)
        << e.what();
  }
  EXPECT_TRUE(std::filesystem::is_directory(blocked / "Result.dat" / "inside"));
}

}  // namespace
}  // namespace lumora
