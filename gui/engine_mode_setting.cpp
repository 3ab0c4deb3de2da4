#include "engine_mode_setting.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSettings>

namespace {

const char MODE_KEY[] = "engine/mode";

// The remembered mode: the engine's one word for it.
QString ModeWord(lumora::RunMode mode) {
  const std::string_view name = lumora::run_mode_name(mode);
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

QStringList EngineArguments(lumora::RunMode mode, bool english) {
  if (mode == lumora::RunMode::Exact) return {};
  QStringList arguments = {"--threads", "auto", "--seed", "1"};
  if (mode == lumora::RunMode::Forced) arguments += {"--estimator", "forced"};
  // The modes that take options anyway also take the windows' language.
  if (english) arguments += {"--lang", "en"};
  return arguments;
}

EngineModeSetting::EngineModeSetting(QMenu& menu) : QObject(&menu) {
  mode_ = lumora::run_mode_named(QSettings().value(MODE_KEY).toString().toStdString())
              .value_or(lumora::RunMode::Exact);
  auto* modes = new QActionGroup(&menu);
  for (auto [mode, text] : {std::pair{lumora::RunMode::Exact, tr("標準（1 スレッド・固定乱数列）")},
                            {lumora::RunMode::Parallel, tr("全コアで計算（再現可能な並列乱数）")},
                            {lumora::RunMode::Forced, tr("強制検出（高速・低ノイズ）")}}) {
    QAction* entry = menu.addAction(text);
    entry->setCheckable(true);
    entry->setChecked(mode == mode_);
    connect(entry, &QAction::triggered, this, [this, mode = mode] {
      mode_ = mode;
      QSettings().setValue(MODE_KEY, ModeWord(mode));
    });
    modes->addAction(entry);
  }
}
