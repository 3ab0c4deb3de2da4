/*
 * GoogleTest cases for the spectrum window. The window is always reached by pressing ① in the main
 * window during SetUp, with a FixedFileChooser installed so that saves need no user. The tests
 * cover the layout in twip-derived pixels, the input checks and their order, the red curves that
 * accumulate on the chart, and OK writing the spectrum file and its JSON record. They also cover
 * reopening, unloading, the beam-quality status line and dialog, and CSV and PNG export. Results
 * are compared with module.Tables.Spectrum and with the library functions that format, hash and
 * evaluate it.
 */
#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include "beam_quality_view.h"
#include "formats/sha256_file.h"
#include "formats/spectrum_csv.h"
#include "formats/spectrum_file.h"
#include "formats/spectrum_record.h"
#include "spectrum_chart.h"
#include "window_fixture.h"

namespace {

// The curve colour; chart images are searched for exactly this value.
const QColor RED(255, 0, 0);

// Answers the save dialog with a fixed name (empty: cancelled) and records the captions.
class FixedFileChooser : public FileDialogs {
 public:
  // Returns the preset name. An empty answer stands for a cancelled dialog, and each caption is
  // kept so tests can count how often a dialog was shown.
  QString saveFileName(QWidget*, const QString& caption, const QString&, const QString&) override {
    captions << caption;
    return answer;
  }
  // Any directory request is answered empty.
  QString directory(QWidget*, const QString&) override { return {}; }
  QString answer;
  QStringList captions;
};

class Form5Test : public WindowTest {
 protected:
  // Every test starts with the spectrum window open; the ASSERT stops the test if pressing ①
  // created no window.
  void SetUp() override {
    WindowTest::SetUp();
    on1("Command4")->click();
    form5 = form1->spectrumWindow();
    ASSERT_NE(form5, nullptr);
    // From here on, every save dialog in the window receives chooser's answer.
    form5->setFileDialogs(chooser);
  }

  QLineEdit* text(const char* name) { return on5<QLineEdit>(name); }
  void compute() { on5("Command1")->click(); }
  // Restores the values the window opens with, as checked in the first test, so each table row
  // starts from the defaults.
  void enterDefaults() {
    for (auto [name, value] : {std::pair{"Text1", "100"},
                               {"Text5", "12"},
                               {"Text2", "2.5"},
                               {"Text3", "0"},
                               {"Text4", "0"}})
      text(name)->setText(value);
  }
  QImage chart() { return form5->Picture3->image(); }
  QString statusLine() { return on5<QLabel>("QualityStatus")->text(); }
  QAction* action(const char* name) { return on5<QAction>(name); }

  // The chart as a fresh window draws it: white, then the axes.
  QImage axesOnly() {
    // A reference chart: a separate PictureBox of the same size, scaled to chart coordinates with
    // only the axes drawn, used to recognise a chart without curves.
    PictureBox picture(form5->Picture3->image().size());
    picture.setScale(0, 0, CHART_WIDTH, CHART_HEIGHT);
    DrawSpectrumAxes(picture);
    return picture.image();
  }

  Form5* form5 = nullptr;
  FixedFileChooser chooser;
};

// Pixel rectangle of a control in the window's client area.
QRect InWindow(QWidget* control, QWidget* window) {
  // Gives the rectangle of a control in the window's coordinates, however deeply the control is
  // nested.
  return {control->mapTo(window, QPoint(0, 0)), control->size()};
}

TEST_F(Form5Test, OpensWithItsControlsAtTheirPlacesAndTheEmptyChart) {
  EXPECT_EQ(form5->windowTitle(), "X-ray spectrum by Tucker's formula");
  // The client area is 14865 x 7335 twips; the menu bar above and the status bar below add
  // their heights to the window.
  EXPECT_EQ(form5->ClientArea->size(), QSize(991, 489));
  EXPECT_EQ(form5->width(), 991);
  // The menu bar and status bar together add more than 30 pixels.
  EXPECT_GT(form5->height(), 489 + 30);
  EXPECT_GE(form5->ClientArea->y(), 15);
  EXPECT_TRUE(form5->isVisible());
  EXPECT_FALSE(form1->isVisible());

  const struct {
    const char* name;
    const char* text;
    QPoint at;
  } fields[] = {{"Text1", "100", {816, 112}},
                {"Text5", "12", {816, 192}},
                {"Text2", "2.5", {816, 232}},
                {"Text3", "0", {816, 288}},
                {"Text4", "0", {816, 328}}};
  for (const auto& f : fields) {
    EXPECT_EQ(text(f.name)->text(), f.text) << f.name;
    EXPECT_EQ(InWindow(text(f.name), form5->ClientArea).topLeft(), f.at) << f.name;
  }
  const struct {
    const char* name;
    const char* text;
    QRect rect;
    bool enabled;
  } buttons[] = {{"Command1", "スペクトル計算", {672, 376, 145, 41}, true},
                 {"Command3", "やり直し", {840, 376, 105, 41}, true},
                 {"Command4", "OK", {672, 440, 145, 41}, false},
                 {"Command2", "キャンセル", {840, 448, 105, 33}, true}};
  for (const auto& b : buttons) {
    EXPECT_EQ(on5(b.name)->text(), b.text) << b.name;
    EXPECT_EQ(InWindow(on5(b.name), form5->ClientArea), b.rect) << b.name;
    EXPECT_EQ(on5(b.name)->isEnabled(), b.enabled) << b.name;
    EXPECT_EQ(on5(b.name)->palette().color(QPalette::Button), QColor(255, 255, 192)) << b.name;
  }

  QStringList labels;
  for (QLabel* label : form5->findChildren<QLabel*>()) labels << label->text();
  for (const char* caption :
       {"Ｘ線スペクトルを近似計算する", "照射条件を設定して下さい", "Ｘ線管電圧", "kV", "(30～150)",
        "高電圧整流方式：定電圧", "ターゲット角度", "degree", "固有ろ過（Al当量）", "mmAl eq.",
        "(最小1mm)", "アルミ付加フィルタ", "mm", "銅付加フィルタ"})
    EXPECT_TRUE(labels.contains(caption)) << caption;

  // The chart inside its sunken border at 240, 360 twips, 9135 x 6615 twips outside.
  const QRect outer = InWindow(form5->Picture3->parentWidget(), form5->ClientArea);
  // 240, 360, 9135 and 6615 twips divided by 15 give 16, 24, 609 and 441 pixels.
  EXPECT_EQ(outer, QRect(16, 24, 609, 441));
  // A newly opened chart matches the axes-only reference and has no red.
  EXPECT_EQ(chart(), axesOnly());
  EXPECT_EQ(CountColour(chart(), RED), 0);
}

TEST_F(Form5Test, AxesHaveTheGreyGridAndTheBlackFrameAtChartCoordinates) {
  const QImage image = chart();
  // Converts chart coordinates to pixels by scaling with the image size over CHART_WIDTH and
  // CHART_HEIGHT.
  auto pixel = [&](double x, double y) {
    return image.pixelColor(int(x * image.width() / CHART_WIDTH),
                            int(y * image.height() / CHART_HEIGHT));
  };
  EXPECT_EQ(pixel(1300, 1000), QColor(128, 128, 128));  // 10 keV grid line
  EXPECT_EQ(pixel(3100, 1100), QColor(128, 128, 128));  // 0.5 fluence grid line
  EXPECT_EQ(pixel(1000, 1000), QColor(Qt::black));      // frame, left edge
  EXPECT_EQ(pixel(3000, 2100), QColor(Qt::black));      // frame, bottom edge
  EXPECT_EQ(pixel(700, 1600), QColor(Qt::white));       // outside the frame
}

TEST_F(Form5Test, ComputingEnablesOkAndDrawsTheRedCurve) {
  compute();
  EXPECT_TRUE(warner.texts.isEmpty()) << warner.texts.join('|').toStdString();
  EXPECT_TRUE(on5("Command4")->isEnabled());
  EXPECT_GT(CountColour(chart(), RED), 300);
  const auto& spectrum = module.Tables.Spectrum;
  // The table is normalised so that its peak from index 1 onward is exactly 1.0; index 1 itself
  // holds 0.
  EXPECT_EQ(*std::max_element(spectrum.begin() + 1, spectrum.end()), 1.0);
  EXPECT_EQ(spectrum[1], 0.0);
}

// Each check of "スペクトル計算" in turn: the field, the text entered, the
// warning (empty: accepted) and the text the field shows afterwards.
TEST_F(Form5Test, InputChecksWarnAndResetTheirFieldInOrder) {
  // Refused text is replaced by the field's default. The 0.5 mm filtration is the exception: it is
  // raised to the minimum 1, not reset. The bounds 30 and 150 kV are both accepted.
  const struct {
    const char* field;
    const char* entered;
    const char* warning;
    const char* after;
  } cases[] = {
      {"Text1", "29.9", "　管電圧を再入力　", "100"},
      {"Text1", "150.1", "　管電圧を再入力　", "100"},
      {"Text1", "abc", "　管電圧を再入力　", "100"},
      {"Text1", "", "　管電圧を再入力　", "100"},
      {"Text1", "30", "", "30"},
      {"Text1", "150", "", "150"},
      {"Text5", "0.5", "　ターゲット角度を再入力　", "12"},
      {"Text5", "", "　ターゲット角度を再入力　", "12"},
      {"Text5", "1", "", "1"},
      {"Text2", "0", "　固有ろ過を再入力　", "2.5"},
      {"Text2", "-1", "　固有ろ過を再入力　", "2.5"},
      {"Text2", "", "　固有ろ過を再入力　", "2.5"},
      {"Text2", "0.5", "最小固有濾過は Al 1.0 mm です", "1"},
      {"Text2", "1", "", "1"},
  };
  for (const auto& c : cases) {
    enterDefaults();
    text(c.field)->setText(c.entered);
    // Clearing the chart and disabling OK first lets a refusal be shown by an unchanged axes-only
    // chart and a still-disabled OK.
    on5("Command3")->click();  // only the axes, so that a refused press shows no curve
    on5("Command4")->setEnabled(false);
    // This copy shows that a refused press does not touch the spectrum table.
    const lumora::BinTable before = module.Tables.Spectrum;
    warner.texts.clear();

    compute();
    const std::string what = std::string(c.field) + " = \"" + c.entered + '"';
    EXPECT_EQ(text(c.field)->text(), c.after) << what;
    if (*c.warning) {
      EXPECT_EQ(warner.texts, QStringList{c.warning}) << what;
      EXPECT_FALSE(on5("Command4")->isEnabled()) << what;
      EXPECT_EQ(module.Tables.Spectrum, before) << what;
      EXPECT_EQ(chart(), axesOnly()) << what;
    } else {
      EXPECT_TRUE(warner.texts.isEmpty()) << what << warner.texts.join('|').toStdString();
      EXPECT_TRUE(on5("Command4")->isEnabled()) << what;
      EXPECT_GT(CountColour(chart(), RED), 0) << what;
    }
  }
}

// The tube voltage is checked before the target angle. Only its warning appears and only its field
// is reset, while the bad angle "0" is left as entered.
TEST_F(Form5Test, OnlyTheFirstFailingCheckWarns) {
  text("Text1")->setText("10");
  text("Text5")->setText("0");
  compute();
  EXPECT_EQ(warner.texts, QStringList{"　管電圧を再入力　"});
  EXPECT_EQ(text("Text1")->text(), "100");
  EXPECT_EQ(text("Text5")->text(), "0");
}

// The model's refusals must leave the earlier curve, table and OK state as they were. Each row
// runs once with OK enabled and once with it disabled.
TEST_F(Form5Test, ARefusalKeepsTheEarlierCurveTableAndOkState) {
  compute();
  const QImage withCurve = chart();
  const lumora::BinTable accepted = module.Tables.Spectrum;
  const struct {
    const char* field;
    const char* entered;
    const char* warning;
  } cases[] = {
      {"Text2", "0.5", "最小固有濾過は Al 1.0 mm です"},
      {"Text3", "-1", "付加フィルタの厚さは 0 mm 以上にして下さい"},
      {"Text4", "-0.5", "付加フィルタの厚さは 0 mm 以上にして下さい"},
      {"Text5", "90", "ターゲット角度は 90 度未満にして下さい"},
      {"Text4", "100000", "フィルタが厚すぎてＸ線が透過しません"},
      {"Text5", "1e999", "この照射条件ではスペクトルを計算できません"},
  };
  for (const auto& c : cases) {
    enterDefaults();
    text(c.field)->setText(c.entered);
    for (bool okBefore : {true, false}) {
      on5("Command4")->setEnabled(okBefore);
      warner.texts.clear();
      compute();
      EXPECT_EQ(warner.texts, QStringList{c.warning}) << c.field << '=' << c.entered;
      EXPECT_EQ(on5("Command4")->isEnabled(), okBefore) << c.entered;
      EXPECT_EQ(module.Tables.Spectrum, accepted) << c.entered;
      EXPECT_EQ(chart(), withCurve) << c.entered;
      // The filtration refusal rewrites the field to 1, so the bad value is entered again before
      // the second pass.
      if (std::string(c.field) == "Text2") text("Text2")->setText(c.entered);
    }
  }
}

TEST_F(Form5Test, CurvesAccumulateUntilStartOverClearsThem) {
  compute();
  const int oneCurve = CountColour(chart(), RED);
  text("Text1")->setText("60");
  compute();
  const QImage twoCurves = chart();
  // A second computation adds its curve to the first rather than replacing it.
  EXPECT_GT(CountColour(twoCurves, RED), oneCurve + 100);
  // The 100 kV curve between 63 and 80 keV is still there.
  const QImage first = [&] {
    on5("Command3")->click();
    text("Text1")->setText("100");
    compute();
    return chart();
  }();
  int kept = 0, there = 0;
  for (int x = first.width() * 2900 / 6000; x < first.width() * 3400 / 6000; ++x)
    for (int y = 0; y < first.height() * 2000 / 2500; ++y)
      if (first.pixelColor(x, y) == RED) {
        ++there;
        kept += twoCurves.pixelColor(x, y) == RED;
      }
  EXPECT_GT(there, 10);
  EXPECT_EQ(kept, there);

  // Start over clears only the drawing; the texts and the enabled OK stay, since the spectrum
  // remains.
  on5("Command3")->click();  // やり直し
  EXPECT_EQ(chart(), axesOnly());
  EXPECT_EQ(text("Text1")->text(), "100");
  EXPECT_TRUE(on5("Command4")->isEnabled());
}

TEST_F(Form5Test, OkWritesTheThreeHundredBinsAndHandsBackToTheMainWindow) {
  text("Text1")->setText("60");
  compute();
  on5("Command4")->click();
  const std::string written = ReadText("P_Spectrum.dat");
  EXPECT_EQ(written, lumora::format_spectrum_file(module.Tables.Spectrum));
  // The file holds 300 lines, each ending in CRLF.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 300);
  EXPECT_EQ(std::count(written.begin(), written.end(), '\r'), 300);
  // The upper bins of this 60 kV spectrum are all zero.
  for (int i = 121; i <= 300; ++i) EXPECT_EQ(module.Tables.Spectrum[i], 0.0) << i;
  EXPECT_FALSE(form5->isVisible());
  EXPECT_TRUE(form1->isVisible());
  EXPECT_TRUE(on1("Command1")->isEnabled());
}

// OK records the conditions and the beam quality beside the spectrum, tied to
// it by its digest; a spectrum whose quality cannot be computed has none.
TEST_F(Form5Test, OkRecordsTheConditionsAndBeamQualityBesideTheSpectrum) {
  for (auto [name, value] : {std::pair{"Text1", "80"},
                             {"Text5", "16"},
                             {"Text2", "1.5"},
                             {"Text3", "1"},
                             {"Text4", "0.1"}})
    text(name)->setText(value);
  compute();
  on5("Command4")->click();
  ASSERT_TRUE(warner.texts.isEmpty()) << warner.texts.join('|').toStdString();
  lumora::BeamQuality quality;
  ASSERT_EQ(lumora::ComputeBeamQuality(module.Tables.Spectrum, module.Mu, quality), "");
  const lumora::SpectrumRecord expected{
      lumora::sha256_of_file("P_Spectrum.dat"), {80, 16, 1.5, 1, 0.1}, quality};
  EXPECT_EQ(lumora::read_spectrum_record("P_Spectrum.json"), expected);

  // A record that cannot be written is reported; the spectrum is accepted all the same.
  on1("Command4")->click();
  compute();
  std::filesystem::remove("P_Spectrum.json");
  // A directory named like the record makes its write fail: one warning names it, yet the window
  // still hands back to the main window.
  std::filesystem::create_directory("P_Spectrum.json");
  on5("Command4")->click();
  ASSERT_EQ(warner.texts.size(), 1);
  EXPECT_TRUE(warner.texts[0].contains("P_Spectrum.json")) << warner.texts[0].toStdString();
  EXPECT_TRUE(form1->isVisible());
}

TEST_F(Form5Test, OkThatCannotWriteWarnsAndStays) {
  compute();
  // Blocking the spectrum file keeps the window open, the main window hidden and ② disabled.
  std::filesystem::create_directory("P_Spectrum.dat");
  on5("Command4")->click();
  ASSERT_EQ(warner.texts.size(), 1);
  EXPECT_TRUE(warner.texts[0].contains("P_Spectrum.dat")) << warner.texts[0].toStdString();
  EXPECT_TRUE(form5->isVisible());
  EXPECT_FALSE(form1->isVisible());
  EXPECT_FALSE(on1("Command1")->isEnabled());
}

TEST_F(Form5Test, ReopeningKeepsTextsAndCurvesAndDisablesOk) {
  text("Text1")->setText("80");
  compute();
  const QImage before = chart();
  on5("Command4")->click();
  on1("Command4")->click();
  // Reopening reuses the same window object, so the texts and the drawn curve survive.
  ASSERT_EQ(form1->spectrumWindow(), form5);
  EXPECT_EQ(text("Text1")->text(), "80");
  // The curve is drawn again: every red pixel stays red, except where the
  // redrawn axes and grid lie over it, and no red appears elsewhere.
  const QImage after = chart();
  ASSERT_EQ(after.size(), before.size());
  int kept = 0, covered = 0, added = 0;
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x) {
      const bool wasRed = before.pixelColor(x, y) == RED;
      const QColor now = after.pixelColor(x, y);
      kept += wasRed && now == RED;
      // A red pixel that is now neither red nor white has been painted over by the redrawn axes or
      // grid.
      covered += wasRed && now != RED && now != QColor(Qt::white);
      added += !wasRed && now == RED;
    }
  EXPECT_GT(kept, 300);
  // Every red pixel of the earlier chart is either still red or covered by the axes.
  EXPECT_EQ(kept + covered, CountColour(before, RED));
  EXPECT_EQ(added, 0);
  EXPECT_FALSE(on5("Command4")->isEnabled());

  ASSERT_TRUE(Exists("P_Spectrum.json"));
  // Cancel on a reopened window deletes both the accepted spectrum and its record.
  on5("Command2")->click();  // Cancel: the accepted spectrum and its record are gone
  EXPECT_FALSE(Exists("P_Spectrum.dat"));
  EXPECT_FALSE(Exists("P_Spectrum.json"));
}

TEST_F(Form5Test, EachOpeningReadsTheAttenuationFileAgain) {
  on5("Command2")->click();
  // The attenuation file is read again on each opening: a bad file makes ① warn once and leave the
  // window hidden.
  WriteText("Mus2018.dat", "1,2,3\r\n");
  on1("Command4")->click();
  ASSERT_EQ(warner.texts.size(), 1);
  EXPECT_FALSE(form5->isVisible());
  EXPECT_TRUE(form1->isVisible());
}

TEST_F(Form5Test, ClosingThroughTheFrameUnloadsTheWindow) {
  text("Text1")->setText("80");
  compute();
  on5("Command4")->click();
  on1("Command4")->click();
  ASSERT_TRUE(Exists("P_Spectrum.json"));
  form5->close();
  // Processes pending deferred deletions so that the closed window is destroyed before the checks.
  // form5 is assigned again below because the old pointer is no longer used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Exists("P_Spectrum.dat"));
  EXPECT_FALSE(Exists("P_Spectrum.json"));
  EXPECT_TRUE(form1->isVisible());
  EXPECT_TRUE(on1("Command1")->isEnabled());

  // A newly created window starts from the default texts and an axes-only chart.
  on1("Command4")->click();  // created anew: default texts, empty chart
  form5 = form1->spectrumWindow();
  ASSERT_NE(form5, nullptr);
  EXPECT_EQ(text("Text1")->text(), "100");
  EXPECT_EQ(chart(), axesOnly());
}

}  // namespace

namespace {

// The figures of the status line are those of the window-free beam quality of the spectrum in
// Module1, formatted to one and two decimals.
TEST_F(Form5Test, StatusLineShowsTheBeamQualityOfEachComputationUntilStartOver) {
  // Before any computation, the status line is empty and both actions are disabled.
  EXPECT_EQ(statusLine(), "");
  EXPECT_FALSE(action("ShowQuality")->isEnabled());
  EXPECT_FALSE(action("ExportCsv")->isEnabled());
  for (const char* kv : {"70", "100"}) {
    enterDefaults();
    text("Text1")->setText(kv);
    text("Text5")->setText("20");
    compute();
    lumora::BeamQuality q;
    ASSERT_EQ(lumora::ComputeBeamQuality(module.Tables.Spectrum, module.Mu, q), "");
    // U+3000, the ideographic space, separates the four figures.
    const QString gap(QChar(0x3000));
    EXPECT_EQ(statusLine(), QString("平均エネルギー %1 keV%5第1半価層 %2 mmAl%5第2半価層 %3 mmAl%5"
                                    "均等度 %4")
                                .arg(q.mean_energy_kev, 0, 'f', 1)
                                .arg(q.hvl1_mm_al, 0, 'f', 2)
                                .arg(q.hvl2_mm_al, 0, 'f', 2)
                                .arg(q.homogeneity, 0, 'f', 2)
                                .arg(gap))
        << kv;
  }
  const QString shown = statusLine();
  text("Text5")->setText("90");
  // A 90° target angle is refused, so the figures of the previous spectrum stay.
  compute();  // refused: the figures stay those of the spectrum in Module1
  EXPECT_EQ(statusLine(), shown);
  on5("Command3")->click();  // やり直し clears the figures with the chart
  EXPECT_EQ(statusLine(), "");
  // The spectrum itself stays, for OK, the export and the details.
  EXPECT_TRUE(action("ShowQuality")->isEnabled());
  EXPECT_TRUE(action("ExportCsv")->isEnabled());
}

// Fixed values show the rounding: 38.25 becomes 38.3, 2.3258 becomes 2.33, 3.4468 becomes 3.45 and
// 0.6748 becomes 0.67.
TEST_F(Form5Test, StatusLineHasTheExactLayoutOfTheFigures) {
  lumora::BeamQuality q;
  q.mean_energy_kev = 38.25;
  q.hvl1_mm_al = 2.3258;
  q.hvl2_mm_al = 3.4468;
  q.homogeneity = 0.6748;
  EXPECT_EQ(QualityStatusLine(q),
            "平均エネルギー 38.3 keV　第1半価層 2.33 mmAl　第2半価層 3.45 "
            "mmAl　均等度 0.67");
}

TEST_F(Form5Test, DetailsDialogShowsEveryFigureAndItsConditions) {
  text("Text1")->setText("80");
  text("Text3")->setText("1");
  compute();
  lumora::BeamQuality q;
  ASSERT_EQ(lumora::ComputeBeamQuality(module.Tables.Spectrum, module.Mu, q), "");
  action("ShowQuality")->trigger();
  // The dialog and its value labels are found by object name.
  auto* dialog = form5->findChild<BeamQualityDialog*>("BeamQualityDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  auto value = [&](const char* name) {
    auto* label = dialog->findChild<QLabel*>(name);
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text() : QString();
  };
  const QString conditions = value("Conditions");
  for (const char* part : {"80 kV", "12°", "2.5 mmAl", "Al 1 mm", "Cu 0 mm"})
    EXPECT_TRUE(conditions.contains(part)) << part << ' ' << conditions.toStdString();
  EXPECT_EQ(value("MeanEnergy"), QString::number(q.mean_energy_kev, 'f', 1) + " keV");
  EXPECT_EQ(value("Hvl1Al"), QString::number(q.hvl1_mm_al, 'f', 2) + " mmAl");
  EXPECT_EQ(value("Hvl2Al"), QString::number(q.hvl2_mm_al, 'f', 2) + " mmAl");
  EXPECT_EQ(value("Homogeneity"), QString::number(q.homogeneity, 'f', 2));
  EXPECT_EQ(value("Hvl1Cu"), QString::number(q.hvl1_mm_cu, 'f', 3) + " mmCu");
  EXPECT_EQ(value("EffectiveEnergy"), QString::number(q.effective_energy_kev, 'f', 1) + " keV");
  // Only the leading figure of the kerma label is compared.
  EXPECT_TRUE(
      value("KermaPerFluence").startsWith(QString::number(q.kerma_per_fluence_pgy_cm2, 'f', 3)));
  dialog->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // A computation the model refuses (nothing passes the filter) leaves the spectrum, so the
  // conditions stay those it was computed for.
  text("Text4")->setText("100000");
  // The model refuses this copper thickness, so the dialog still describes the earlier spectrum,
  // computed with Cu 0 mm.
  compute();
  ASSERT_EQ(warner.texts.size(), 1);
  action("ShowQuality")->trigger();
  dialog = form5->findChild<BeamQualityDialog*>("BeamQualityDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(value("Conditions").contains("Cu 0 mm")) << value("Conditions").toStdString();
  dialog->close();
}

TEST_F(Form5Test, ExportsTheSpectrumAsCsvAndTheChartAsPng) {
  text("Text1")->setText("60");
  compute();
  chooser.answer = path("spectrum.csv");
  action("ExportCsv")->trigger();
  EXPECT_EQ(ReadText("spectrum.csv"), lumora::format_spectrum_csv(module.Tables.Spectrum));

  chooser.answer = path("chart.png");
  action("SavePng")->trigger();
  // Converting the reloaded PNG to the chart's format lets it be compared pixel for pixel.
  EXPECT_EQ(QImage(path("chart.png")).convertToFormat(chart().format()), chart());
  EXPECT_TRUE(warner.texts.isEmpty()) << warner.texts.join('|').toStdString();

  chooser.answer.clear();  // cancelled: nothing written, no warning
  action("ExportCsv")->trigger();
  action("SavePng")->trigger();
  EXPECT_TRUE(warner.texts.isEmpty());
  // Two saves and two cancelled saves give four dialogs.
  EXPECT_EQ(chooser.captions.size(), 4);
}

// A directory in the way of the file: the save warns, naming the file, and an earlier file of
// another name is untouched.
TEST_F(Form5Test, FailedSavesWarnAndKeepTheEarlierFiles) {
  compute();
  WriteText("old.csv", "earlier\n");
  // Directories with these names make both saves fail. Each save must warn with the name, and each
  // directory must remain.
  std::filesystem::create_directory("dir.csv");
  std::filesystem::create_directory("dir.png");
  for (const char* name : {"dir.csv", "dir.png"}) {
    warner.texts.clear();
    chooser.answer = path(name);
    action(std::string(name).ends_with("csv") ? "ExportCsv" : "SavePng")->trigger();
    ASSERT_EQ(warner.texts.size(), 1) << name;
    EXPECT_TRUE(warner.texts[0].contains("を書き込めません")) << warner.texts[0].toStdString();
    EXPECT_TRUE(warner.texts[0].contains(name)) << warner.texts[0].toStdString();
    EXPECT_TRUE(std::filesystem::is_directory(name));
  }
  EXPECT_EQ(ReadText("old.csv"), "earlier\n");
}

// The stand-in fonts are sized to fit: the vertical axis words end before the chart frame,
// and the text boxes keep their height, ending above the ink of the hints below them.
TEST_F(Form5Test, AxisWordsAndHintsStayClearOfTheirNeighbours) {
  const QImage image = chart();
  // A two-pixel strip just left of the frame, between 250/2500 and 1100/2500 of the height, must
  // be entirely white.
  const int frame_left = image.width() * 1000 / 6000;
  int touching = 0;
  for (int y = image.height() * 250 / 2500; y < image.height() * 1100 / 2500; ++y)
    for (int x = frame_left - 3; x < frame_left - 1; ++x)
      touching += image.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_EQ(touching, 0);

  const struct {
    const char* box;
    const char* hint;
    int height;
  } cases[] = {{"Text1", "(30～150)", 27}, {"Text2", "(最小1mm)", 26}};
  for (const auto& c : cases) {
    QLabel* hint = nullptr;
    for (QLabel* label : form5->findChildren<QLabel*>())
      if (label->text() == c.hint) hint = label;
    ASSERT_NE(hint, nullptr) << c.hint;
    const QRect box = InWindow(text(c.box), form5->ClientArea);
    EXPECT_EQ(box.height(), c.height) << c.box;
    const QFontMetrics metrics(hint->font());
    // The ink top is the label's top, plus its contents margin and ascent, plus the tight bounding
    // box's top, which is negative above the baseline. It must lie below the text box.
    const int ink_top = InWindow(hint, form5->ClientArea).top() + hint->contentsRect().top() +
                        metrics.ascent() + metrics.tightBoundingRect(c.hint).top();
    EXPECT_GE(ink_top, box.bottom() + 1) << c.hint;
  }
}

}  // namespace
