#pragma once

#include "formats/spectrum_record.h"  // TubeSettings

namespace lumora {

// The ranges of the tube settings that the spectrum is computed for.
inline constexpr double MIN_TUBE_VOLTAGE_KV = 30.0;
inline constexpr double MAX_TUBE_VOLTAGE_KV = 150.0;
inline constexpr double MIN_TARGET_ANGLE_DEG = 1.0;
inline constexpr double TARGET_ANGLE_LIMIT_DEG = 90.0;  // exclusive
inline constexpr double MIN_INHERENT_FILTER_MM = 1.0;

// Why no spectrum can be computed; every user of the model reports these.
enum class SpectrumRefusal {
  None,
  TubeVoltageOutOfRange,      // outside 30..150 kV
  TargetAngleTooSmall,        // below 1 degree
  InherentFilterNotPositive,  // 0 mm or less: no thickness at all
  InherentFilterTooThin,      // more than 0 but below 1 mm Al
  NotFinite,                  // an input or an intermediate value is not a finite number
  NegativeFilter,             // an added filter of negative thickness would amplify
  TargetAngleTooLarge,        // at 90 degrees or more self-absorption turns into a gain
  NothingTransmitted,         // every filtered bin is 0: nothing to normalise by
};

// The input a refusal concerns, so that a form can point at the field to correct.
enum class TubeField {
  None,  // the refusal concerns no single input (or there is none)
  TubeVoltage,
  TargetAngle,
  InherentFilter,
  AddedAluminium,
  AddedCopper,
};

struct TubeSettingsRefusal {
  SpectrumRefusal reason = SpectrumRefusal::None;
  TubeField field = TubeField::None;

  bool operator==(const TubeSettingsRefusal&) const = default;
};

// The one check of the tube settings, shared by the spectrum window, the
// console tool and the model. The first failing rule wins, in this order:
// tube voltage 30..150 kV, target angle at least 1 degree, inherent filtration
// above 0 and then at least 1 mm, every value finite, added filters not
// negative, target angle below 90 degrees.
TubeSettingsRefusal CheckTubeSettings(const TubeSettings& settings);

}  // namespace lumora
