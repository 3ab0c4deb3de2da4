#include "run_record.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

QString DescribeRunRecord(const QByteArray& json) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    return "Result.json を読めません（記録が壊れています）";
  const QJsonObject record = document.object();
  QStringList parts, labels;
  const struct {
    const char* key;
    const char* label;
  } fields[] = {{"mode", "モード"},
                {"threads", "スレッド"},
                {"ranks", "プロセス"},
                {"seed", "シード"},
                {"simulated_histories", "ヒストリ"},
                {"histories", "ヒストリ"},
                {"version", "版"}};
  for (const auto& field : fields) {
    const QJsonValue value = record.value(field.key);
    QString text;
    if (value.isString()) text = value.toString().simplified().left(40);  // one line
    if (value.isDouble()) text = QString::number(value.toDouble(), 'g', 12);
    if (text.isEmpty() || labels.contains(field.label)) continue;
    labels << field.label;
    parts << QString("%1 %2").arg(field.label, text);
  }
  if (parts.isEmpty()) return "Result.json に実行条件がありません";
  return "実行条件: " + parts.join("、");
}

QString DescribeRunRecordFile(const QString& file) {
  QFile record(file);
  if (!record.exists()) return "Result.json なし（実行条件の記録なし）";
  if (!record.open(QIODevice::ReadOnly)) return "Result.json を開けません";
  return DescribeRunRecord(record.read(1 << 20));
}
