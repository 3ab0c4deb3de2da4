#include "spectrum/tube_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumora {
namespace {

// Each case changes the default settings (100 kV, 12 degrees, 2.5 mm Al, no
// added filters) as its name says; the expected refusal names its field.
TEST(TubeSettings, CheckRefusesTheFirstFailingRuleAndNamesItsField) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::nan("");
  auto with = [](auto change) {
    TubeSettings s;
    change(s);
    return s;
  };
  using enum SpectrumRefusal;
  const struct {
    const char* name;
    TubeSettings settings;
    TubeSettingsRefusal expected;
  } cases[] = {
      {"defaults", {}, {}},
      {"29.9 kV",
       with([](auto& s) { s.tube_voltage_kv = 29.9; }),
       {TubeVoltageOutOfRange, TubeField::TubeVoltage}},
      {"30 kV", with([](auto& s) { s.tube_voltage_kv = 30; }), {}},
      {"150 kV", with([](auto& s) { s.tube_voltage_kv = 150; }), {}},
      {"150.1 kV",
       with([](auto& s) { s.tube_voltage_kv = 150.1; }),
       {TubeVoltageOutOfRange, TubeField::TubeVoltage}},
      {"infinite kV",
       with([=](auto& s) { s.tube_voltage_kv = inf; }),
       {TubeVoltageOutOfRange, TubeField::TubeVoltage}},
      {"0.5 degree",
       with([](auto& s) { s.target_angle_deg = 0.5; }),
       {TargetAngleTooSmall, TubeField::TargetAngle}},
      {"1 degree", with([](auto& s) { s.target_angle_deg = 1; }), {}},
      {"89.9 degrees", with([](auto& s) { s.target_angle_deg = 89.9; }), {}},
      {"90 degrees",
       with([](auto& s) { s.target_angle_deg = 90; }),
       {TargetAngleTooLarge, TubeField::TargetAngle}},
      {"infinite angle",
       with([=](auto& s) { s.target_angle_deg = inf; }),
       {NotFinite, TubeField::TargetAngle}},
      {"inherent 0 mm",
       with([](auto& s) { s.inherent_filter_mm = 0; }),
       {InherentFilterNotPositive, TubeField::InherentFilter}},
      {"inherent -1 mm",
       with([](auto& s) { s.inherent_filter_mm = -1; }),
       {InherentFilterNotPositive, TubeField::InherentFilter}},
      {"inherent 0.5 mm",
       with([](auto& s) { s.inherent_filter_mm = 0.5; }),
       {InherentFilterTooThin, TubeField::InherentFilter}},
      {"inherent just below 1 mm",
       with([](auto& s) { s.inherent_filter_mm = std::nextafter(1.0, 0.0); }),
       {InherentFilterTooThin, TubeField::InherentFilter}},
      {"inherent 1 mm", with([](auto& s) { s.inherent_filter_mm = 1; }), {}},
      {"aluminium -1 mm",
       with([](auto& s) { s.added_aluminium_mm = -1; }),
       {NegativeFilter, TubeField::AddedAluminium}},
      {"copper -0.5 mm",
       with([](auto& s) { s.added_copper_mm = -0.5; }),
       {NegativeFilter, TubeField::AddedCopper}},
      {"copper -0 mm", with([](auto& s) { s.added_copper_mm = -0.0; }), {}},
      {"aluminium -infinity",
       with([=](auto& s) { s.added_aluminium_mm = -inf; }),
       {NotFinite, TubeField::AddedAluminium}},
      {"voltage not a number",
       with([=](auto& s) { s.tube_voltage_kv = nan; }),
       {NotFinite, TubeField::TubeVoltage}},
      // Several faults at once: the earliest rule wins.
      {"10 kV and 0 degrees",
       with([](auto& s) { s.tube_voltage_kv = 10, s.target_angle_deg = 0; }),
       {TubeVoltageOutOfRange, TubeField::TubeVoltage}},
      {"0 degrees and 0 mm",
       with([](auto& s) { s.target_angle_deg = 0, s.inherent_filter_mm = 0; }),
       {TargetAngleTooSmall, TubeField::TargetAngle}},
      {"0.5 mm and infinite copper",
       with([=](auto& s) { s.inherent_filter_mm = 0.5, s.added_copper_mm = inf; }),
       {InherentFilterTooThin, TubeField::InherentFilter}},
      {"negative aluminium and 90 degrees",
       with([](auto& s) { s.added_aluminium_mm = -1, s.target_angle_deg = 90; }),
       {NegativeFilter, TubeField::AddedAluminium}},
  };
  for (const auto& c : cases) {
    const TubeSettingsRefusal got = CheckTubeSettings(c.settings);
    EXPECT_EQ(got.reason, c.expected.reason) << c.name;
    EXPECT_EQ(got.field, c.expected.field) << c.name;
  }
}

}  // namespace
}  // namespace lumora
