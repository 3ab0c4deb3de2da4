#include "main_menus.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <string>
#include <vector>

#include "analysis/png_file.h"
#include "analysis/result_csv.h"
#include "control/program_settings.h"
#include "control/run_record_description.h"
#include "engine_mode_setting.h"
#include "formats/images.h"
#include "formats/whole_file.h"
#include "module1.h"
#include "picture_box.h"
#include "picture_marks.h"
#include "spr_picture.h"
#include "warnings.h"

namespace {

const char GUIDE[] = QT_TRANSLATE_NOOP(
    "MainMenus",
    "<b>五つの手順</b><ol>"
    "<li>① 入射Ｘ線スペクトルを計算して OK します。</li>"
    "<li>入射光子数を選び、② で確定します。</li>"
    "<li>③ でシミュレーションを始めます（端末に進行が表示されます）。</li>"
    "<li>終了したら ④ で計算結果を読み込みます。</li>"
    "<li>⑤ で表示する画像を選び、画像表示を押します。</li></ol>"
    "<b>解析</b>: 画像の上にマウスを置くと、位置・セル・その値と周囲 3 × 3 セルの"
    "散乱線／一次線 比 (SPR) が下のステータスバーに出ます。「解析」→「プロファイル...」で"
    "水平・垂直プロファイルと ROI の統計を見られます（点は画像をクリックして選びます）。"
    "「散乱線／一次線 比の画像」は SPR をカラーで表示します。<br>"
    "<b>保存</b>: 「ファイル」から表示中の画像を PNG で、三つの画像データを CSV で保存できます。"
    "<br><b>設定</b>: 「全コアで計算」を選ぶと、全コアを使う再現可能な並列乱数で計算します。"
    "「強制検出」は一次線画像を乱数なしで計算し、散乱線画像を強制検出で求めます。"
    "<br>コマンドラインでは lumiresult で同じ数値を得られます（lumiresult --help）。");

}  // namespace

MainMenus::MainMenus(QMainWindow& window, PictureBox& picture1, QPushButton& exitButton,
                     Module1& module, Warner& warner)
    : QObject(&window),
      window_(window),
      picture1_(picture1),
      exitButton_(exitButton),
      module_(module),
      warner_(warner) {
  createMenus();
  marks = new PictureMarks(&picture1);
  marks->hide();
  setResultActionsEnabled(false);
}

void MainMenus::createMenus() {
  QMenuBar* bar = window_.menuBar();
  QMenu* file = bar->addMenu(tr("ファイル"));
  file->setObjectName("fileMenu");
  QAction* save = file->addAction(tr("画像を保存..."), this, &MainMenus::saveImage);
  QAction* exportData =
      file->addAction(tr("画像データを書き出す..."), this, &MainMenus::exportImageData);
  file->addSeparator();
  file->addAction(tr("終了"), &exitButton_, &QPushButton::click);

  QMenu* analysis = bar->addMenu(tr("解析"));
  analysis->setObjectName("analysisMenu");
  QAction* profile =
      analysis->addAction(tr("プロファイル..."), this, &MainMenus::openProfileWindow);
  QAction* spr = analysis->addAction(tr("散乱線／一次線 比の画像"), this, &MainMenus::drawSprMap);
  resultActions_ = {save, exportData, profile, spr};

  QMenu* settings = bar->addMenu(tr("設定"));
  settings->setObjectName("settingsMenu");
  engineMode_ = new EngineModeSetting(*settings);
  settings->addSeparator();
  addLanguageMenu(*settings);

  QMenu* help = bar->addMenu(tr("ヘルプ"));
  help->setObjectName("helpMenu");
  help->addAction(tr("使い方"), this, &MainMenus::showGuide);
  help->addAction(tr("Lumora について"), this, &MainMenus::showAbout);
}

// Each language is named in its own words, so that either reader finds the
// way back. The windows are built once, so a choice counts from the next
// start; until then the tick moves to it.
void MainMenus::addLanguageMenu(QMenu& settings) {
  QMenu* language = settings.addMenu("言語 / Language");
  language->setObjectName("languageMenu");
  languages_ = new QActionGroup(language);
  for (auto [code, name] : {std::pair{"ja", "日本語"}, {"en", "English"}}) {
    QAction* choice = language->addAction(name);
    choice->setData(code);
    choice->setCheckable(true);
    languages_->addAction(choice);
  }
  language->addSeparator();
  language->addAction("再起動後に有効 / takes effect after restart")->setEnabled(false);
  connect(languages_, &QActionGroup::triggered, this,
          [](QAction* choice) { QSettings().setValue(LANGUAGE_KEY, choice->data()); });
  setWindowLanguage("ja");
}

void MainMenus::setWindowLanguage(const QString& language) {
  for (QAction* choice : languages_->actions())
    choice->setChecked(choice->data().toString() == language);
  engineMode_->setEnglishEngine(language == "en");
}

void MainMenus::setResultActionsEnabled(bool enabled) {
  for (QAction* action : resultActions_) action->setEnabled(enabled);
}

void MainMenus::resultLoaded(const QString& file, const ResultDescription& description) {
  setResultActionsEnabled(true);
  loadedResult_ = file;
  run_ = description.run;
  spectrumConditions_ = description.spectrumConditions;
  if (profile_) {
    profile_->setRunDescription(run_);
    profile_->refresh();
  }
}

void MainMenus::resultWithdrawn() {
  setResultActionsEnabled(false);
  if (profile_) profile_->close();
}

void MainMenus::pointClicked(double xCm, double yCm) {
  if (profile_) profile_->setPoint(xCm, yCm);
}

// An export chosen over the loaded result would destroy what the window shows.
bool MainMenus::refusedOverLoadedResult(const QString& file) {
  if (!lumora::same_file(file.toStdString(), loadedResult_.toStdString())) return false;
  warner_.warn(&window_,
               tr("保存できませんでした\n%1 は読み込んだ計算結果のファイルです").arg(file));
  return true;
}

void MainMenus::saveImage() {
  const QString file =
      dialogs_->saveFileName(&window_, tr("画像を保存"), "image.png", "PNG (*.png)");
  if (file.isEmpty() || refusedOverLoadedResult(file)) return;
  QImage picture = picture1_.grab().toImage();
  // The picture names the spectrum it was simulated with, where that is known.
  if (!spectrumConditions_.isEmpty()) picture.setText("Description", spectrumConditions_);
  const std::string error = lumora::WritePngFile(file.toStdString(), picture);
  if (!error.empty())
    warner_.warn(&window_, tr("保存できませんでした\n") + QString::fromStdString(error));
}

// The three files are written together: all of them, or none.
void MainMenus::exportImageData() {
  const QString folder = dialogs_->directory(&window_, tr("画像データを書き出すフォルダ"));
  if (folder.isEmpty()) return;
  std::vector<std::string> texts;
  for (const lumora::ImageKind kind : lumora::ALL_IMAGE_KINDS)
    texts.push_back(lumora::FormatImageCsv(module_.ImageData, kind));
  std::vector<lumora::FileText> files;
  for (const lumora::ImageKind kind : lumora::ALL_IMAGE_KINDS) {
    const QString file = QDir(folder).filePath(lumora::ImageCsvName(kind));
    if (refusedOverLoadedResult(file)) return;
    files.push_back({file.toStdString(), texts[lumora::image_index(kind)]});
  }
  const std::string error = lumora::replace_files_whole(files);
  if (!error.empty())
    warner_.warn(&window_, tr("書き出せませんでした\n") + QString::fromStdString(error));
}

// While the window is shown its point and ROI are marked on the picture.
void MainMenus::openProfileWindow() {
  if (!profile_) {
    profile_ =
        new ProfileWindow(module_.ImageData, module_.BatchData, *dialogs_, warner_, &window_);
    profile_->setAttribute(Qt::WA_DeleteOnClose);
    profile_->setRunDescription(run_);
    profile_->installEventFilter(this);
    connect(profile_, &ProfileWindow::roiChanged, marks, [this] { marks->mark(profile_->roi()); });
    marks->mark(profile_->roi());
  }
  profile_->show();
  profile_->raise();
}

void MainMenus::drawSprMap() {
  picture1_.cls();
  DrawSprMap(module_.ImageData, module_.BatchData, picture1_);
  emit sprMapDrawn();
}

void MainMenus::showGuide() {
  auto* box =
      new QMessageBox(QMessageBox::Information, tr("使い方"), tr(GUIDE), QMessageBox::Ok, &window_);
  box->setObjectName("guideBox");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}

void MainMenus::showAbout() {
  const QString text =
      tr("<b>Lumora %1</b><br>診断Ｘ線撮影の物理を学ぶためのモンテカルロ教材です。<br><br>"
         "データ: 物質の減弱係数・散乱関数の表 (Mus2018.dat, Water.mix, Water.xfs) は"
         "xraylib から生成したものです。Ｘ線スペクトルは Tucker らの半経験式によります。<br><br>"
         "ライセンス: 配布物に含まれる LICENSE ファイルを参照してください。")
          .arg(LUMORA_VERSION);
  auto* box = new QMessageBox(QMessageBox::Information, tr("Lumora について"), text,
                              QMessageBox::Ok, &window_);
  box->setObjectName("aboutBox");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}

// The only object watched is the profile window, whose Show and Hide show and
// hide the marks. It is not compared with profile_, whose cast is invalid
// during the window's destruction (its last Hide).
bool MainMenus::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
    marks->setVisible(event->type() == QEvent::Show);
  return QObject::eventFilter(watched, event);
}
