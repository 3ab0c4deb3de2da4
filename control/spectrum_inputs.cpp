#include "control/spectrum_inputs.h"

#include <QtGlobal>

#include "formats/read_leading_number.h"

namespace lumora {

TubeSettings ReadSpectrumInputs(const SpectrumInputTexts& texts) {
  return {ReadLeadingNumber(texts.tube_voltage), ReadLeadingNumber(texts.target_angle),
          ReadLeadingNumber(texts.inherent_filter), ReadLeadingNumber(texts.added_aluminium),
          ReadLeadingNumber(texts.added_copper)};
}

SpectrumInputWarning WarningFor(SpectrumRefusal refusal) {
  // The first and last character of the first three warnings is the ideographic space.
  switch (refusal) {
    case SpectrumRefusal::TubeVoltageOutOfRange:
      return {QT_TRANSLATE_NOOP("SpectrumInputs", "　管電圧を再入力　"), "100"};
    case SpectrumRefusal::TargetAngleTooSmall:
      return {QT_TRANSLATE_NOOP("SpectrumInputs", "　ターゲット角度を再入力　"), "12"};
    case SpectrumRefusal::InherentFilterNotPositive:
      return {QT_TRANSLATE_NOOP("SpectrumInputs", "　固有ろ過を再入力　"), "2.5"};
    case SpectrumRefusal::InherentFilterTooThin:
      return {QT_TRANSLATE_NOOP("SpectrumInputs", "最小固有濾過は Al 1.0 mm です"), "1"};
    case SpectrumRefusal::NegativeFilter:
      return {QT_TRANSLATE_NOOP("SpectrumInputs", "付加フィルタの厚さは 0 mm 以上にして下さい")};
    case SpectrumRefusal::TargetAngleTooLarge:
      return {QT_TRANSLATE_NOOP("SpectrumInputs", "ターゲット角度は 90 度未満にして下さい")};
    case SpectrumRefusal::NothingTransmitted:
      return {QT_TRANSLATE_NOOP("SpectrumInputs", "フィルタが厚すぎてＸ線が透過しません")};
    case SpectrumRefusal::NotFinite:
      return {QT_TRANSLATE_NOOP("SpectrumInputs", "この照射条件ではスペクトルを計算できません")};
    case SpectrumRefusal::None:
      break;
  }
  return {};
}

}  // namespace lumora
