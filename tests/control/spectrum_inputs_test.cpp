#include "control/spectrum_inputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace lumora {
namespace {

// The texts of the spectrum window after its Load, with one field changed.
SpectrumInputTexts Defaults() {
  return {"100", "12", "2.5", "0", "0"};
}

// From the five texts to the warning the window shows and the field's text
// afterwards (the text entered when the field is not reset).
TEST(SpectrumInputs, TextsGiveTheWindowsWarningAndReset) {
  const std::string VOLTAGE = "　管電圧を再入力　";
  const std::string ANGLE = "　ターゲット角度を再入力　";
  const std::string INHERENT = "　固有ろ過を再入力　";
  const std::string MINIMUM = "最小固有濾過は Al 1.0 mm です";
  const std::string NEGATIVE = "付加フィルタの厚さは 0 mm 以上にして下さい";
  const std::string STEEP = "ターゲット角度は 90 度未満にして下さい";
  const std::string UNCOMPUTABLE = "この照射条件ではスペクトルを計算できません";
  const struct {
    std::string SpectrumInputTexts::*field;
    const char* entered;
    std::string warning;  // empty: the check passes
    const char* reset;
  } cases[] = {
      {&SpectrumInputTexts::tube_voltage, "29.9", VOLTAGE, "100"},
      {&SpectrumInputTexts::tube_voltage, "30", "", ""},
      {&SpectrumInputTexts::tube_voltage, "150", "", ""},
      {&SpectrumInputTexts::tube_voltage, "150.1", VOLTAGE, "100"},
      {&SpectrumInputTexts::tube_voltage, "", VOLTAGE, "100"},
      {&SpectrumInputTexts::tube_voltage, "abc", VOLTAGE, "100"},
      {&SpectrumInputTexts::tube_voltage, "1e400", VOLTAGE, "100"},
      {&SpectrumInputTexts::tube_voltage, "80kV", "", ""},
      {&SpectrumInputTexts::target_angle, "0.5", ANGLE, "12"},
      {&SpectrumInputTexts::target_angle, "", ANGLE, "12"},
      {&SpectrumInputTexts::target_angle, "1", "", ""},
      {&SpectrumInputTexts::target_angle, "90", STEEP, ""},
      {&SpectrumInputTexts::target_angle, "1e400", UNCOMPUTABLE, ""},
      {&SpectrumInputTexts::inherent_filter, "0", INHERENT, "2.5"},
      {&SpectrumInputTexts::inherent_filter, "-1", INHERENT, "2.5"},
      {&SpectrumInputTexts::inherent_filter, "", INHERENT, "2.5"},
      {&SpectrumInputTexts::inherent_filter, "0.5", MINIMUM, "1"},
      {&SpectrumInputTexts::inherent_filter, "1", "", ""},
      {&SpectrumInputTexts::added_aluminium, "-1", NEGATIVE, ""},
      {&SpectrumInputTexts::added_aluminium, "", "", ""},
      {&SpectrumInputTexts::added_copper, "-0.5", NEGATIVE, ""},
      {&SpectrumInputTexts::added_copper, "-1e400", UNCOMPUTABLE, ""},
  };
  for (const auto& c : cases) {
    SpectrumInputTexts texts = Defaults();
    texts.*c.field = c.entered;
    const TubeSettingsRefusal refusal = CheckTubeSettings(ReadSpectrumInputs(texts));
    const SpectrumInputWarning warning = WarningFor(refusal.reason);
    EXPECT_EQ(warning.text, c.warning) << c.entered;
    EXPECT_STREQ(warning.reset, c.reset) << c.entered;
  }
}

TEST(SpectrumInputs, FieldsAreReadAsTheWindowsReadNumbers) {
  const TubeSettings s = ReadSpectrumInputs({" 8 0 ", "12.5deg", "", "1e1", "-0.5"});
  EXPECT_EQ(s.tube_voltage_kv, 80);
  EXPECT_EQ(s.target_angle_deg, 12.5);
  EXPECT_EQ(s.inherent_filter_mm, 0);
  EXPECT_EQ(s.added_aluminium_mm, 10);
  EXPECT_EQ(s.added_copper_mm, -0.5);
}

TEST(SpectrumInputs, EveryRefusalHasAWarningAndOnlyTheFirstChecksResetTheirField) {
  using enum SpectrumRefusal;
  for (SpectrumRefusal r : {TubeVoltageOutOfRange, TargetAngleTooSmall, InherentFilterNotPositive,
                            InherentFilterTooThin})
    EXPECT_STRNE(WarningFor(r).reset, "") << static_cast<int>(r);
  for (SpectrumRefusal r : {NotFinite, NegativeFilter, TargetAngleTooLarge, NothingTransmitted}) {
    EXPECT_STRNE(WarningFor(r).text, "") << static_cast<int>(r);
    EXPECT_STREQ(WarningFor(r).reset, "") << static_cast<int>(r);
  }
  EXPECT_STREQ(WarningFor(None).text, "");
}

}  // namespace
}  // namespace lumora
