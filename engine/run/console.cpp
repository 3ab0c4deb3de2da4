/*
 * Builds the dialogue's lines in Japanese or English from clock readings, photon counts and
 * errors, and converts UTF-8 text into the console's encoding. The encoding is picked from the
 * locale's code set name. show_line passes every line through encode_console_text, which opens a
 * fresh iconv descriptor on each call and closes it before any error is thrown.
 */
#include "run/console.h"

#include <iconv.h>
#include <langinfo.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <istream>
#include <ostream>

#include "run/run_time_error.h"

namespace lumora {

namespace {

// A number to three significant digits, whatever the locale.
std::string three_digits(double value) {
  std::array<char, 32> text;
  // General format at precision 3: 0.012345 gives "0.0123" and 12345.0 gives "1.23e+04". 32
  // characters hold any double written this way.
  const auto end =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 3)
          .ptr;
  return std::string(text.data(), end);
}

std::string clock_line(const char* label, ClockTime t) {
  char text[64];
  // The longest label is 13 UTF-8 bytes, so 64 bytes also hold three numbers of any width.
  std::snprintf(text, sizeof text, "%s =%2d:%2d:%2d", label, t.hour, t.minute, t.second);
  return text;
}

}  // namespace

std::string start_line(ClockTime start, ConsoleLanguage language) {
  return clock_line(language == ConsoleLanguage::English ? " Start time" : " 開始時刻", start);
}

std::string end_line(ClockTime end, ConsoleLanguage language) {
  // The trailing spaces make it as long as " Start time", so the two '=' line up.
  return clock_line(language == ConsoleLanguage::English ? " End time  " : " 終了時間", end);
}

std::string progress_line(int bin, int last_bin, ConsoleLanguage language) {
  char text[64];
  std::snprintf(text, sizeof text, " * %3d / %3d  %s", bin, last_bin,
                language == ConsoleLanguage::English ? "in progress" : "を処理中");
  return text;
}

std::string target_progress_line(std::int64_t done, std::int64_t total, std::optional<double> error,
                                 ConsoleLanguage language) {
  const bool english = language == ConsoleLanguage::English;
  // Built by concatenation because 64-bit counts have no fixed width.
  return " * " + std::to_string(done) + " / " + std::to_string(total) +
         (english ? "  relative standard error of the central 2 x 2 cm scatter "
                  : "  中央 2×2 cm 散乱線の相対標準誤差 ") +
         (error ? three_digits(*error) : "-");
}

std::string target_end_line(double target, bool reached, ConsoleLanguage language) {
  const std::string value = three_digits(target);
  if (language == ConsoleLanguage::English) {
    return reached ? " * target " + value + " reached"
                   : " * histories spent before the target " + value;
  }
  return reached ? " * 目標 " + value + " に達しました"
                 : " * 目標 " + value + " に達する前にヒストリを使い切りました";
}

ClockTime read_local_clock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills this local struct rather than a shared static one.
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

ConsoleEncoding console_encoding_for(std::string_view codeset) {
  std::string name;
  for (char c : codeset) {
    // Dropping '-' and '_' and upper-casing turns "Shift_JIS" and "shift-jis" into "SHIFTJIS".
    // Unlisted names, the empty name included, fall through to UTF-8.
    if (c != '-' && c != '_')
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  for (std::string_view sjis : {"SHIFTJIS", "SJIS", "CP932", "WINDOWS31J", "MSKANJI"}) {
    if (name == sjis) return ConsoleEncoding::Cp932;
  }
  return ConsoleEncoding::Utf8;
}

ConsoleEncoding console_encoding_from_locale() {
  // Without this the process stays in the "C" locale, and nl_langinfo reports that locale's code
  // set.
  std::setlocale(LC_CTYPE, "");
  return console_encoding_for(nl_langinfo(CODESET));
}

std::string encode_console_text(std::string_view utf8, ConsoleEncoding encoding) {
  if (encoding == ConsoleEncoding::Utf8) return std::string(utf8);
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw RunTimeError(std::string("converting console text to CP932: ") + std::strerror(errno));
  }
  std::string in(utf8);
  // A character takes one or two bytes in CP932 and at least as many in UTF-8, so this buffer is
  // always large enough.
  std::string out(in.size() * 2 + 4, '\0');
  char* src = in.data();
  std::size_t src_left = in.size();
  char* dst = out.data();
  std::size_t dst_left = out.size();
  const std::size_t done = iconv(cd, &src, &src_left, &dst, &dst_left);
  // errno is kept before iconv_close can change it.
  const int err = errno;
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) {
    throw RunTimeError(std::string("converting console text to CP932: ") + std::strerror(err));
  }
  // dst_left is the unused tail, trimmed here.
  out.resize(out.size() - dst_left);
  return out;
}

void show_line(std::ostream& out, ConsoleEncoding encoding, std::string_view utf8) {
  out << encode_console_text(utf8, encoding) << '\n';
}

void wait_for_enter(std::istream& in) {
  std::string discarded;
  // At end of input the stream stays failed, so any later wait returns at once.
  std::getline(in, discarded);
}

}  // namespace lumora
