#include "module1.h"

#include <QCoreApplication>

#include "control/exchange_files.h"
#include "spectrum/attenuation_table.h"
#include "spectrum/tucker_model.h"

QString LoadAttenuationTable(Module1& module) {
  const std::string error = lumora::LoadAttenuationTable(ATTENUATION_FILE, module.Mu);
  if (error.empty()) return {};
  return QCoreApplication::translate("Module1", "減弱係数ファイル %1 を読み込めません\n%2")
      .arg(ATTENUATION_FILE, QString::fromStdString(error));
}

lumora::TubeSettingsRefusal ComputeSpectrum(Module1& module, const lumora::TubeSettings& settings) {
  if (const lumora::TubeSettingsRefusal refusal = lumora::CheckTubeSettings(settings);
      refusal.reason != lumora::SpectrumRefusal::None) {
    return refusal;
  }
  const lumora::SpectrumRefusal refusal =
      lumora::ComputeTuckerSpectrum(settings, module.Mu, module.Tables);
  if (refusal == lumora::SpectrumRefusal::None) module.SpectrumSettings = settings;
  return {refusal};
}
