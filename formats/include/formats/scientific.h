#pragma once

#include <string>

namespace lumora {

// The one scientific-number rounding of the exchange files: a value is
// rounded to a few significant decimal digits from its exact decimal value,
// with halfway cases away from zero, as people round by hand (1225 to three
// digits is 1.23E+03; printf would round the binary value's ties to even).

// |value| ~ digits x 10^(exponent - count + 1), with 10^(count-1) <= digits <
// 10^count: `exponent` is the power of ten of the first digit. A carry moves
// into the exponent (0.99996 to four digits is 1000, exponent 0). `magnitude`
// must be finite and positive, `count` from 1 to 4.
struct SignificantDigits {
  int digits = 0;
  int exponent = 0;
};
SignificantDigits round_significant(double magnitude, int count);

// Where the decimal point stands in the mantissa.
enum class MantissaStyle {
  DigitPoint,  // "d.dd": 1.23E+03
  PointFirst,  // ".ddd": .123E+04
};

// "[-]d.ddE+XX" or "[-].dddE+XX" with `count` significant digits, "E", the
// exponent's sign and at least two exponent digits, independent of the C
// locale. Zero (of either sign) gives zero digits and the exponent +00; a
// value that is not finite gives "inf", "-inf" or "nan".
std::string format_scientific(double value, int count, MantissaStyle style);

// A value for a reader: at most four significant digits in the shortest form
// ("100", "2.5", "0.036"), with a full stop whatever the C locale.
std::string short_number(double value);

}  // namespace lumora
