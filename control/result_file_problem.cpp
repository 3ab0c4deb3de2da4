#include "control/result_file_problem.h"

#include <QCoreApplication>

QString DescribeResultFileProblem(const lumora::ResultFileProblem& problem) {
  using Kind = lumora::ResultFileProblem::Kind;
  const QString file = QString::fromStdString(problem.file);
  const QString number = QString::number(problem.item_number);
  switch (problem.kind) {
    case Kind::Missing:
      return QCoreApplication::translate(
                 "ResultFile",
                 "%1 が見つかりません。シミュレーションが終わってから読み込んで下さい。")
          .arg(file);
    case Kind::CannotOpen:
      return QCoreApplication::translate("ResultFile", "%1 を開けません。").arg(file);
    case Kind::TooFewItems:
      return QCoreApplication::translate(
                 "ResultFile", "%1 のデータが足りません（%2 個必要なところ %3 個しかありません）。")
          .arg(file, QString::number(lumora::RESULT_ITEMS), number);
    case Kind::NotANumber:
      return QCoreApplication::translate("ResultFile",
                                         "%1 の %2 番目の項目「%3」は数値として読めません。")
          .arg(file, number, QString::fromStdString(problem.item));
    case Kind::Unreadable:
      break;
  }
  return QCoreApplication::translate("ResultFile", "%1 を読み込めません。").arg(file);
}
