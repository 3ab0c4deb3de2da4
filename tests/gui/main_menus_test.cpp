#include "main_menus.h"

#include <QAction>
#include <QAreaSeries>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QValueAxis>

#include "analysis/image_statistics.h"
#include "analysis/picture_maps.h"
#include "analysis/result_csv.h"
#include "control/program_settings.h"
#include "engine_launch.h"
#include "engine_mode_setting.h"
#include "file_dialogs.h"
#include "formats/batch_images.h"
#include "formats/sha256_file.h"
#include "formats/spectrum_record.h"
#include "result_fixture.h"
#include "status_readout.h"
#include "window_fixture.h"

namespace {

// Primary 100 + i, scattered 2 j, all their sum: every readout is known.
double Ramp(lumora::ImageKind kind, int i, int j) {
  using lumora::ImageKind;
  return kind == ImageKind::Primary     ? 100 + i
         : kind == ImageKind::Scattered ? 2 * j
                                        : 100 + i + 2 * j;
}

class FixedDialogs : public FileDialogs {
 public:
  QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
    return answer;
  }
  QString directory(QWidget*, const QString&) override { return answer; }
  QString answer;
};

class MainMenusTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    form1->menus()->setFileDialogs(&dialogs);
  }

  void LoadRamp() {
    WriteText("Result.dat", fixture::EngineLayout(Ramp));
    on1("Command7")->setEnabled(true);
    on1("Command7")->click();
    ASSERT_TRUE(warner.texts.isEmpty()) << warner.texts.join('|').toStdString();
  }

  QAction* Action(const QString& menu, const QString& text) {
    for (QAction* top : form1->menuBar()->actions()) {
      if (top->text() != menu) continue;
      for (QAction* action : top->menu()->actions())
        if (action->text() == text) return action;
    }
    ADD_FAILURE() << menu.toStdString() << " / " << text.toStdString();
    return nullptr;
  }

  PictureBox* Picture() { return on1<PictureBox>("Picture1"); }

  void MouseAt(QEvent::Type type, QPoint pixel) {
    QMouseEvent event(type, pixel, Picture()->mapToGlobal(pixel),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Picture(), &event);
  }

  QString StatusText(const char* name) { return form1->findChild<QLabel*>(name)->text(); }

  FixedDialogs dialogs;
};

TEST_F(MainMenusTest, MenusCarryTheirTextsAndResultActionsWaitForALoad) {
  QStringList menus;
  for (QAction* top : form1->menuBar()->actions()) menus << top->text();
  EXPECT_EQ(menus, QStringList({"ファイル", "解析", "設定", "ヘルプ"}));
  QStringList file;
  for (QAction* a : form1->findChild<QMenu*>("fileMenu")->actions())
    file << (a->isSeparator() ? QString("-") : a->text());
  EXPECT_EQ(file, QStringList({"画像を保存...", "画像データを書き出す...", "-", "終了"}));

  const std::pair<const char*, const char*> needResult[] = {{"ファイル", "画像を保存..."},
                                                            {"ファイル", "画像データを書き出す..."},
                                                            {"解析", "プロファイル..."},
                                                            {"解析", "散乱線／一次線 比の画像"}};
  for (auto [menu, text] : needResult) EXPECT_FALSE(Action(menu, text)->isEnabled()) << text;
  EXPECT_TRUE(Action("ファイル", "終了")->isEnabled());
  EXPECT_TRUE(Action("ヘルプ", "使い方")->isEnabled());
  LoadRamp();
  for (auto [menu, text] : needResult) EXPECT_TRUE(Action(menu, text)->isEnabled()) << text;
  on1("Command5")->click();  // reset: load again first
  for (auto [menu, text] : needResult) EXPECT_FALSE(Action(menu, text)->isEnabled()) << text;
}

TEST_F(MainMenusTest, ExitFromTheMenuDeletesTheExchangeFilesAndTheRunRecord) {
  for (const char* name : {"history.dat", "Result.dat", "P_Spectrum.dat", "Result.json"})
    WriteText(name, "x");
  QTimer::singleShot(0, [&] { Action("ファイル", "終了")->trigger(); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  for (const char* name : {"history.dat", "Result.dat", "P_Spectrum.dat", "Result.json"})
    EXPECT_FALSE(Exists(name)) << name;
}

TEST_F(MainMenusTest, EngineModeIsRememberedAndPassedToTheEngine) {
  QAction* standard = Action("設定", "標準（1 スレッド・固定乱数列）");
  QAction* parallel = Action("設定", "全コアで計算（再現可能な並列乱数）");
  EXPECT_TRUE(standard->isChecked());
  EXPECT_EQ(form1->engineMode().engineArguments(), QStringList());
  parallel->trigger();
  EXPECT_FALSE(standard->isChecked());
  EXPECT_EQ(form1->engineMode().engineArguments(),
            QStringList({"--threads", "auto", "--seed", "1"}));

  // The next start of the program finds the choice.
  form1.reset();
  form1 = std::make_unique<Form1>(module, warner);
  EXPECT_TRUE(Action("設定", "全コアで計算（再現可能な並列乱数）")->isChecked());
  Action("設定", "強制検出（高速・低ノイズ）")->trigger();
  EXPECT_FALSE(Action("設定", "全コアで計算（再現可能な並列乱数）")->isChecked());
  EXPECT_EQ(form1->engineMode().engineArguments(),
            QStringList({"--threads", "auto", "--seed", "1", "--estimator", "forced"}));
  form1.reset();
  form1 = std::make_unique<Form1>(module, warner);
  EXPECT_TRUE(Action("設定", "強制検出（高速・低ノイズ）")->isChecked());
  Action("設定", "標準（1 スレッド・固定乱数列）")->trigger();
  form1.reset();
  form1 = std::make_unique<Form1>(module, warner);
  EXPECT_EQ(form1->engineMode().engineArguments(), QStringList());

  // The options follow the engine on the terminal's command line.
  WriteText("Lumicore-1", "#!/bin/sh\n");
  std::filesystem::permissions("Lumicore-1", std::filesystem::perms::owner_all);
  QProcessEnvironment environment;
  environment.insert("PATH", "/usr/bin:/bin");
  environment.insert("TERMINAL", "/bin/sh");
  const EngineLaunch launch =
      PlanEngineLaunch(QDir::currentPath(), "/nonexistent", environment, {"--threads", "auto"});
  ASSERT_TRUE(launch.error.isEmpty()) << launch.error.toStdString();
  EXPECT_EQ(launch.arguments.mid(launch.arguments.size() - 3),
            QStringList({QDir::current().filePath("Lumicore-1"), "--threads", "auto"}));
}

TEST_F(MainMenusTest, LanguageMenuTicksTheLanguageInEffectAndKeepsTheChoiceForTheNextStart) {
  auto* menu = form1->findChild<QMenu*>("languageMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), "言語 / Language");
  QStringList entries;
  for (QAction* a : menu->actions())
    entries << (a->isSeparator() ? QString("-") : a->text() + (a->isChecked() ? "*" : ""));
  EXPECT_EQ(entries, QStringList({"日本語*", "English", "-",
                                  "再起動後に有効 / takes effect after restart"}));
  EXPECT_FALSE(menu->actions().last()->isEnabled());

  menu->actions()[1]->trigger();
  EXPECT_EQ(QSettings().value(LANGUAGE_KEY).toString(), "en");
  EXPECT_EQ(on1("Command4")->text(), "入射Ｘ線スペクトルの計算") << "only from the next start";

  // The next start chooses the language as the program does; the menu ticks
  // the one in effect, also where --lang or LUMORA_LANG overrode the saved one.
  const auto restart = [&](const QStringList& arguments, const QString& environment) {
    form1.reset();
    form1 = std::make_unique<Form1>(module, warner);
    form1->menus()->setWindowLanguage(
        ChooseLanguage(arguments, environment, QSettings().value(LANGUAGE_KEY).toString())
            .language);
    return form1->findChild<QMenu*>("languageMenu");
  };
  const struct {
    QStringList arguments;
    const char* environment;
    int ticked;  // 0: 日本語, 1: English
  } starts[] = {
      {{"Lumisim-1"}, "", 1},
      {{"Lumisim-1"}, "ja", 0},
      {{"Lumisim-1", "--lang", "ja"}, "en", 0},
  };
  for (const auto& start : starts) {
    menu = restart(start.arguments, start.environment);
    EXPECT_TRUE(menu->actions()[start.ticked]->isChecked()) << start.environment;
    EXPECT_FALSE(menu->actions()[1 - start.ticked]->isChecked()) << start.environment;
  }
  EXPECT_EQ(QSettings().value(LANGUAGE_KEY).toString(), "en") << "an override is not saved";
  // With --lang ja in effect, the user's choice is still saved.
  menu->actions()[0]->trigger();
  EXPECT_EQ(QSettings().value(LANGUAGE_KEY).toString(), "ja");
  menu->actions()[1]->trigger();
  EXPECT_TRUE(menu->actions()[1]->isChecked());
  EXPECT_EQ(QSettings().value(LANGUAGE_KEY).toString(), "en");
}

TEST_F(MainMenusTest, StatusBarReadsTheCellUnderTheMouseAndTellsWhatWasLoaded) {
  LoadRamp();
  EXPECT_TRUE(StatusText("loaded").startsWith("読み込み: Result.dat（"));
  EXPECT_EQ(form1->findChild<QLabel*>("loaded")->toolTip(),
            QDir::current().filePath("Result.dat") + "\nResult.json なし（実行条件の記録なし）");
  EXPECT_TRUE(StatusText("loaded").contains("Result.json なし"));
  EXPECT_FALSE(form1->readout()->legend->isVisibleTo(form1.get()));

  MouseAt(QEvent::MouseMove, {40, 80});
  EXPECT_EQ(StatusText("readout"), "");  // nothing drawn yet
  on1("Command3")->click();
  EXPECT_TRUE(form1->readout()->legend->isVisibleTo(form1.get()));
  EXPECT_EQ(StatusText("legendText"), "黒 550 keV/セル　1 cm = 20 ピクセル");

  // Pixel (40, 80) lies in cell (10, 20): 1.975 cm, 3.975 cm. Without batch images a
  // cell's values carry no error and the SPR of the 9 cells around it (360 / 990) one
  // estimated from them: s - R p over primary 109..111 and scattered 38..42, 0.0053.
  MouseAt(QEvent::MouseMove, {40, 80});
  EXPECT_EQ(StatusText("readout"),
            "x 1.975 cm, y 3.975 cm　セル (10, 20)　一次線 110　散乱線 40　全光子線 150 keV"
            "　SPR(3×3) 0.3636 ± 0.0053（概算）");
  MouseAt(QEvent::MouseMove, {41, 0});  // row 0 belongs to no cell
  EXPECT_EQ(StatusText("readout"), "");
  MouseAt(QEvent::MouseMove, {1, 600});
  EXPECT_TRUE(StatusText("readout").contains("セル (1, 150)"));

  // The record counts only when it names the loaded Result.dat's digest.
  const std::string digest = lumora::sha256_of_file("Result.dat");
  const std::string parallel = R"({"mode": "parallel", "threads": 2, "seed": 1,
           "histories": {"nominal": 1e8, "simulated": 99999000})";
  const struct {
    std::string record;
    const char* shown;
  } records[] = {
      {parallel + R"(, "result_sha256": ")" + digest + "\"}",
       "実行条件: モード 並列、スレッド 2、シード 1、ヒストリ 99999000（指定 100000000、"},
      {parallel + R"(, "result_sha256": ")" + std::string(64, '0') + "\"}",
       "Result.json は別の Result.dat の記録です（無視しました）"},
      {parallel + "}",
       "Result.json に Result.dat の SHA-256 がありません（古い記録のため無視しました）"},
      {R"({"mode": [], "other": 3, "result_sha256": ")" + digest + "\"}",
       "Result.json に実行条件がありません"},
      {"{\"mode\": ", "Result.json を読めません"},
      {"[1, 2]", "Result.json を読めません"},
  };
  for (const auto& r : records) {
    WriteText("Result.json", r.record);
    on1("Command7")->setEnabled(true);
    on1("Command7")->click();
    EXPECT_TRUE(StatusText("loaded").contains(r.shown)) << StatusText("loaded").toStdString();
  }
}

TEST_F(MainMenusTest, SprMapColoursEachCellAndKeepsTheOptionsMeaning) {
  LoadRamp();
  Action("解析", "散乱線／一次線 比の画像")->trigger();
  EXPECT_EQ(form1->readout()->drawn(), StatusReadout::Drawn::SprMap);
  const std::vector<double> map = lumora::LocalSprMap(module.ImageData);
  const double top = lumora::SprScaleTop(map);
  for (auto [i, j] : {std::pair{10, 20}, {60, 60}, {100, 40}}) {
    const lumora::Rgb c = lumora::SprColour(map[(j - 1) * 150 + (i - 1)], top);
    EXPECT_EQ(Picture()->image().pixelColor(4 * i - 2, 4 * j - 2), QColor(c.r, c.g, c.b)) << i;
  }
  // The colour bar runs from the bottom colour up to the top colour.
  const lumora::Rgb high = lumora::SprColour(top * 399 / 400, top),
                    low = lumora::SprColour(top / 400, top);
  EXPECT_EQ(Picture()->image().pixelColor(560, 101), QColor(high.r, high.g, high.b));
  EXPECT_EQ(Picture()->image().pixelColor(560, 499), QColor(low.r, low.g, low.b));
  const lumora::Rgb over = lumora::SPR_OVER_RANGE_COLOUR;
  EXPECT_EQ(Picture()->image().pixelColor(560, 91), QColor(over.r, over.g, over.b));
  // No number of the scale lies under the crosshair's horizontal line (y = 300).
  for (int y = 294; y <= 306; ++y)
    for (int x = 567; x < 600; ++x)
      ASSERT_EQ(Picture()->image().pixelColor(x, y), QColor(Qt::white)) << x << ", " << y;
  on1("Command3")->click();  // 画像表示 draws the chosen grey image again
  EXPECT_EQ(form1->readout()->drawn(), StatusReadout::Drawn::Grey);
  EXPECT_EQ(Picture()->image().pixelColor(4 * 60 - 2, 4 * 60 - 2).red(),
            lumora::RenderGrey(module.ImageData, lumora::ImageKind::All, module.ImageMax, 1)
                .rgb[3 * (59 * 150 + 59)]);
}

TEST_F(MainMenusTest, SavesWriteWhatIsShownAndAFailedSaveLosesNothing) {
  LoadRamp();
  on1("Command3")->click();
  dialogs.answer = QDir::current().filePath("shown.png");
  Action("ファイル", "画像を保存...")->trigger();
  const QImage saved(dialogs.answer);
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
            Picture()->grab().toImage().convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(saved.pixelColor(300, 100), QColor(255, 0, 0));  // the crosshair as shown
  EXPECT_EQ(saved.text("Description"), "");  // no run record: the spectrum is unknown

  // With a run record of this result, the picture names its spectrum.
  WriteText("Result.json", "{\"result_sha256\": \"" + lumora::sha256_of_file("Result.dat") +
                               "\", \"spectrum\": " +
                               lumora::format_spectrum_record(
                                   {std::string(64, 'c'), {100, 12, 2.5, 0, 0.1}, std::nullopt}) +
                               "}");
  on1("Command7")->setEnabled(true);
  on1("Command7")->click();
  Action("ファイル", "画像を保存...")->trigger();
  EXPECT_EQ(QImage(dialogs.answer).text("Description"), "100 kV, 12°, 2.5 mmAl, 0.1 mmCu");

  QDir().mkdir("csv");
  dialogs.answer = QDir::current().filePath("csv");
  Action("ファイル", "画像データを書き出す...")->trigger();
  for (const lumora::ImageKind kind : lumora::ALL_IMAGE_KINDS)
    EXPECT_EQ(ReadText("csv/" + std::string(lumora::ImageCsvName(kind))),
              lumora::FormatImageCsv(module.ImageData, kind));
  EXPECT_EQ(ReadText("csv/scattered.csv").substr(0, 6), "2,2,2,");

  // A save into a folder that does not exist warns and leaves the earlier file.
  dialogs.answer = QDir::current().filePath("gone/shown.png");
  Action("ファイル", "画像を保存...")->trigger();
  ASSERT_EQ(warner.texts.size(), 1);
  EXPECT_TRUE(warner.texts[0].contains("gone/shown.png")) << warner.texts[0].toStdString();
  dialogs.answer = "";  // cancelled: nothing happens
  Action("ファイル", "画像データを書き出す...")->trigger();
  EXPECT_EQ(warner.texts.size(), 1);
  EXPECT_TRUE(Exists("shown.png"));
}

// An export over the loaded Result.dat is refused with a warning; the three
// CSV files are written all or none.
TEST_F(MainMenusTest, ExportsKeepTheLoadedResultAndEarlierFiles) {
  LoadRamp();
  on1("Command3")->click();
  const std::string result = ReadText("Result.dat");
  QDir().mkdir("linked");
  QDir().mkdir("blocked");
  QDir().mkdir("blocked/all.csv");
  QFile::link("../Result.dat", "linked/all.csv");
  for (const char* folder : {"linked", "blocked"}) {
    WriteText(std::string(folder) + "/primary.csv", "earlier");
    dialogs.answer = QDir::current().filePath(folder);
    Action("ファイル", "画像データを書き出す...")->trigger();
    EXPECT_EQ(ReadText(std::string(folder) + "/primary.csv"), "earlier") << folder;
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).size(),
              2)
        << folder;
  }
  dialogs.answer = QDir::current().filePath("Result.dat");
  Action("ファイル", "画像を保存...")->trigger();

  ASSERT_EQ(warner.texts.size(), 3);
  EXPECT_TRUE(warner.texts[0].contains("読み込んだ計算結果")) << warner.texts[0].toStdString();
  EXPECT_TRUE(warner.texts[1].contains("blocked/all.csv")) << warner.texts[1].toStdString();
  EXPECT_TRUE(warner.texts[2].contains("読み込んだ計算結果")) << warner.texts[2].toStdString();
  EXPECT_EQ(ReadText("Result.dat"), result);
}

double SeriesY(QChartView* view, int kind, int index) {
  return static_cast<QLineSeries*>(view->chart()->series()[kind])->at(index).y();
}

TEST_F(MainMenusTest, ProfileWindowFollowsTheClickWidthAndRoiSize) {
  LoadRamp();
  on1("Command3")->click();
  Action("解析", "プロファイル...")->trigger();
  ProfileWindow* window = form1->menus()->profileWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "プロファイル");
  EXPECT_EQ(window->pointX(), 15);
  EXPECT_EQ(window->pointY(), 15);

  // Default: 2 cm ROI around the centre, cells 71..80 as lumiresult's default. Without
  // batch images the means' errors are estimated from the cells, SD / sqrt(100), and marked.
  auto cell = [&](int row) { return window->table->item(row, 0)->text(); };
  EXPECT_EQ(cell(0), "175.50 ± 0.29（概算）");  // primary mean, SD sqrt(825 / 99)
  EXPECT_EQ(cell(1), QString::number(std::sqrt(825.0 / 99), 'f', 1));
  EXPECT_EQ(cell(2), "151.00 ± 0.58（概算）");    // scattered 2 j: twice the SD
  EXPECT_EQ(cell(6), "0.8604 ± 0.0036（概算）");  // 151 / 175.5
  EXPECT_EQ(cell(7), "0.4625 ± 0.0010（概算）");  // 151 / 326.5
  EXPECT_EQ(cell(8), "100");
  const lumora::RegionStatistics field =
      lumora::AnalyseRegion(module.ImageData, lumora::CellsInRectangle(lumora::FIELD_REGION));
  EXPECT_TRUE(window->findChild<QLabel*>("fieldLabel")
                  ->text()
                  .contains(QString::number(field.ratios.spr, 'f', 4) + " ± "));

  const struct {
    int roiIndex;
    const char* cells;
  } sizes[] = {{0, "36"}, {2, "400"}, {1, "100"}};  // 1, 4 and 2 cm; edges on centres count
  for (const auto& s : sizes) {
    window->roiChoice->setCurrentIndex(s.roiIndex);
    EXPECT_EQ(cell(8), s.cells) << s.roiIndex;
  }

  // A click at pixel (201, 401) chooses the grid point (10, 20) cm: row j = 101, column i = 51.
  MouseAt(QEvent::MouseButtonPress, {201, 401});
  EXPECT_EQ(window->pointX(), 10);
  EXPECT_EQ(window->pointY(), 20);
  EXPECT_DOUBLE_EQ(SeriesY(window->rowChart, 1, 0), 202);     // scattered along row 101
  EXPECT_DOUBLE_EQ(SeriesY(window->columnChart, 0, 0), 151);  // primary along column 51
  EXPECT_TRUE(cell(0).startsWith("150.50 ± 0.29"));           // cells 46..55

  // Widths: near the top edge the band is cut to the rows that exist.
  MouseAt(QEvent::MouseButtonPress, {201, 2});
  const struct {
    int index;
    double scattered;  // mean of 2 j over the band around row 1
  } widths[] = {{0, 2}, {1, 3}, {2, 4}, {3, 7}};
  for (const auto& w : widths) {
    window->widthChoice->setCurrentIndex(w.index);
    EXPECT_DOUBLE_EQ(SeriesY(window->rowChart, 1, 10), w.scattered) << w.index;
  }

  EXPECT_EQ(window->pointLabel->text(), "点 (10.0, 0.0) cm — 画像をクリックして点を選択");
}

TEST_F(MainMenusTest, ProfileAxesTickAtRoundNumbers) {
  const struct {
    double scale;
    const char* labels;  // as many decimals as the step needs
  } cases[] = {{1, "%.0f"}, {1e-3, "%.1f"}};
  for (const auto& c : cases) {
    WriteText("Result.dat", fixture::EngineLayout([&](lumora::ImageKind kind, int i, int j) {
                return Ramp(kind, i, j) * c.scale;
              }));
    on1("Command7")->setEnabled(true);
    on1("Command7")->click();
    Action("解析", "プロファイル...")->trigger();
    ProfileWindow* window = form1->menus()->profileWindow();
    ASSERT_NE(window, nullptr);
    for (QChartView* view : {window->rowChart, window->columnChart}) {
      auto* y = static_cast<QValueAxis*>(view->chart()->axes(Qt::Vertical).first());
      double top = 0;
      // The curves, and the upper edges of their error bands.
      for (QAbstractSeries* series : view->chart()->series()) {
        auto* line = qobject_cast<QLineSeries*>(series);
        if (auto* band = qobject_cast<QAreaSeries*>(series)) line = band->upperSeries();
        for (const QPointF& p : line->points()) top = std::max(top, p.y());
      }
      const double step = (y->max() - y->min()) / (y->tickCount() - 1);
      const double leading = step / std::pow(10, std::floor(std::log10(step) + 1e-9));
      EXPECT_EQ(y->min(), 0) << c.scale;
      EXPECT_GE(y->max(), top) << c.scale;
      EXPECT_LT(y->max(), top + step) << c.scale;
      EXPECT_TRUE(std::fabs(leading - 1) < 1e-9 || std::fabs(leading - 2) < 1e-9 ||
                  std::fabs(leading - 5) < 1e-9)
          << c.scale << ": step " << step;
      EXPECT_EQ(y->labelFormat(), c.labels) << c.scale;
    }
  }
}

// With batch images that Result.json names the errors are theirs, unmarked:
// four batches of a quarter of each cell, the ROI's primary cells differing by
// DELTA[b] (summing to none), so that the ROI's primary sums 4387.5 + 100 DELTA[b]
// give the mean's error sqrt(4/3 * 100000) / 100 = 3.65 and SPR 151 / 175.5 the
// error SPR sqrt(4/3 * 100000) / 17550 = 0.0179 (the scattered sums do not vary).
TEST_F(MainMenusTest, ErrorsComeFromTheBatchImagesTheRunRecordNames) {
  constexpr double DELTA[] = {1, -1, 2, -2};
  WriteText("Result.dat", fixture::EngineLayout(Ramp));
  lumora::BatchImages b{4, {"primary", "scattered", "all"}, {}};
  b.values.resize(4 * 3 * lumora::IMAGE_CELLS);
  for (int batch = 0; batch < 4; ++batch)
    for (const lumora::ImageKind kind : lumora::ALL_IMAGE_KINDS)
      for (int j = 1; j <= 150; ++j)
        for (int i = 1; i <= 150; ++i) {
          const bool varies =
              kind != lumora::ImageKind::Scattered && i >= 71 && i <= 80 && j >= 71 && j <= 80;
          b.at(batch, lumora::image_index(kind), i - 1, j - 1) =
              Ramp(kind, i, j) / 4 + (varies ? DELTA[batch] : 0);
        }
  ASSERT_EQ(lumora::write_batch_images("Result.batches.npy", b), "");
  WriteText("Result.json", R"({"mode": "parallel", "result_sha256": ")" +
                               lumora::sha256_of_file("Result.dat") +
                               R"(", "batch_images": {"file": "Result.batches.npy", "sha256": ")" +
                               lumora::sha256_of_file("Result.batches.npy") +
                               R"(", "batches": 4, "kinds": ["primary", "scattered", "all"]}})");
  on1("Command7")->setEnabled(true);
  on1("Command7")->click();
  Action("解析", "プロファイル...")->trigger();
  ProfileWindow* window = form1->menus()->profileWindow();
  ASSERT_NE(window, nullptr);
  auto cell = [&](int row) { return window->table->item(row, 0)->text(); };
  EXPECT_EQ(cell(0), "175.5 ± 3.7");
  EXPECT_EQ(cell(2), "151");  // no error: the same in every batch
  EXPECT_EQ(cell(6), "0.860 ± 0.018");
  // The band of the primary curve along row 76 spans ±1 error of a cell: sqrt(4/3 * 10).
  auto* band = qobject_cast<QAreaSeries*>(window->rowChart->chart()->series()[3]);
  ASSERT_NE(band, nullptr);
  ASSERT_EQ(band->upperSeries()->count(), 150);
  EXPECT_NEAR(band->upperSeries()->at(75).y() - band->lowerSeries()->at(75).y(),
              2 * std::sqrt(4.0 / 3 * 10), 1e-9);
  EXPECT_TRUE(window->rowChart->chart()->title().endsWith("帯は ±1σ"));

  // The SPR map's legend writes the typical error below its bar.
  Action("解析", "散乱線／一次線 比の画像")->trigger();
  bool written = false;
  for (int y = 508; y < 522; ++y)
    for (int x = 552; x < 600; ++x)
      written = written || Picture()->image().pixelColor(x, y) != Qt::white;
  EXPECT_TRUE(written);

  // The readout of cell (75, 75): its batch values vary by DELTA[b] (error sqrt(4/3 * 10)),
  // the 3 x 3 primary sums by 9 DELTA[b]: SPR 1350 / 1575 with the error
  // SPR sqrt(4/3 * 810) / 1575.
  MouseAt(QEvent::MouseMove, {298, 298});
  EXPECT_TRUE(StatusText("readout").endsWith(
      "一次線 175.0 ± 3.7　散乱線 150　全光子線 325.0 ± 3.7 keV　SPR(3×3) 0.857 ± 0.018"))
      << StatusText("readout").toStdString();
}

TEST_F(MainMenusTest, ProfileSavesCarryTheirConditionsAndAreConfirmed) {
  WriteText("Result.dat", fixture::EngineLayout(Ramp));
  WriteText("Result.json", R"({"mode": "parallel", "seed": 7, "histories": {"simulated": 1000},)"
                           R"( "result_sha256": ")" +
                               lumora::sha256_of_file("Result.dat") + "\"}");
  LoadRamp();  // the same Result.dat, which the record names
  Action("解析", "プロファイル...")->trigger();
  ProfileWindow* window = form1->menus()->profileWindow();
  ASSERT_NE(window, nullptr);
  window->setPoint(10, 0);  // column i = 51, row j = 1
  window->widthChoice->setCurrentIndex(1);

  dialogs.answer = QDir::current().filePath("profile.csv");
  window->saveCsv->click();
  const std::string csv = ReadText("profile.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n', csv.find('\n') + 1)),
            "# 水平プロファイル 行 j = 1; 垂直プロファイル 列 i = 51; 平均幅 3 セル; "
            "実行条件: モード 並列、シード 7、ヒストリ 1000\n"
            "position_cm,row_primary_keV,row_scattered_keV,row_all_keV,"
            "column_primary_keV,column_scattered_keV,column_all_keV");
  // At 0.1 cm: row 1 (and 2) at i = 1, columns 50..52 at j = 1.
  EXPECT_NE(csv.find("\n0.1,101,3,104,151,2,153\n"), std::string::npos) << csv.substr(0, 300);
  EXPECT_EQ(window->statusBar->currentMessage(), "保存しました: " + dialogs.answer);

  dialogs.answer = QDir::current().filePath("plot.png");
  window->savePlot->click();
  EXPECT_FALSE(QImage(dialogs.answer).isNull());
  EXPECT_EQ(window->statusBar->currentMessage(), "保存しました: " + dialogs.answer);
  EXPECT_TRUE(warner.texts.isEmpty());

  window->statusBar->clearMessage();
  dialogs.answer = QDir::current().filePath("gone/profile.csv");
  window->saveCsv->click();
  EXPECT_EQ(warner.texts.size(), 1);
  EXPECT_EQ(window->statusBar->currentMessage(), "");  // a failed save is not confirmed
}

TEST_F(MainMenusTest, ProfileWindowMarksItsPointAndRoiOnThePicture) {
  const QColor LIGHT(255, 220, 0);
  LoadRamp();
  on1("Command3")->click();
  EXPECT_EQ(CountColour(Picture()->grab().toImage(), LIGHT), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Action("解析", "プロファイル...")->trigger();  // a new window, at the centre again
  ProfileWindow* window = form1->menus()->profileWindow();
  ASSERT_NE(window, nullptr);
  // The 2 cm ROI around (15, 15) cm: cells 71..80, pixels 281..320.
  QImage shown = Picture()->grab().toImage();
  for (QPoint on : {QPoint(281, 290), QPoint(320, 290), QPoint(290, 281), QPoint(290, 320)})
    EXPECT_EQ(shown.pixelColor(on), LIGHT) << on.x() << ", " << on.y();
  EXPECT_EQ(shown.pixelColor(280, 290), Qt::black);
  EXPECT_NE(shown.pixelColor(285, 290), LIGHT);

  // A click moves the marks with the point; a larger ROI widens them.
  MouseAt(QEvent::MouseButtonPress, {201, 401});
  window->roiChoice->setCurrentIndex(2);  // 4 cm: 8..12 cm across, 18..22 cm down
  shown = Picture()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(161, 390), LIGHT);
  EXPECT_EQ(shown.pixelColor(240, 390), LIGHT);
  EXPECT_NE(shown.pixelColor(281, 290), LIGHT);

  window->close();  // the marks go at once, not when the window is deleted
  EXPECT_EQ(CountColour(Picture()->grab().toImage(), LIGHT), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Action("解析", "プロファイル...")->trigger();  // a new window, at the centre again
  EXPECT_EQ(Picture()->grab().toImage().pixelColor(281, 290), LIGHT);
}

TEST_F(MainMenusTest, HelpShowsTheGuideAndAboutWithoutBlocking) {
  Action("ヘルプ", "使い方")->trigger();
  auto* guide = form1->findChild<QMessageBox*>("guideBox");
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->text().contains("lumiresult"));
  Action("ヘルプ", "Lumora について")->trigger();
  auto* about = form1->findChild<QMessageBox*>("aboutBox");
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->text().contains("Lumora 1.0"));
  EXPECT_TRUE(about->text().contains("LICENSE"));
}

}  // namespace
