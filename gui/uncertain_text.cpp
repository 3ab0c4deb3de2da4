/*
 * Turns an uncertain value into the text the windows show, adding the translated estimate mark
 * only when the error is flagged approximate and is also finite and positive.
 */
#include "uncertain_text.h"

#include <QCoreApplication>
#include <cmath>

namespace {

bool Marked(const lumora::Uncertain& u) {
  return u.approximate && std::isfinite(u.error) && u.error > 0;
}

}  // namespace

QString WithError(const lumora::Uncertain& u) {
  const std::string text = lumora::FormatWithError(u.value, u.error);
  // An empty formatted text means the value cannot be shown, so a dash stands in its place.
  if (text.empty()) return QString("—");
  const QString shown = QString::fromStdString(text);
  return Marked(u) ? QCoreApplication::translate("UncertainText", "%1（概算）").arg(shown) : shown;
}

QString ErrorAlone(const lumora::Uncertain& u) {
  const std::string text = lumora::FormatError(u.error);
  if (text.empty()) return {};
  const QString shown = "± " + QString::fromStdString(text);
  return Marked(u) ? shown + "\n" + QCoreApplication::translate("UncertainText", "概算") : shown;
}
