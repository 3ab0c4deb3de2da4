#include "result_tools.h"

#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/cell_region.h"
#include "analysis/image_statistics.h"
#include "analysis/png_file.h"
#include "analysis/result_csv.h"
#include "elided_label.h"
#include "exchange_files.h"
#include "formats/images.h"
#include "formats/run_mode.h"
#include "formats/whole_file.h"
#include "module1.h"
#include "picture_box.h"
#include "picture_marks.h"
#include "program_settings.h"
#include "run_record_description.h"
#include "spr_picture.h"
#include "warnings.h"

namespace {

const char MODE_KEY[] = "engine/mode";

// The remembered mode: the engine's one word for it.
QString ModeWord(lumora::RunMode mode) {
  const std::string_view name = lumora::run_mode_name(mode);
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}
const char NOTHING_LOADED[] = QT_TRANSLATE_NOOP("ResultTools", "計算結果は未読み込み");

const char GUIDE[] = QT_TRANSLATE_NOOP(
    "ResultTools",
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

QString Number(double value, int digits) {
  return std::isfinite(value) ? QString::number(value, 'f', digits) : QString("—");
}

// The centre of a picture pixel in cm. Cell i is drawn on the pixels
// 4i-3..4i, so pixel p covers (p - 1) / 20 to p / 20 cm; pixel row and
// column 0 lie outside every cell.
QPointF PictureCm(QPointF pixel) {
  return {(std::floor(pixel.x()) - 0.5) / lumora::PICTURE_PIXELS_PER_CM,
          (std::floor(pixel.y()) - 0.5) / lumora::PICTURE_PIXELS_PER_CM};
}

// White (0) to black (the common maximum), as the cells are drawn.
QPixmap GreyRamp() {
  QImage ramp(60, 10, QImage::Format_RGB32);
  for (int x = 0; x < ramp.width(); ++x) {
    const int g = 255 - 255 * x / (ramp.width() - 1);
    for (int y = 0; y < ramp.height(); ++y) ramp.setPixel(x, y, qRgb(g, g, g));
  }
  return QPixmap::fromImage(ramp);
}

}  // namespace

ResultTools::ResultTools(QMainWindow& window, PictureBox& picture1, QPushButton& exitButton,
                         Module1& module, Warner& warner)
    : QObject(&window),
      window_(window),
      picture1_(picture1),
      exitButton_(exitButton),
      module_(module),
      warner_(warner) {
  createMenus();
  readout = new QLabel;
  readout->setObjectName("readout");
  legend = new QWidget;
  legend->setObjectName("legend");
  legendRamp = new QLabel;
  legendRamp->setPixmap(GreyRamp());
  legendText = new QLabel;
  legendText->setObjectName("legendText");
  auto* legendRow = new QHBoxLayout(legend);
  legendRow->setContentsMargins(0, 0, 0, 0);
  legendWhite = new QLabel(tr("白 0"));
  legendRow->addWidget(legendWhite);
  legendRow->addWidget(legendRamp);
  legendRow->addWidget(legendText);
  loaded = new ElidedLabel(tr(NOTHING_LOADED));
  loaded->setObjectName("loaded");
  // Two lines, so that neither the readout nor the permanent notes are cut
  // short and the window keeps its width: the cell under the mouse above, the
  // legend and what was loaded below.
  auto* lines = new QWidget;
  auto* grid = new QGridLayout(lines);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(0);
  grid->addWidget(readout, 0, 0, 1, 2);
  grid->addWidget(legend, 1, 0);
  grid->addWidget(loaded, 1, 1, Qt::AlignRight);
  for (QLabel* label : {readout, loaded})
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  grid->setColumnStretch(1, 1);
  window.statusBar()->addWidget(lines, 1);
  readout->setMinimumHeight(readout->fontMetrics().height());
  legend->hide();

  picture1.setMouseTracking(true);
  picture1.installEventFilter(this);
  // The crosshair lines lie over the picture; the mouse goes through them.
  for (QWidget* line : picture1.findChildren<QWidget*>())
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
  marks = new PictureMarks(&picture1);
  marks->hide();
  setResultActionsEnabled(false);
}

void ResultTools::createMenus() {
  QMenuBar* bar = window_.menuBar();
  QMenu* file = bar->addMenu(tr("ファイル"));
  file->setObjectName("fileMenu");
  QAction* save = file->addAction(tr("画像を保存..."), this, &ResultTools::saveImage);
  QAction* exportData =
      file->addAction(tr("画像データを書き出す..."), this, &ResultTools::exportImageData);
  file->addSeparator();
  file->addAction(tr("終了"), &exitButton_, &QPushButton::click);

  QMenu* analysis = bar->addMenu(tr("解析"));
  analysis->setObjectName("analysisMenu");
  QAction* profile =
      analysis->addAction(tr("プロファイル..."), this, &ResultTools::openProfileWindow);
  QAction* spr = analysis->addAction(tr("散乱線／一次線 比の画像"), this, &ResultTools::drawSprMap);
  resultActions_ = {save, exportData, profile, spr};

  QMenu* settings = bar->addMenu(tr("設定"));
  settings->setObjectName("settingsMenu");
  auto* modes = new QActionGroup(settings);
  QAction* standard = settings->addAction(tr("標準（1 スレッド・固定乱数列）"));
  parallelMode_ = settings->addAction(tr("全コアで計算（再現可能な並列乱数）"));
  forcedMode_ = settings->addAction(tr("強制検出（高速・低ノイズ）"));
  for (QAction* mode : {standard, parallelMode_, forcedMode_}) {
    mode->setCheckable(true);
    modes->addAction(mode);
  }
  const QString remembered = QSettings().value(MODE_KEY).toString();
  (remembered == ModeWord(lumora::RunMode::Parallel) ? parallelMode_
   : remembered == ModeWord(lumora::RunMode::Forced) ? forcedMode_
                                                     : standard)
      ->setChecked(true);
  connect(modes, &QActionGroup::triggered, this, [this](QAction* mode) {
    QSettings().setValue(MODE_KEY, ModeWord(mode == parallelMode_ ? lumora::RunMode::Parallel
                                            : mode == forcedMode_ ? lumora::RunMode::Forced
                                                                  : lumora::RunMode::Exact));
  });

  // Each language is named in its own words, so that either reader finds the
  // way back; the windows are built once, so the choice counts from the next start.
  settings->addSeparator();
  QMenu* language = settings->addMenu("言語 / Language");
  language->setObjectName("languageMenu");
  auto* languages = new QActionGroup(language);
  const QString saved = QSettings().value(LANGUAGE_KEY, "ja").toString();
  for (auto [code, name] : {std::pair{"ja", "日本語"}, {"en", "English"}}) {
    QAction* choice = language->addAction(name);
    choice->setData(code);
    choice->setCheckable(true);
    choice->setChecked(saved == code);
    languages->addAction(choice);
  }
  language->addSeparator();
  language->addAction("再起動後に有効 / takes effect after restart")->setEnabled(false);
  connect(languages, &QActionGroup::triggered, this,
          [](QAction* choice) { QSettings().setValue(LANGUAGE_KEY, choice->data()); });

  QMenu* help = bar->addMenu(tr("ヘルプ"));
  help->setObjectName("helpMenu");
  help->addAction(tr("使い方"), this, &ResultTools::showGuide);
  help->addAction(tr("Lumora について"), this, &ResultTools::showAbout);
}

QStringList ResultTools::engineArguments() const {
  if (!forcedMode_->isChecked() && !parallelMode_->isChecked()) return {};
  QStringList arguments = {"--threads", "auto", "--seed", "1"};
  if (forcedMode_->isChecked()) arguments += {"--estimator", "forced"};
  // The modes that take options anyway also take the windows' language.
  if (englishEngine_) arguments += {"--lang", "en"};
  return arguments;
}

void ResultTools::setResultActionsEnabled(bool enabled) {
  for (QAction* action : resultActions_) action->setEnabled(enabled);
}

void ResultTools::resultLoaded(const QString& file) {
  setResultActionsEnabled(true);
  loadedResult_ = file;
  const QFileInfo info(file);
  const lumora::CheckedRunRecord checked = ReadRunRecordFor(info.absoluteFilePath());
  run_ = DescribeRunRecordFor(checked);
  spectrumConditions_ = checked.match == lumora::RunRecordMatch::Matches && checked.fields.spectrum
                            ? QString::fromStdString(
                                  lumora::describe_tube_settings(checked.fields.spectrum->settings))
                            : QString();
  loaded->setText(
      tr("読み込み: %1（%2 作成）　%3")
          .arg(info.fileName(), info.lastModified().toString("yyyy-MM-dd HH:mm:ss"), run_));
  // The line may be cut short in a narrow window; the tooltip holds it all.
  loaded->setToolTip(info.absoluteFilePath() + "\n" + run_);
  if (profile_) {
    profile_->setRunDescription(run_);
    profile_->refresh();
  }
}

void ResultTools::greyImageDrawn() {
  drawn_ = Drawn::Grey;
  legendRamp->show();
  legendWhite->show();
  legendText->setText(
      tr("黒 %1 keV/セル　1 cm = 20 ピクセル").arg(QString::number(module_.ImageMax, 'g', 6)));
  legend->show();
}

void ResultTools::pictureCleared() {
  drawn_ = Drawn::Nothing;
  legend->hide();
  readout->clear();
}

void ResultTools::resultWithdrawn() {
  pictureCleared();
  setResultActionsEnabled(false);
  loaded->setText(tr(NOTHING_LOADED));
  loaded->setToolTip({});
  if (profile_) profile_->close();
}

// An export chosen over the loaded result would destroy what the window shows.
bool ResultTools::refusedOverLoadedResult(const QString& file) {
  if (!lumora::same_file(file.toStdString(), loadedResult_.toStdString())) return false;
  warner_.warn(&window_,
               tr("保存できませんでした\n%1 は読み込んだ計算結果のファイルです").arg(file));
  return true;
}

void ResultTools::saveImage() {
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
void ResultTools::exportImageData() {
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
void ResultTools::openProfileWindow() {
  if (!profile_) {
    profile_ = new ProfileWindow(module_.ImageData, *dialogs_, warner_, &window_);
    profile_->setAttribute(Qt::WA_DeleteOnClose);
    profile_->setRunDescription(run_);
    profile_->installEventFilter(this);
    connect(profile_, &ProfileWindow::roiChanged, marks, [this] { marks->mark(profile_->roi()); });
    marks->mark(profile_->roi());
  }
  profile_->show();
  profile_->raise();
}

void ResultTools::drawSprMap() {
  picture1_.cls();
  DrawSprMap(module_.ImageData, picture1_);
  drawn_ = Drawn::SprMap;
  legendWhite->hide();
  legendRamp->hide();
  legendText->setText(tr("SPR（周囲 3 × 3 セル）　1 cm = 20 ピクセル"));
  legend->show();
}

void ResultTools::showGuide() {
  auto* box =
      new QMessageBox(QMessageBox::Information, tr("使い方"), tr(GUIDE), QMessageBox::Ok, &window_);
  box->setObjectName("guideBox");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}

void ResultTools::showAbout() {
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

bool ResultTools::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &picture1_) {
    if (event->type() == QEvent::MouseMove)
      showReadout(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (event->type() == QEvent::Leave) readout->clear();
    if (event->type() == QEvent::MouseButtonPress && drawn_ != Drawn::Nothing && profile_) {
      const QPointF cm = PictureCm(static_cast<QMouseEvent*>(event)->position());
      profile_->setPoint(cm.x(), cm.y());
    }
  } else if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
    // The only other object watched is the profile window. It is not compared with
    // profile_, whose cast is invalid during the window's destruction (its last Hide).
    marks->setVisible(event->type() == QEvent::Show);
  }
  return QObject::eventFilter(watched, event);
}

void ResultTools::showReadout(QPoint pixel) {
  const QPointF cm = PictureCm(pixel);
  const int i = lumora::CellAt(cm.x()), j = lumora::CellAt(cm.y());
  if (drawn_ == Drawn::Nothing || i == 0 || j == 0) {
    readout->clear();
    return;
  }
  const lumora::ImageTable& images = module_.ImageData;
  readout->setText(tr("x %1 cm, y %2 cm　セル (%3, %4)　一次線 %5　散乱線 %6　全光子線 %7 keV"
                      "　SPR(3×3) %8")
                       .arg(Number(cm.x(), 3), Number(cm.y(), 3))
                       .arg(i)
                       .arg(j)
                       .arg(images(lumora::ImageKind::Primary, i, j), 0, 'g', 6)
                       .arg(images(lumora::ImageKind::Scattered, i, j), 0, 'g', 6)
                       .arg(images(lumora::ImageKind::All, i, j), 0, 'g', 6)
                       .arg(Number(lumora::LocalSpr(images, i, j), 3)));
}
