#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "formats/spectrum_record.h"

namespace lumora {

// The JSON values the programs' records and reports are built from. Objects
// keep their keys in the order they are set, so that a file reads in the
// order it is written.
using JsonObject = nlohmann::ordered_json;

// A double as a JSON value: null for NaN and the infinities, which JSON cannot
// hold (and for no value); a whole number below 10^15 as an integer (1000000,
// not 1000000.0); any other as the shortest text that reads back the same.
JsonObject json_number(std::optional<double> value);

// The value as text indented by two spaces per level, ending with a line
// break; bytes that are not UTF-8 (a file name, say) become U+FFFD, so that the
// text stays JSON.
std::string json_text(const JsonObject& value);

// The spectrum's record as an object, with the keys of format_spectrum_record.
JsonObject spectrum_record_json(const SpectrumRecord& record);

}  // namespace lumora
