#pragma once

#include <QString>
#include <optional>

#include "control/run_steps.h"
#include "formats/batch_images.h"
#include "formats/result_file.h"
#include "spectrum/spectrum_tables.h"
#include "spectrum/tube_settings.h"

// The control program's module-level data, alive as long as the program.
struct Module1 {
  lumora::AttenuationTable Mu;            // MuTungsten, MuAluminium, MuCopper (1/cm)
  lumora::SpectrumTables Tables;          // UnfilteredSpectrum and the accepted-to-be Spectrum
  lumora::TubeSettings SpectrumSettings;  // the exposure conditions of Tables.Spectrum
  lumora::ImageKind ImageKind = lumora::ImageKind::All;  // the image to draw
  lumora::ImageTable ImageData;  // the three images of the last load (keV per cell)
  double ImageMax = 0;           // largest value of the three images, their common scale
  // The batch images of the last load, when its run record names them and
  // they are the file it names (batches 0 otherwise): the source of the errors.
  lumora::BatchImages BatchData;
  std::optional<lumora::FileTime> LastEngineStart;  // the last ③ of this session
};

// Reads Mus2018.dat of the working directory into the attenuation tables.
// Returns an empty text on success; otherwise the warning to show, naming the
// file and the problem, and the tables are as they were.
QString LoadAttenuationTable(Module1& module);

// The computation behind "スペクトル計算" of the spectrum window: checks the
// settings, then runs Tucker's model into Tables. On a refusal (the first
// failing check, or the model finding nothing to normalise) Tables are as
// they were, and so is SpectrumSettings, the settings of the spectrum in Tables.
lumora::TubeSettingsRefusal ComputeSpectrum(Module1& module, const lumora::TubeSettings& settings);
