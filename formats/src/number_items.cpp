#include "formats/number_items.h"

#include <charconv>
#include <cmath>
#include <istream>

namespace lumora {

namespace {

bool is_separator(int c) {
  return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_decimal_number(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  for (; i < s.size() && is_digit(s[i]); ++i) ++digits;
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && is_digit(s[i]); ++i) ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    for (; i < s.size() && is_digit(s[i]); ++i) ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == s.size();
}

}  // namespace

StreamItem ItemReader::next() {
  using Traits = std::istream::traits_type;
  StreamItem item;
  int c = in_.peek();
  while (c != Traits::eof() && is_separator(c)) {
    if (in_.get() == ',') ++item.commas;
    c = in_.peek();
  }
  while (c != Traits::eof() && !is_separator(c)) {
    item.text.push_back(static_cast<char>(in_.get()));
    if (item.text.size() > max_chars_) {
      item.overlong = true;
      break;
    }
    c = in_.peek();
  }
  return item;
}

bool ItemReader::unreadable() const {
  return in_.bad();
}

NumberText parse_number(std::string_view text, double& value) {
  if (!is_decimal_number(text)) return NumberText::NotANumber;
  const char* first = text.data() + (text.front() == '+' ? 1 : 0);
  const char* last = text.data() + text.size();
  double parsed = 0;
  const auto [end, ec] = std::from_chars(first, last, parsed);
  if (ec != std::errc() || end != last || !std::isfinite(parsed)) return NumberText::OutOfRange;
  value = parsed;
  return NumberText::Number;
}

}  // namespace lumora
