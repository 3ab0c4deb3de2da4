#include "formats/scientific.h"

#include <array>
#include <charconv>
#include <cmath>

namespace lumora {

namespace {

// The first `n` significant decimal digits of a positive finite value,
// truncated, and the power of ten of the first of them.
struct LeadingDigits {
  int digits = 0;  // 10^(n-1) .. 10^n - 1
  int exponent = 0;
};

int power_of_ten(int n) {
  int p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// From the value's exact decimal expansion, printed in full (a double has at
// most 767 significant digits): slow, but exact for every double.
LeadingDigits leading_digits_printed(double magnitude, int n) {
  char exact[800];
  const std::to_chars_result printed =
      std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::scientific, 770);
  // exact = "d.ddddd...e+XX"
  LeadingDigits d{exact[0] - '0', 0};
  for (int k = 1; k < n; ++k) d.digits = d.digits * 10 + (exact[k + 1] - '0');
  const char* e = exact + 2 + 770 + 1;  // after "d.", the digits and "e"
  if (*e == '+') ++e;
  std::from_chars(e, printed.ptr, d.exponent);
  return d;
}

// The same digits from integer arithmetic on the binary mantissa and
// exponent: value = m * 2^e exactly, and floor(value * 10^(n - 1 - X)) is a
// quotient of integers that fit in 128 bits for values from 1e-10 to 1e30
// and n up to 5.
LeadingDigits leading_digits(double magnitude, int n) {
  if (!(magnitude >= 1e-10 && magnitude < 1e30)) return leading_digits_printed(magnitude, n);
  int e2 = 0;
  const double fraction = std::frexp(magnitude, &e2);  // 0.5 <= fraction < 1
  const auto m = static_cast<unsigned __int128>(std::ldexp(fraction, 53));
  const int e = e2 - 53;
  const int low = power_of_ten(n - 1);
  // X = floor(log10(value)), corrected below where the logarithm rounds across an integer.
  int x = static_cast<int>(std::floor(std::log10(magnitude)));
  for (;;) {
    unsigned __int128 numerator = e >= 0 ? m << e : m;
    unsigned __int128 denominator = e >= 0 ? 1 : static_cast<unsigned __int128>(1) << -e;
    for (int p = x; p < n - 1; ++p) numerator *= 10;
    for (int p = n - 1; p < x; ++p) denominator *= 10;
    const auto digits = static_cast<int>(numerator / denominator);
    if (digits >= 10 * low) {
      ++x;
    } else if (digits < low) {
      --x;
    } else {
      return {digits, x};
    }
  }
}

}  // namespace

SignificantDigits round_significant(double magnitude, int count) {
  // One digit more than kept, truncated: 5 or more there means the exact
  // value lies at or above the halfway point, which rounds away from zero.
  const LeadingDigits d = leading_digits(magnitude, count + 1);
  SignificantDigits r{d.digits / 10, d.exponent};
  if (d.digits % 10 >= 5) ++r.digits;
  if (r.digits == power_of_ten(count)) {
    r.digits /= 10;
    ++r.exponent;
  }
  return r;
}

std::string format_scientific(double value, int count, MantissaStyle style) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  SignificantDigits d;
  int exponent = 0;
  if (value != 0) {
    d = round_significant(std::fabs(value), count);
    exponent = d.exponent + (style == MantissaStyle::PointFirst ? 1 : 0);
  }
  char digits[4];
  for (int k = count - 1, rest = d.digits; k >= 0; --k, rest /= 10) {
    digits[k] = static_cast<char>('0' + rest % 10);
  }
  std::string text;
  if (value < 0) text += '-';
  if (style == MantissaStyle::DigitPoint) {
    text += digits[0];
    text += '.';
    text.append(digits + 1, count - 1);
  } else {
    text += '.';
    text.append(digits, count);
  }
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  const int e = exponent < 0 ? -exponent : exponent;
  if (e >= 100) text += static_cast<char>('0' + e / 100);
  text += static_cast<char>('0' + e / 10 % 10);
  text += static_cast<char>('0' + e % 10);
  return text;
}

std::string short_number(double value) {
  std::array<char, 32> text;
  const auto [end, ec] =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 4);
  return std::string(text.data(), end);
}

}  // namespace lumora
