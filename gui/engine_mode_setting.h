#pragma once

#include <QObject>
#include <QStringList>

#include "formats/run_mode.h"

class QMenu;

// The engine's options for `mode` as the window starts it: none in the exact
// mode (the engine as the five steps expect), the reproducible parallel mode
// over all cores otherwise, with the forced-detection estimator in the forced
// mode; those two also with --lang en when `english`.
QStringList EngineArguments(lumora::RunMode mode, bool english);

// The 「設定」 menu's engine modes: three exclusive entries, the exact mode
// first and the default; the choice is remembered for the next start.
class EngineModeSetting : public QObject {
  Q_OBJECT

 public:
  // Adds the entries to `menu`, the remembered mode ticked.
  explicit EngineModeSetting(QMenu& menu);

  lumora::RunMode mode() const { return mode_; }
  QStringList engineArguments() const { return EngineArguments(mode_, englishEngine_); }

  // With the windows in English, the modes with options run the engine in English.
  void setEnglishEngine(bool english) { englishEngine_ = english; }

 private:
  lumora::RunMode mode_ = lumora::RunMode::Exact;
  bool englishEngine_ = false;
};
