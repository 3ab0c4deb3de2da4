/*
 * Checks tube settings rule by rule and returns the first broken rule with the input it concerns;
 * a refusal whose reason and field are both None means every rule passed. The voltage range and
 * the angle and inherent-filter lower bounds run before the finiteness loop, and the sign and
 * upper-angle checks run after it.
 */
#include "spectrum/tube_settings.h"

#include <cmath>

namespace lumora {

TubeSettingsRefusal CheckTubeSettings(const TubeSettings& s) {
  using enum SpectrumRefusal;
  if (s.tube_voltage_kv < MIN_TUBE_VOLTAGE_KV || s.tube_voltage_kv > MAX_TUBE_VOLTAGE_KV)
    return {TubeVoltageOutOfRange, TubeField::TubeVoltage};
  if (s.target_angle_deg < MIN_TARGET_ANGLE_DEG)
    return {TargetAngleTooSmall, TubeField::TargetAngle};
  if (s.inherent_filter_mm <= 0) return {InherentFilterNotPositive, TubeField::InherentFilter};
  if (s.inherent_filter_mm < MIN_INHERENT_FILTER_MM)
    return {InherentFilterTooThin, TubeField::InherentFilter};

  // NaN passes the comparisons above and is caught here with the infinities.
  const struct {
    double value;
    TubeField field;
  } inputs[] = {{s.tube_voltage_kv, TubeField::TubeVoltage},
                {s.target_angle_deg, TubeField::TargetAngle},
                {s.inherent_filter_mm, TubeField::InherentFilter},
                {s.added_aluminium_mm, TubeField::AddedAluminium},
                {s.added_copper_mm, TubeField::AddedCopper}};
  for (const auto& input : inputs)
    if (!std::isfinite(input.value)) return {NotFinite, input.field};

  // These checks come after the loop, so an infinite added filter or target angle is refused as
  // NotFinite and never by these rules.
  if (s.added_aluminium_mm < 0) return {NegativeFilter, TubeField::AddedAluminium};
  if (s.added_copper_mm < 0) return {NegativeFilter, TubeField::AddedCopper};
  if (s.target_angle_deg >= TARGET_ANGLE_LIMIT_DEG)
    return {TargetAngleTooLarge, TubeField::TargetAngle};
  return {};
}

}  // namespace lumora
