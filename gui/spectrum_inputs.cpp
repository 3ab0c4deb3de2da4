#include "spectrum_inputs.h"

#include "read_leading_number.h"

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
      return {"　管電圧を再入力　", "100"};
    case SpectrumRefusal::TargetAngleTooSmall:
      return {"　ターゲット角度を再入力　", "12"};
    case SpectrumRefusal::InherentFilterNotPositive:
      return {"　固有ろ過を再入力　", "2.5"};
    case SpectrumRefusal::InherentFilterTooThin:
      return {"最小固有濾過は Al 1.0 mm です", "1"};
    case SpectrumRefusal::NegativeFilter:
      return {"付加フィルタの厚さは 0 mm 以上にして下さい"};
    case SpectrumRefusal::TargetAngleTooLarge:
      return {"ターゲット角度は 90 度未満にして下さい"};
    case SpectrumRefusal::NothingTransmitted:
      return {"フィルタが厚すぎてＸ線が透過しません"};
    case SpectrumRefusal::NotFinite:
      return {"この照射条件ではスペクトルを計算できません"};
    case SpectrumRefusal::None:
      break;
  }
  return {};
}

}  // namespace lumora
