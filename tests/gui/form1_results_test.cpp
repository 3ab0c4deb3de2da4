/*
 * These tests cover steps ④ and ⑤ of the main window: loading Result.dat with Command7, drawing
 * the chosen image with Command3 and resetting with Command5. They also cover the source listing
 * window opened by Command8. The tests write Result.dat from fixture layouts, compare
 * module.ImageData and module.ImageMax with the fixture values, and read grey levels back from the
 * 600×600 picture, four pixels per cell. The warner catches warnings and questions, and its answer
 * field decides how a question is answered.
 */
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "analysis/grey_level.h"
#include "form2.h"
#include "image_rendering.h"
#include "result_fixture.h"
#include "window_fixture.h"

namespace {

// The crosshair colour, checked in the grabbed widget, which has the crosshair drawn over the
// image.
const QColor RED(255, 0, 0);

// Step ④ and ⑤ of the main window and its source listing button, each test in
// a fresh working directory with the main window as after step ③ (engine started).
class ResultsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ReachLoadStep();
    // Warnings raised while reaching the load step are cleared, so each test sees only its own.
    warner.texts.clear();
  }

  void Load(const std::string& text) {
    lumora::test::WriteText("Result.dat", text);
    on1("Command7")->click();
  }

  // An option is picked and then Command3 is pressed, because choosing an option alone does not
  // redraw the picture.
  void Show(const char* option) {
    on1<QRadioButton>(option)->click();
    on1("Command3")->click();
  }

  const QImage& Picture() { return on1<PictureBox>("Picture1")->image(); }

  // What the user sees of the picture: the drawn image with the crosshair over it.
  QImage Shown() { return on1<PictureBox>("Picture1")->grab().toImage(); }

  // The grey shown at the centre of cell (i, j), or -1 where it is not grey.
  int CellGrey(int i, int j) {
    // Cell (i, j), counted from 1, covers pixels 4i−4..4i−1, so 4i−2 lies inside it. Cell (2, 1),
    // for example, is read at pixel (6, 2).
    const QColor centre = Picture().pixelColor(4 * i - 2, 4 * j - 2);
    return centre.red() == centre.green() && centre.green() == centre.blue() ? centre.red() : -1;
  }
};

TEST_F(ResultsTest, LayoutsOfTheSameItemsLoadIdenticalImages) {
  Load(fixture::EngineLayout(fixture::Varied));
  ASSERT_TRUE(warner.texts.isEmpty()) << warner.texts.join('|').toStdString();
  const lumora::ImageTable engineLayout = module.ImageData;
  EXPECT_EQ(module.ImageData(lumora::ImageKind::Scattered, 150, 1),
            fixture::Varied(lumora::ImageKind::Scattered, 150, 1));
  // ImageMax is the scale every image is drawn on, taken from the loaded items.
  EXPECT_EQ(module.ImageMax, 1480);

  const std::vector<std::string> items = fixture::ResultItems(fixture::Varied);
  const struct {
    const char* name;
    std::string text;
  } layouts[] = {
      {"all on one line", fixture::Join(items, " ")},
      {"one per line", fixture::Join(items, "\r\n")},
      {"image numbers 0 0 0",
       fixture::Join(fixture::ResultItems(fixture::Varied, {"0", "0", "0"}), "\r\n")},
  };
  for (const auto& layout : layouts) {
    // The images and the scale are cleared before each load, so a load that changed nothing would
    // fail the comparison.
    module.ImageData = lumora::ImageTable();
    module.ImageMax = 0;
    Load(layout.text);
    EXPECT_TRUE(module.ImageData == engineLayout) << layout.name;
    EXPECT_EQ(module.ImageMax, 1480) << layout.name;
  }
  EXPECT_TRUE(warner.texts.isEmpty());
  EXPECT_TRUE(on1("Command3")->isEnabled());
  EXPECT_EQ(form1->focusWidget(), on1("Command3"));
}

TEST_F(ResultsTest, GreyLevelsReadBackFromThePicture) {
  // Cells (1..4, 1) of the all-photon image: 100, 200, 0, 50 of the maximum 200.
  Load(fixture::EngineLayout([](lumora::ImageKind kind, int i, int j) {
    if (kind != lumora::ImageKind::All || j != 1) return 0.0;
    return i == 1 ? 100.0 : i == 2 ? 200.0 : i == 4 ? 50.0 : 0.0;
  }));
  ASSERT_EQ(module.ImageMax, 200);
  // Grey is 255 × (1 − value / max), rounded. With max 200: 200 gives 0, 0 gives 255, and 50 gives
  // 191.25, which rounds to 191. Cells with no value, such as (150, 150), stay white.
  Show("Option3");
  EXPECT_EQ(CellGrey(1, 1), 128);  // 127.5, half to even
  EXPECT_EQ(CellGrey(2, 1), 0);
  EXPECT_EQ(CellGrey(3, 1), 255);
  EXPECT_EQ(CellGrey(4, 1), 191);  // 191.25
  EXPECT_EQ(CellGrey(150, 150), 255);

  // The crosshair lies over the cells, across the whole picture.
  const QImage shown = Shown();
  // The image itself has no crosshair. In the grabbed widget, column 300 and row 300 are red along
  // the whole 600 pixels.
  for (int n = 0; n < 600; ++n) {
    EXPECT_EQ(shown.pixelColor(n, 300), RED) << n;
    EXPECT_EQ(shown.pixelColor(300, n), RED) << n;
  }
  // Pixel (6, 2) lies in cell (2, 1), whose grey is 0, so it shows black with no crosshair over
  // it.
  EXPECT_EQ(shown.pixelColor(6, 2), QColor(0, 0, 0));  // cell (2, 1) is not covered
}

TEST_F(ResultsTest, ScatteredImageUsesTheAllPhotonScale) {
  Load(fixture::EngineLayout(fixture::Varied));
  Show("Option2");
  int lightest = 255, darkest = 255;
  std::vector<int> scattered;
  for (int j = 1; j <= 150; ++j)
    for (int i = 1; i <= 150; ++i) {
      scattered.push_back(CellGrey(i, j));
      darkest = std::min(darkest, scattered.back());
    }
  // The largest scattered value, 490, is drawn on the scale of 1480, not as black.
  EXPECT_EQ(darkest, lumora::GreyLevel(490, 1480));
  // 255 × (1 − 490/1480) = 170.57, which rounds to 171.
  EXPECT_EQ(darkest, 171);

  Show("Option3");
  int k = 0;
  for (int j = 1; j <= 150; ++j)
    for (int i = 1; i <= 150; ++i, ++k) {
      const int all = CellGrey(i, j);
      // Each scattered cell is at least as light as the all-photon cell at the same place.
      ASSERT_GE(scattered[k], all) << i << " " << j;  // never darker than all photons
      lightest = std::min(lightest, all);
    }
  EXPECT_EQ(lightest, 0);  // the largest value of all is black
}

TEST_F(ResultsTest, ChoosingAnOptionAloneChangesNothingOnScreen) {
  Load(fixture::EngineLayout(fixture::Varied));
  Show("Option3");
  // Picture() returns a reference to the widget's image, so a copy is kept for comparison after
  // later draws.
  const QImage allPhotons = Picture().copy();

  on1<QRadioButton>("Option1")->click();
  EXPECT_TRUE(Picture() == allPhotons);

  on1("Command3")->click();
  EXPECT_TRUE(Picture() == RenderImage(module.ImageData, lumora::ImageKind::Primary, 1480));
  EXPECT_EQ(CellGrey(7, 9),
            lumora::GreyLevel(fixture::Varied(lumora::ImageKind::Primary, 7, 9), 1480));
  const QImage primary = Picture().copy();
  on1("Command3")->click();
  EXPECT_TRUE(Picture() == primary);  // pressed again: the same picture

  on1<QRadioButton>("Option2")->click();
  on1<QRadioButton>("Option3")->click();
  EXPECT_TRUE(Picture() == primary);
  on1<QRadioButton>("Option2")->click();
  on1("Command3")->click();
  EXPECT_TRUE(Picture() == RenderImage(module.ImageData, lumora::ImageKind::Scattered, 1480));
}

TEST_F(ResultsTest, TheAllPhotonImageIsShownUntilAnotherIsChosen) {
  Load(fixture::EngineLayout(fixture::Varied));
  on1("Command3")->click();
  EXPECT_TRUE(Picture() == RenderImage(module.ImageData, lumora::ImageKind::All, 1480));
}

TEST_F(ResultsTest, TheImageChoiceOutlivesReset) {
  Load(fixture::EngineLayout(fixture::Varied));
  // The Option2 choice made before Command5 still decides what Command3 draws after the step is
  // reached and the result is loaded again.
  on1<QRadioButton>("Option2")->click();
  on1("Command5")->click();
  ReachLoadStep();
  Load(fixture::EngineLayout(fixture::Varied));
  on1("Command3")->click();
  EXPECT_TRUE(Picture() == RenderImage(module.ImageData, lumora::ImageKind::Scattered, 1480));
}

TEST_F(ResultsTest, ResetClearsTheImageAndKeepsTheCrosshair) {
  Load(fixture::EngineLayout(fixture::Varied));
  Show("Option3");
  QLabel* loaded = on1<QLabel>("loaded");
  ASSERT_TRUE(loaded->text().startsWith("読み込み: Result.dat")) << loaded->text().toStdString();
  on1("Command5")->click();
  EXPECT_EQ(loaded->text(), "計算結果は未読み込み");  // the status line goes with the image
  EXPECT_EQ(loaded->toolTip(), "");
  // After reset every pixel of the image is white, while the two crosshair lines stay visible.
  EXPECT_EQ(CountColour(Picture(), Qt::white), 600 * 600);
  EXPECT_TRUE(on1<QFrame>("Line1")->isVisibleTo(form1.get()));
  EXPECT_TRUE(on1<QFrame>("Line2")->isVisibleTo(form1.get()));
  EXPECT_FALSE(on1("Command3")->isEnabled());
  EXPECT_EQ(module.ImageMax, 1480);  // the loaded images stay in memory
}

TEST_F(ResultsTest, AResultFromBeforeTheLastStartLoadsOnlyWhenTheUserSaysSo) {
  const QString QUESTION =
      "Result.dat は最後のシミュレーションスタートより前の計算結果です。読み込みますか？";
  lumora::test::WriteText("Result.dat", fixture::EngineLayout(fixture::Varied));
  // The file's time is set an hour back, so it is older than the start made while reaching the
  // load step.
  std::filesystem::last_write_time(
      "Result.dat", std::filesystem::last_write_time("Result.dat") - std::chrono::hours(1));
  warner.answer = false;
  on1("Command7")->click();
  EXPECT_EQ(warner.questions, QStringList{QUESTION});
  // An ImageMax of 0 shows that nothing was loaded since set-up.
  EXPECT_EQ(module.ImageMax, 0);  // nothing loaded
  EXPECT_FALSE(on1("Command3")->isEnabled());

  warner.answer = true;
  on1("Command7")->click();
  // The question is asked again on the second press, and this time the answer is yes.
  EXPECT_EQ(warner.questions.size(), 2);
  EXPECT_EQ(module.ImageMax, 1480);
  EXPECT_TRUE(on1("Command3")->isEnabled());

  // The engine's own result, written after the start, loads without a question.
  warner.questions.clear();
  Load(fixture::EngineLayout(fixture::Varied));
  EXPECT_TRUE(warner.questions.isEmpty());
  EXPECT_TRUE(warner.texts.isEmpty());
}

TEST_F(ResultsTest, AllZeroResultIsDrawnWhite) {
  Load(fixture::EngineLayout([](lumora::ImageKind, int, int) { return 0.0; }));
  ASSERT_TRUE(warner.texts.isEmpty()) << warner.texts.join('|').toStdString();
  EXPECT_EQ(module.ImageMax, 0);
  Show("Option3");
  EXPECT_EQ(CountColour(Picture(), Qt::white), 600 * 600);
  // The two crosshair lines cross at one pixel, so together they cover 600 + 599 pixels.
  EXPECT_EQ(CountColour(Shown(), Qt::white), 600 * 600 - 600 - 599);  // all but the crosshair
  EXPECT_EQ(CountColour(Shown(), RED), 600 + 599);
}

TEST_F(ResultsTest, FailedLoadWarnsAndKeepsTheImagesAndTheStepState) {
  const std::vector<std::string> items = fixture::ResultItems(fixture::Varied);
  std::vector<std::string> withText = items;
  // Index 30000 counts from 0, and the warning names it as item 30001.
  withText[30000] = "abc";
  const struct {
    const char* name;
    std::optional<std::string> text;  // none: no file
    const char* problem;
  } cases[] = {
      {"missing", std::nullopt, "見つかりません"},
      {"short", fixture::Join(std::vector(items.begin(), items.begin() + 1000), " "),
       "1000 個しかありません"},
      {"not a number", fixture::Join(withText, " "), "30001 番目の項目「abc」"},
  };

  // Before any good load, each failing case must leave Command3 disabled.
  for (const auto& c : cases) {
    warner.texts.clear();
    std::filesystem::remove("Result.dat");
    if (c.text) lumora::test::WriteText("Result.dat", *c.text);
    on1("Command7")->click();
    ASSERT_EQ(warner.texts.size(), 1) << c.name;
    EXPECT_TRUE(warner.texts[0].contains("Result.dat")) << warner.texts[0].toStdString();
    EXPECT_TRUE(warner.texts[0].contains(QString::fromUtf8(c.problem)))
        << warner.texts[0].toStdString();
    EXPECT_FALSE(on1("Command3")->isEnabled()) << c.name;
  }

  // After a good load, a failed one leaves the images, the scale and ⑤ as they were.
  Load(fixture::EngineLayout(fixture::Varied));
  const lumora::ImageTable loaded = module.ImageData;
  for (const auto& c : cases) {
    warner.texts.clear();
    std::filesystem::remove("Result.dat");
    if (c.text) lumora::test::WriteText("Result.dat", *c.text);
    on1("Command7")->click();
    EXPECT_EQ(warner.texts.size(), 1) << c.name;
    EXPECT_TRUE(module.ImageData == loaded) << c.name;
    EXPECT_EQ(module.ImageMax, 1480) << c.name;
    EXPECT_TRUE(on1("Command3")->isEnabled()) << c.name;
  }
}

TEST_F(ResultsTest, SourceListingIsRebuiltOnEveryPress) {
  std::string text = "#include <cstdio>\r\n\r\n\t// \x82\xa0\r\n";
  for (int n = 4; n <= 10001; ++n) text += "line " + std::to_string(n) + "\r\n";
  text += "}";  // the last line has no line end
  WriteText("Lumicore-1.cpp", text);

  // Pressed twice, to check that the list is rebuilt rather than appended to.
  on1("Command8")->click();
  on1("Command8")->click();
  ASSERT_TRUE(warner.texts.isEmpty()) << warner.texts.join('|').toStdString();
  Form2* form2 = form1->sourceWindow();
  ASSERT_NE(form2, nullptr);
  EXPECT_TRUE(form2->isVisible());
  EXPECT_TRUE(form1->isVisible());
  EXPECT_TRUE(on1("Command4")->isEnabled());  // the main window stays usable

  const auto* list = form2->findChild<QListWidget*>("List1");
  ASSERT_EQ(list->count(), 10002);  // once, not twice
  EXPECT_EQ(list->item(0)->text(), "0001|#include <cstdio>");
  EXPECT_EQ(list->item(1)->text(), "0002|");
  EXPECT_EQ(list->item(2)->text(), QString::fromUtf8("0003|\t// あ"));
  EXPECT_EQ(list->item(9998)->text(), "9999|line 9999");
  EXPECT_EQ(list->item(9999)->text(), "10000|line 10000");
  EXPECT_EQ(list->item(10001)->text(), "10002|}");

  // The listing window's Command1 hides it without clearing its entries.
  form2->findChild<QPushButton*>("Command1")->click();
  EXPECT_FALSE(form2->isVisible());
  EXPECT_EQ(list->count(), 10002);  // hidden with its entries
  on1("Command8")->click();
  EXPECT_TRUE(form2->isVisible());
  EXPECT_EQ(list->count(), 10002);
}

TEST_F(ResultsTest, MissingSourceListingWarnsAndShowsNoStaleText) {
  on1("Command8")->click();
  ASSERT_EQ(warner.texts.size(), 1);
  EXPECT_TRUE(warner.texts[0].contains("Lumicore-1.cpp")) << warner.texts[0].toStdString();
  // Before the first good press the source window may not exist at all.
  EXPECT_TRUE(form1->sourceWindow() == nullptr || !form1->sourceWindow()->isVisible());

  WriteText("Lumicore-1.cpp", "old\r\n");
  on1("Command8")->click();
  ASSERT_TRUE(form1->sourceWindow()->isVisible());
  // Once the file is gone, a further press warns, hides the window and empties its list.
  std::filesystem::remove("Lumicore-1.cpp");
  on1("Command8")->click();
  EXPECT_EQ(warner.texts.size(), 2);
  EXPECT_FALSE(form1->sourceWindow()->isVisible());
  EXPECT_EQ(form1->sourceWindow()->findChild<QListWidget*>("List1")->count(), 0);
}

}  // namespace
