#pragma once

#include <string>

#include "spectrum/tube_settings.h"

namespace lumora {

// The five input fields of the spectrum window, as the user left them.
struct SpectrumInputTexts {
  std::string tube_voltage;     // Text1, kV
  std::string target_angle;     // Text5, degree
  std::string inherent_filter;  // Text2, mm Al equivalent
  std::string added_aluminium;  // Text3, mm
  std::string added_copper;     // Text4, mm
};

// The settings the texts stand for, each read with ReadLeadingNumber: an
// empty or non-numeric text is 0, so it fails the check of its field.
TubeSettings ReadSpectrumInputs(const SpectrumInputTexts& texts);

// What the spectrum window shows for a refusal (UTF-8): the warning, and the
// text the refused field is set back to, empty when the field keeps its text.
// The refusals of voltage, target angle and inherent filtration put their
// field back; those found later (added filters, overflow, 90 degrees or
// more, opaque filters) leave every field as it is.
struct SpectrumInputWarning {
  const char* text = "";
  const char* reset = "";
};
SpectrumInputWarning WarningFor(SpectrumRefusal refusal);

}  // namespace lumora
