#include "form5.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "beam_quality_view.h"
#include "control/exchange_files.h"
#include "control/spectrum_inputs.h"
#include "fonts.h"
#include "formats/spectrum_csv.h"
#include "formats/spectrum_file.h"
#include "formats/spectrum_record.h"
#include "module1.h"
#include "spectrum_chart.h"
#include "warnings.h"

namespace {

// The window was laid out in twips; at 96 dots per inch a pixel is 15 twips.
constexpr int TWIPS_PER_PIXEL = 15;

int Pixels(int twips) {
  return (twips + TWIPS_PER_PIXEL / 2) / TWIPS_PER_PIXEL;
}

QRect TwipRect(int left, int top, int width, int height) {
  return {Pixels(left), Pixels(top), Pixels(width), Pixels(height)};
}

const QColor DARK_BLUE(0, 0, 128);
const QColor LIGHT_CYAN(192, 255, 255);

// A label at its twip position, grown where the stand-in font needs more room
// than the original so that no text is cut; the text hangs from the top.
QLabel* AddLabel(QWidget* parent, const QString& text, QRect twips, const QFont& font,
                 const QColor& colour = Qt::black) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetTextColour(label, colour);
  const QRect rect = TwipRect(twips.x(), twips.y(), twips.width(), twips.height());
  const QSize need = label->sizeHint();
  label->setGeometry(rect.x(), rect.y(), std::max(rect.width(), need.width()),
                     std::max(rect.height(), need.height()));
  return label;
}

// A text box at its twip position and size. Where the stand-in face is taller
// than the original, a smaller size of it, so that a line of text fits inside
// the box's frame and the box keeps its height, clear of the hint below it.
QLineEdit* AddTextBox(QWidget* parent, const char* name, QRect twips) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  const QRect rect = TwipRect(twips.x(), twips.y(), twips.width(), twips.height());
  const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
  box->setFont(ShrunkToFit(TimesFont(12), [&](const QFont& font) {
    return QFontMetrics(font).height() + 2 * frame <= rect.height();
  }));
  box->setGeometry(rect);
  return box;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& text, QRect twips,
                       double points) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setFont(MeiryoFont(points));
  SetButtonFace(button);
  button->setGeometry(TwipRect(twips.x(), twips.y(), twips.width(), twips.height()));
  return button;
}

}  // namespace

Form5::Form5(Module1& module, Warner& warner) : module_(module), warner_(warner) {
  setObjectName("Form5");
  setWindowTitle("X-ray spectrum by Tucker's formula");
  setFont(MeiryoFont(12));
  setAttribute(Qt::WA_DeleteOnClose);  // closing through the frame unloads the window
  ClientArea = new QWidget(this);
  ClientArea->setObjectName("ClientArea");
  ClientArea->setFixedSize(Pixels(14865), Pixels(7335));
  createControls();
  createBars();

  Text1->setText("100");
  Text5->setText("12");
  Text2->setText("2.5");
  Text3->setText("0");
  Text4->setText("0");

  connect(Command1, &QPushButton::clicked, this, &Form5::computeAndPlot);
  connect(Command3, &QPushButton::clicked, this, &Form5::clearChart);
  connect(Command4, &QPushButton::clicked, this, &Form5::acceptSpectrum);
  connect(Command2, &QPushButton::clicked, this, &Form5::cancel);
}

void Form5::createControls() {
  // The light cyan panel behind the inputs comes first so that it lies below them.
  auto* panel = new QLabel(ClientArea);
  SetBackground(panel, LIGHT_CYAN);
  panel->setGeometry(TwipRect(9600, 960, 4935, 5535));

  const QFont caption = RoundGothicFont(12);
  const QFont unit = TimesFont(12);
  const QFont small = MeiryoFont(11.25);
  AddLabel(ClientArea, tr("Ｘ線スペクトルを近似計算する"), {9960, 360, 4410, 465},
           MeiryoFont(15.75), DARK_BLUE);
  AddLabel(ClientArea, tr("照射条件を設定して下さい"), {10320, 1200, 3420, 285}, MeiryoFont(14.25),
           DARK_BLUE);
  AddLabel(ClientArea, tr("Ｘ線管電圧"), {10800, 1800, 1200, 240}, caption);
  Text1 = AddTextBox(ClientArea, "Text1", {12240, 1680, 975, 405});
  AddLabel(ClientArea, "kV", {13320, 1800, 315, 285}, unit);
  AddLabel(ClientArea, tr("(30～150)"), {12120, 2040, 1110, 345}, small);
  AddLabel(ClientArea, tr("高電圧整流方式：定電圧"), {10800, 2400, 2640, 360}, font());
  AddLabel(ClientArea, tr("ターゲット角度"), {10320, 3000, 1680, 240}, caption);
  Text5 = AddTextBox(ClientArea, "Text5", {12240, 2880, 975, 420});
  AddLabel(ClientArea, "degree", {13320, 3000, 855, 375}, unit);
  AddLabel(ClientArea, tr("固有ろ過（Al当量）"), {9960, 3600, 2205, 240}, caption);
  Text2 = AddTextBox(ClientArea, "Text2", {12240, 3480, 975, 390});
  AddLabel(ClientArea, "mmAl eq.", {13320, 3600, 885, 285}, unit);
  AddLabel(ClientArea, tr("(最小1mm)"), {12120, 3840, 1215, 345}, small);
  AddLabel(ClientArea, tr("アルミ付加フィルタ"), {9960, 4440, 2160, 240}, caption);
  Text3 = AddTextBox(ClientArea, "Text3", {12240, 4320, 975, 405});
  AddLabel(ClientArea, "mm", {13320, 4320, 345, 285}, unit);
  AddLabel(ClientArea, tr("銅付加フィルタ"), {10440, 5040, 1680, 240}, caption);
  Text4 = AddTextBox(ClientArea, "Text4", {12240, 4920, 975, 405});
  AddLabel(ClientArea, "mm", {13320, 4920, 345, 285}, unit);

  Command1 = AddButton(ClientArea, "Command1", tr("スペクトル計算"), {10080, 5640, 2175, 615}, 12);
  Command3 = AddButton(ClientArea, "Command3", tr("やり直し"), {12600, 5640, 1575, 615}, 12);
  Command4 = AddButton(ClientArea, "Command4", "OK", {10080, 6600, 2175, 615}, 14.25);
  Command2 = AddButton(ClientArea, "Command2", tr("キャンセル"), {12600, 6720, 1575, 495}, 11.25);

  // The chart: a sunken 3-D border around a white surface whose inside
  // carries the 6000 x 2500 coordinate system.
  auto* border = new QFrame(ClientArea);
  border->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  border->setLineWidth(2);
  const QRect outer = TwipRect(240, 360, 9135, 6615);
  border->setGeometry(outer);
  const int inset = border->frameWidth();
  Picture3 = new PictureBox(outer.size() - QSize(2 * inset, 2 * inset), border);
  Picture3->setObjectName("Picture3");
  Picture3->move(inset, inset);
  Picture3->setScale(0, 0, CHART_WIDTH, CHART_HEIGHT);
}

void Form5::createBars() {
  auto* menus = new QMenuBar(this);
  QMenu* file = menus->addMenu(tr("ファイル"));
  exportCsvAction_ = file->addAction(tr("スペクトルを書き出す (CSV)..."), this, &Form5::exportCsv);
  exportCsvAction_->setObjectName("ExportCsv");
  file->addAction(tr("グラフを保存 (PNG)..."), this, &Form5::savePng)->setObjectName("SavePng");
  QMenu* view = menus->addMenu(tr("表示"));
  qualityAction_ = view->addAction(tr("線質の詳細..."), this, &Form5::showQuality);
  qualityAction_->setObjectName("ShowQuality");
  exportCsvAction_->setEnabled(false);  // until a spectrum is computed
  qualityAction_->setEnabled(false);

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  StatusBar->setSizeGripEnabled(false);
  auto* quality = new QLabel(StatusBar);
  quality->setObjectName("QualityStatus");
  StatusBar->addWidget(quality, 1);

  // The window is as large as the client area plus the two bars.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menus);
  layout->addWidget(ClientArea);
  layout->addWidget(StatusBar);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Form5::open() {
  DrawSpectrumAxes(*Picture3);
  Command4->setEnabled(false);
  show();
}

QLineEdit* Form5::field(lumora::TubeField field) const {
  switch (field) {
    case lumora::TubeField::TubeVoltage:
      return Text1;
    case lumora::TubeField::TargetAngle:
      return Text5;
    case lumora::TubeField::InherentFilter:
      return Text2;
    case lumora::TubeField::AddedAluminium:
      return Text3;
    case lumora::TubeField::AddedCopper:
      return Text4;
    case lumora::TubeField::None:
      break;
  }
  return nullptr;
}

// The first failing check shows its warning and, for voltage, target angle
// and inherent filtration, puts a usable value back into the field; nothing
// is computed, drawn or enabled then.
void Form5::computeAndPlot() {
  const lumora::SpectrumInputTexts texts = {
      Text1->text().toStdString(), Text5->text().toStdString(), Text2->text().toStdString(),
      Text3->text().toStdString(), Text4->text().toStdString()};
  const lumora::TubeSettingsRefusal refusal =
      ComputeSpectrum(module_, lumora::ReadSpectrumInputs(texts));
  if (refusal.reason != lumora::SpectrumRefusal::None) {
    const lumora::SpectrumInputWarning warning = lumora::WarningFor(refusal.reason);
    warner_.warn(this, QCoreApplication::translate("SpectrumInputs", warning.text));
    if (*warning.reset) field(refusal.field)->setText(warning.reset);
    return;
  }
  PlotSpectrum(*Picture3, module_.Tables.Spectrum);
  Command4->setEnabled(true);
  showBeamQuality();
}

void Form5::showBeamQuality() {
  const std::string problem =
      lumora::ComputeBeamQuality(module_.Tables.Spectrum, module_.Mu, quality_);
  haveQuality_ = problem.empty();
  StatusBar->findChild<QLabel*>("QualityStatus")
      ->setText(haveQuality_ ? QualityStatusLine(quality_)
                             : tr("線質を計算できません: ") + QString::fromStdString(problem));
  qualityAction_->setEnabled(haveQuality_);
  exportCsvAction_->setEnabled(true);
}

QString Form5::chooseFile(const QString& caption, const QString& name, const QString& filter) {
  return dialogs_->saveFileName(this, caption, QDir::current().filePath(name), filter);
}

void Form5::exportCsv() {
  const QString file = chooseFile(tr("スペクトルを書き出す"), "spectrum.csv", "CSV (*.csv)");
  if (file.isEmpty()) return;
  const std::string error =
      lumora::write_spectrum_csv(QFile::encodeName(file).toStdString(), module_.Tables.Spectrum);
  if (!error.empty()) {
    warner_.warn(this,
                 tr("ファイル %1 を書き込めません\n%2").arg(file, QString::fromStdString(error)));
  }
}

void Form5::savePng() {
  const QString file = chooseFile(tr("グラフを保存"), "spectrum.png", "PNG (*.png)");
  if (file.isEmpty()) return;
  // Written whole: a failed save leaves an earlier file of that name as it was.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly) || !Picture3->image().save(&out, "PNG") || !out.commit()) {
    warner_.warn(this, tr("ファイル %1 を書き込めません\n%2").arg(file, out.errorString()));
  }
}

void Form5::showQuality() {
  if (!haveQuality_) return;
  auto* dialog = new BeamQualityDialog(module_.SpectrumSettings, quality_, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}

// The figures go with the curves they describe; the spectrum itself stays
// for OK, the export and the details dialog.
void Form5::clearChart() {
  Picture3->cls();
  DrawSpectrumAxes(*Picture3);
  StatusBar->findChild<QLabel*>("QualityStatus")->clear();
}

void Form5::acceptSpectrum() {
  const std::string error = lumora::write_spectrum_file(SPECTRUM_FILE, module_.Tables.Spectrum);
  if (!error.empty()) {
    warner_.warn(this, tr("スペクトルファイル %1 を書き込めません\n%2")
                           .arg(SPECTRUM_FILE, QString::fromStdString(error)));
    return;
  }
  // The record is an addition for later readers; the spectrum stands without it.
  const std::string recordError =
      lumora::write_spectrum_record(SPECTRUM_RECORD_FILE, SPECTRUM_FILE, module_.SpectrumSettings,
                                    haveQuality_ ? std::optional(quality_) : std::nullopt);
  if (!recordError.empty()) {
    DeleteIgnoringErrors(SPECTRUM_RECORD_FILE);
    warner_.warn(this, tr("ファイル %1 を書き込めません\n%2")
                           .arg(SPECTRUM_RECORD_FILE, QString::fromStdString(recordError)));
  }
  QCoreApplication::processEvents();
  emit accepted();
  hide();
}

void Form5::cancel() {
  DeleteIgnoringErrors(SPECTRUM_FILE);
  DeleteIgnoringErrors(SPECTRUM_RECORD_FILE);
  emit cancelled();
  hide();
}

void Form5::closeEvent(QCloseEvent* event) {
  DeleteIgnoringErrors(SPECTRUM_FILE);
  DeleteIgnoringErrors(SPECTRUM_RECORD_FILE);
  emit closedThroughFrame();
  event->accept();
}
