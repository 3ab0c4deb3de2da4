#include "control/run_record_description.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cmath>

#include "formats/file_error.h"
#include "formats/run_mode.h"

namespace {

const char UNREADABLE[] =
    QT_TRANSLATE_NOOP("RunRecord", "Result.json を読めません（記録が壊れています）");

// The engine's modes as the 「設定」 menu names them; another mode is shown as written.
QString ModeText(const std::string& mode) {
  if (const std::optional<lumora::RunMode> known = lumora::run_mode_named(mode)) {
    switch (*known) {
      case lumora::RunMode::Exact:
        return QCoreApplication::translate("RunRecord", "標準");
      case lumora::RunMode::Parallel:
        return QCoreApplication::translate("RunRecord", "並列");
      case lumora::RunMode::Forced:
        return QCoreApplication::translate("RunRecord", "強制検出");
    }
  }
  return QString::fromStdString(mode).simplified().left(40);  // one line
}

// A number as written: whole numbers in full, others to 12 significant
// digits; empty for a number the record lacks.
QString NumberText(const std::optional<double>& value) {
  if (!value) return {};
  if (*value == std::trunc(*value) && std::fabs(*value) < 0x1p63)
    return QString::number(static_cast<qint64>(*value));
  return QString::number(*value, 'g', 12);
}

// One item of a set-up's description, its values filled in.
QString SetupItemText(const lumora::SetupItem& item) {
  QString text;
  switch (item.kind) {
    case lumora::SetupItemKind::Material:
      text = QCoreApplication::translate("RunRecord", "ファントム %1");
      break;
    case lumora::SetupItemKind::Size:
      text = QCoreApplication::translate("RunRecord", "ファントム %1 × %2 cm");
      break;
    case lumora::SetupItemKind::Thickness:
      text = QCoreApplication::translate("RunRecord", "厚さ %1 cm");
      break;
    case lumora::SetupItemKind::Inserts:
      text = QCoreApplication::translate("RunRecord", "挿入物 %1");
      break;
    case lumora::SetupItemKind::Focus:
      text = QCoreApplication::translate("RunRecord", "FSD %1 cm");
      break;
    case lumora::SetupItemKind::Field:
      text = QCoreApplication::translate("RunRecord", "照射野 %1 × %2 cm");
      break;
    case lumora::SetupItemKind::AirGap:
      text = QCoreApplication::translate("RunRecord", "空気ギャップ %1 cm");
      break;
    case lumora::SetupItemKind::Grid:
      text = QCoreApplication::translate("RunRecord", "グリッド %1:1");
      break;
    case lumora::SetupItemKind::Detector:
      text = item.values.empty() ? QCoreApplication::translate("RunRecord", "検出器 光子フルエンス")
                                 : QCoreApplication::translate("RunRecord", "検出器 %1 %2 mm");
      break;
  }
  for (const std::string& value : item.values) text = text.arg(QString::fromStdString(value));
  return text;
}

}  // namespace

QString DescribeSetup(const lumora::Setup& setup) {
  QStringList items;
  for (const lumora::SetupItem& item : lumora::setup_items(setup)) items << SetupItemText(item);
  return items.join(", ");
}

QString DescribeRunRecord(const lumora::RunRecordFields& record) {
  QStringList parts;
  auto add = [&](const QString& label, const QString& text) {
    if (!text.isEmpty()) parts << QString("%1 %2").arg(label, text);
  };
  add(QCoreApplication::translate("RunRecord", "モード"), ModeText(record.mode));
  add(QCoreApplication::translate("RunRecord", "スレッド"), NumberText(record.threads));
  add(QCoreApplication::translate("RunRecord", "プロセス"), NumberText(record.ranks));
  if (record.seed)
    add(QCoreApplication::translate("RunRecord", "シード"), QString::number(*record.seed));
  QString histories = NumberText(record.simulated_histories);
  // The engine simulates trunc(spectrum x histories) photons in each bin, so
  // the sum falls a little short of the number asked for.
  if (!histories.isEmpty() && record.nominal_histories &&
      *record.nominal_histories != *record.simulated_histories)
    histories +=
        QCoreApplication::translate("RunRecord", "（指定 %1、ビンごとの端数切り捨てによる差）")
            .arg(NumberText(record.nominal_histories));
  add(QCoreApplication::translate("RunRecord", "ヒストリ"), histories);
  if (record.spectrum)
    add(QCoreApplication::translate("RunRecord", "スペクトル"),
        QString::fromStdString(lumora::describe_tube_settings(record.spectrum->settings)));
  if (record.setup)
    add(QCoreApplication::translate("RunRecord", "セットアップ"), DescribeSetup(*record.setup));
  add(QCoreApplication::translate("RunRecord", "版"),
      QString::fromStdString(record.version).simplified().left(40));
  if (parts.isEmpty())
    return QCoreApplication::translate("RunRecord", "Result.json に実行条件がありません");
  return QCoreApplication::translate("RunRecord", "実行条件: ") +
         parts.join(QCoreApplication::translate("RunRecord", "、"));
}

QString DescribeRunRecord(const QByteArray& json) {
  try {
    return DescribeRunRecord(lumora::parse_run_record(
        std::string_view(json.constData(), json.size()), lumora::RUN_RECORD_NAME));
  } catch (const lumora::FileError&) {
    return UNREADABLE;
  }
}

lumora::CheckedRunRecord ReadRunRecordFor(const QString& resultFile) {
  return lumora::read_run_record_for(QFile::encodeName(resultFile).toStdString());
}

QString DescribeRunRecordFor(const lumora::CheckedRunRecord& record) {
  switch (record.match) {
    case lumora::RunRecordMatch::Matches:
      return DescribeRunRecord(record.fields);
    case lumora::RunRecordMatch::Absent:
      return QCoreApplication::translate("RunRecord", "Result.json なし（実行条件の記録なし）");
    case lumora::RunRecordMatch::Unreadable:
      return QCoreApplication::translate("RunRecord", UNREADABLE);
    case lumora::RunRecordMatch::NoDigest:
      return QCoreApplication::translate(
          "RunRecord",
          "Result.json に Result.dat の SHA-256 がありません（古い記録のため無視しました）");
    case lumora::RunRecordMatch::OtherResult:
      return QCoreApplication::translate(
          "RunRecord", "Result.json は別の Result.dat の記録です（無視しました）");
  }
  return QCoreApplication::translate("RunRecord", UNREADABLE);
}

ResultDescription DescribeResult(const QString& resultFile) {
  const lumora::CheckedRunRecord checked =
      ReadRunRecordFor(QFileInfo(resultFile).absoluteFilePath());
  const bool conditions =
      checked.match == lumora::RunRecordMatch::Matches && checked.fields.spectrum;
  return {DescribeRunRecordFor(checked),
          conditions ? QString::fromStdString(
                           lumora::describe_tube_settings(checked.fields.spectrum->settings))
                     : QString()};
}
