#include "formats/json_values.h"

#include <cmath>
#include <cstdint>

namespace lumora {

JsonObject json_number(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return nullptr;
  if (*value == std::trunc(*value) && std::fabs(*value) < 1e15)
    return static_cast<std::int64_t>(*value);
  return *value;
}

std::string json_text(const JsonObject& value) {
  return value.dump(2, ' ', false, JsonObject::error_handler_t::replace) + "\n";
}

}  // namespace lumora
