#include "formats/scientific.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace lumora {
namespace {

// The text as the value's exact decimal expansion gives it (glibc's printf
// prints every digit): cut after `count` significant digits and rounded away
// from zero from a following 5 on.
std::string reference(double value, int count, MantissaStyle style) {
  if (value == 0)
    return style == MantissaStyle::DigitPoint ? "0." + std::string(count - 1, '0') + "E+00"
                                              : "." + std::string(count, '0') + "E+00";
  char exact[1200];
  std::snprintf(exact, sizeof exact, "%.1000e", std::fabs(value));
  std::string digits = std::string(1, exact[0]) + std::string(exact + 2, count - 1);
  int exponent = std::atoi(std::strchr(exact, 'e') + 1);
  if (exact[count + 1] >= '5') {
    int k = count - 1;
    while (k >= 0 && digits[k] == '9') digits[k--] = '0';
    if (k >= 0) {
      ++digits[k];
    } else {
      digits = "1" + digits.substr(0, count - 1);
      ++exponent;
    }
  }
  std::string mantissa;
  if (style == MantissaStyle::DigitPoint) {
    mantissa = digits.substr(0, 1) + "." + digits.substr(1);
  } else {
    mantissa = "." + digits;
    ++exponent;
  }
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return (value < 0 ? "-" : "") + mantissa + tail;
}

// Doubles and floats of every magnitude (the integer path from 1e-10 to 1e30
// and the printed path beyond), the neighbours of powers of ten, and values
// with exact halfway digits.
TEST(Scientific, AgreesWithTheExactDecimalExpansionForDoubles) {
  std::vector<double> values;
  std::uint64_t bits = 12345;
  for (int i = 0; i < 20000; ++i) {
    bits = bits * 6364136223846793005ull + 1442695040888963407ull;
    const double v = std::bit_cast<double>(bits & 0x7FFFFFFFFFFFFFFFull);
    if (std::isfinite(v) && v != 0) values.push_back(i % 2 ? v : -v);
    // Every float is a double: the engine's Result.dat values.
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits >> 32) & 0x7FFFFFFFu);
    if (std::isfinite(f) && f != 0) values.push_back(i % 2 ? f : -f);
    // The same spread of mantissas over the range the engine and windows use.
    values.push_back(
        std::ldexp(static_cast<double>(bits >> 11), -53 + static_cast<int>(bits % 150) - 40));
  }
  for (double p = 1e-12; p < 1e32; p *= 10) {
    values.push_back(p);
    values.push_back(std::nextafter(p, 0.0));
    values.push_back(std::nextafter(p, 1e300));
  }
  for (int i = 1; i <= 20000; ++i) values.push_back(i / 16.0);
  int mismatches = 0;
  for (double v : values) {
    for (int count : {3, 4}) {
      for (MantissaStyle style : {MantissaStyle::DigitPoint, MantissaStyle::PointFirst}) {
        const std::string expected = reference(v, count, style);
        const std::string got = format_scientific(v, count, style);
        if (got != expected && ++mismatches <= 5) {
          ADD_FAILURE() << v << " (" << count << " digits): " << got << " instead of " << expected;
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(Scientific, ZeroAndValuesThatAreNotFinite) {
  EXPECT_EQ(format_scientific(0.0, 4, MantissaStyle::DigitPoint), "0.000E+00");
  EXPECT_EQ(format_scientific(-0.0, 3, MantissaStyle::DigitPoint), "0.00E+00");
  EXPECT_EQ(format_scientific(0.0, 3, MantissaStyle::PointFirst), ".000E+00");
  EXPECT_EQ(format_scientific(HUGE_VAL, 4, MantissaStyle::DigitPoint), "inf");
  EXPECT_EQ(format_scientific(-HUGE_VAL, 4, MantissaStyle::DigitPoint), "-inf");
  EXPECT_EQ(format_scientific(std::nan(""), 4, MantissaStyle::DigitPoint), "nan");
}

}  // namespace
}  // namespace lumora
