// The windows with English chosen, and the English catalogue they use.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableWidget>
#include <QXmlStreamReader>

#include "control/result_file_problem.h"
#include "engine_mode_setting.h"
#include "main_menus.h"
#include "profile_window.h"
#include "result_fixture.h"
#include "status_readout.h"
#include "translations.h"
#include "window_fixture.h"

namespace {

// Kana, CJK ideographs, Japanese punctuation and full-width forms.
const QRegularExpression JAPANESE("[\\x{3000}-\\x{30ff}\\x{3400}-\\x{9fff}\\x{ff00}-\\x{ffef}]");

// Collects the %1..%9 markers and sorts them, so a translation may reorder them but not drop or
// add one. Example: "%2 of %1" gives ["%1", "%2"].
QStringList Placeholders(const QString& text) {
  QStringList found;
  for (const auto& match : QRegularExpression("%\\d").globalMatch(text)) found << match.captured();
  found.sort();
  return found;
}

// Reads the .ts catalogue with a streaming XML reader and checks every translation element.
TEST(EnglishCatalogue, EveryTextHasAFinishedEnglishTranslationKeepingItsPlaceholders) {
  QFile file(LUMORA_TS_FILE);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << LUMORA_TS_FILE;
  QXmlStreamReader ts(&file);
  QString context, source;
  int messages = 0;
  while (!ts.atEnd()) {
    // Within each message the source element comes before its translation, so context and source
    // belong to the current message when the translation is reached.
    if (ts.readNext() != QXmlStreamReader::StartElement) continue;
    if (ts.name() == u"name") context = ts.readElementText();
    if (ts.name() == u"source") source = ts.readElementText();
    if (ts.name() != u"translation") continue;
    ++messages;
    const QString where = context + ": " + source;
    // A type attribute on the translation marks it as unfinished or obsolete.
    EXPECT_TRUE(ts.attributes().value("type").isEmpty())
        << "unfinished or obsolete: " << where.toStdString();
    const QString english = ts.readElementText();
    EXPECT_FALSE(english.trimmed().isEmpty()) << "untranslated: " << where.toStdString();
    EXPECT_FALSE(english.contains(JAPANESE)) << where.toStdString();
    EXPECT_EQ(Placeholders(english), Placeholders(source)) << where.toStdString();
  }
  EXPECT_FALSE(ts.hasError()) << ts.errorString().toStdString();
  // At least 100 messages are required, so an empty catalogue or the wrong file cannot pass just
  // by parsing cleanly.
  EXPECT_GT(messages, 100);
}

// Every text a window shows: titles, labels, buttons, list items, table
// headers, menus and their entries, status bar messages and chart words. The
// language menu names each language in its own words, for either reader.
QStringList ShownTexts(QWidget* window) {
  QStringList texts{window->windowTitle()};
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  // The window itself is added so that its own tool tip and its other texts are checked too.
  widgets << window;
  for (QWidget* widget : widgets) {
    if (widget->objectName() == "languageMenu") continue;
    texts << widget->windowTitle() << widget->toolTip();
    if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
    if (auto* menu = qobject_cast<QMenu*>(widget)) texts << menu->title();
    if (auto* bar = qobject_cast<QStatusBar*>(widget)) texts << bar->currentMessage();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
      for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    if (auto* table = qobject_cast<QTableWidget*>(widget)) {
      for (int i = 0; i < table->rowCount(); ++i)
        if (table->verticalHeaderItem(i)) texts << table->verticalHeaderItem(i)->text();
      for (int i = 0; i < table->columnCount(); ++i)
        if (table->horizontalHeaderItem(i)) texts << table->horizontalHeaderItem(i)->text();
    }
    if (auto* view = qobject_cast<QChartView*>(widget)) {
      texts << view->chart()->title();
      for (QAbstractAxis* axis : view->chart()->axes()) texts << axis->titleText();
      for (QAbstractSeries* series : view->chart()->series()) texts << series->name();
    }
  }
  for (QAction* action : window->findChildren<QAction*>())
    if (action->parent()->objectName() != "languageMenu") texts << action->text();
  // Empty strings are removed, so only texts actually shown remain to be filtered.
  texts.removeAll(QString());
  return texts;
}

class EnglishWindowsTest : public WindowTest {
 protected:
  void SetUp() override {
    // Static, so the English translations are installed only once for the whole process. The
    // returned string must be empty.
    static const QString missing = InstallTranslations(GuiTestApp(), "en");
    ASSERT_EQ(missing, "");
    WindowTest::SetUp();
  }

  QStringList AllShownTexts() {
    QStringList texts;
    for (QWidget* window : QApplication::topLevelWidgets()) texts << ShownTexts(window);
    // Warnings and questions caught by the fixture's warner count as shown texts too.
    return texts << warner.texts << warner.questions;
  }
};

TEST_F(EnglishWindowsTest, EveryWindowMenuStatusAndWarningIsInEnglish) {
  on1("Command8")->click();  // no source listing here: a warning
  on1("Command4")->click();
  QLineEdit* voltage = on5<QLineEdit>("Text1");
  voltage->setText("10");
  on5("Command1")->click();  // out of range: a warning
  voltage->setText("80");
  on5("Command1")->click();
  form1->spectrumWindow()->findChild<QAction*>("ShowQuality")->trigger();
  // These texts are taken while the spectrum window still shows the quality view, before its OK
  // button is pressed.
  const QStringList spectrumTexts = AllShownTexts();

  on5("Command4")->click();
  // The button is enabled by hand because this test never starts the engine.
  on1("Command7")->setEnabled(true);
  on1("Command7")->click();  // no Result.dat yet: a warning
  on1<QComboBox>("Combo1")->setEditText("");
  on1("Command1")->click();  // no number of photons: a warning
  on1<QComboBox>("Combo1")->setEditText("10000");
  on1("Command1")->click();
  // A result whose values are 100 + i + j loads without a warning, so images can be drawn.
  WriteText("Result.dat",
            fixture::EngineLayout([](lumora::ImageKind, int i, int j) { return 100.0 + i + j; }));
  on1("Command7")->setEnabled(true);
  on1("Command7")->click();
  on1("Command3")->click();
  auto* picture = on1<PictureBox>("Picture1");
  // A mouse move over the picture makes the status bar show its readout text.
  QMouseEvent move(QEvent::MouseMove, QPointF(300, 300), picture->mapToGlobal(QPointF(300, 300)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(picture, &move);
  // Menu entries are found by their English text, so finding them also checks those translations.
  for (QAction* action : form1->menuBar()->findChildren<QAction*>())
    if (action->text() == "Profiles..." || action->text() == "How to use" ||
        action->text() == "About Lumora")
      action->trigger();
  ASSERT_NE(form1->menus()->profileWindow(), nullptr);
  EXPECT_TRUE(form1->menus()->profileWindow()->isVisible());

  const QStringList texts = AllShownTexts() << spectrumTexts;
  // At least the four warnings commented above are expected.
  EXPECT_GE(warner.texts.size(), 4);
  for (const char* expected : {"Compute incident spectrum", "Beam quality",
                               "Scatter-to-primary ratio map", "Horizontal profile"})
    EXPECT_TRUE(texts.filter(expected).size() > 0) << expected;
  EXPECT_EQ(texts.filter(JAPANESE), QStringList());
}

TEST_F(EnglishWindowsTest, EveryProblemOfAResultFileIsWordedInEnglish) {
  using Kind = lumora::ResultFileProblem::Kind;
  // Each kind of problem is given with its file and, where it has them, an item count or a
  // position and text, along with the exact English sentence expected.
  const struct {
    lumora::ResultFileProblem problem;
    const char* shown;
  } cases[] = {
      {{Kind::Missing, "/w/Result.dat"},
       "/w/Result.dat was not found. Load it after the simulation has finished."},
      {{Kind::CannotOpen, "/w/Result.dat"}, "Cannot open /w/Result.dat."},
      {{Kind::Unreadable, "/w/Result.dat"}, "Cannot read /w/Result.dat."},
      {{Kind::TooFewItems, "/w/Result.dat", 1000},
       "/w/Result.dat holds too few numbers (67503 needed, only 1000 found)."},
      {{Kind::NotANumber, "/w/Result.dat", 30001, "abc"},
       "Item 30001 of /w/Result.dat, \"abc\", is not a number."},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeResultFileProblem(c.problem), c.shown);
}

TEST_F(EnglishWindowsTest, AFailedEngineRunIsReportedInEnglish) {
  WriteScript(path("Lumicore-1"), "exit 3\n");
  QProcessEnvironment environment;
  environment.insert("PATH", "/usr/bin:/bin");
  environment.insert("TERMINAL", "/bin/sh");
  // The failing engine prints nothing, so only a blank line and the English stop message with
  // status 3 are expected.
  EXPECT_EQ(RunWithoutTerminal(PlanEngineLaunch(QDir::currentPath(), "/nonexistent", environment)),
            "\nLumicore-1 stopped with exit status 3. Press Enter to close.\n");
}

TEST_F(EnglishWindowsTest, TheEngineGetsTheLanguageOnlyInTheModesWithOptions) {
  form1->engineMode().setEnglishEngine(true);  // as the program does with English chosen
  // In standard mode the engine gets no options at all, even with setEnglishEngine(true). In the
  // other modes, --lang en comes after that mode's own options.
  EXPECT_EQ(form1->engineMode().engineArguments(), QStringList()) << "standard: no options at all";
  form1->findChild<QMenu*>("settingsMenu")->actions()[1]->trigger();  // all cores
  EXPECT_EQ(form1->engineMode().engineArguments(),
            QStringList({"--threads", "auto", "--seed", "1", "--lang", "en"}));
  form1->findChild<QMenu*>("settingsMenu")->actions()[2]->trigger();  // forced detection
  EXPECT_EQ(
      form1->engineMode().engineArguments(),
      QStringList({"--threads", "auto", "--seed", "1", "--estimator", "forced", "--lang", "en"}));
}

}  // namespace
