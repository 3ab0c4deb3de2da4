#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// The engine's console dialogue. Texts are held in UTF-8 and shown in the
// console's encoding: UTF-8, or cp932 on a Shift-JIS locale.

struct ClockTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

enum class ConsoleEncoding { Utf8, Cp932 };

// A blank line holds one blank character.
constexpr std::string_view BLANK_LINE = " ";

constexpr std::array<std::string_view, 13> BANNER_LINES = {
    BLANK_LINE,
    "      ******    モンテカルロシミュレーション    ******",
    BLANK_LINE,
    "      30×30×20 cm の直方体水ファントムの中央に",
    "      FSD = 80 cm, 照射野 20×20 cm でＸ線束が入射した時",
    "      ファントムの反対側に射出する一次線光子および",
    "      散乱線光子の強度（光子数×光子エネルギー）の",
    "      ２次元分布（被写体コントラスト）を求める",
    BLANK_LINE,
    "            シミュレーションが終了するまで",
    "      このウィンドウ上での操作は行なわないで下さい",
    BLANK_LINE,
    "        ---  Enter キーを押すとスタートします ---",
};

constexpr std::string_view TITLE_LINE = " <<< Monte Carlo Simulation >>>";

constexpr std::array<std::string_view, 2> CLOSING_LINES = {
    "  ---   シミュレーションが終了しました  ---",
    "  ---      Enter キーを押して下さい     ---",
};

constexpr std::string_view STOP_LINE = "Stop - Program terminated.";

// The language of the dialogue: Japanese as above, or English (`--lang en`),
// whose lines stand in the same order and places.
enum class ConsoleLanguage { Japanese, English };

constexpr std::array<std::string_view, 13> ENGLISH_BANNER_LINES = {
    BLANK_LINE,
    "      ******    Monte Carlo simulation    ******",
    BLANK_LINE,
    "      An X-ray beam enters the centre of a",
    "      30 x 30 x 20 cm water phantom (FSD = 80 cm,",
    "      field 20 x 20 cm). The program computes the",
    "      two-dimensional distribution (subject contrast)",
    "      of the intensity (photons x photon energy) of the",
    "      primary and scattered photons leaving the far side.",
    "            Do not use this window until",
    "            the simulation has finished.",
    BLANK_LINE,
    "        ---  Press Enter to start  ---",
};

constexpr std::array<std::string_view, 2> ENGLISH_CLOSING_LINES = {
    "  ---   The simulation has finished   ---",
    "  ---          Press Enter            ---",
};

// " 開始時刻 =" and " 終了時間 =" followed by hour, minute and second, each
// right-aligned in two places: " 開始時刻 = 9: 5:30".
// In English " Start time =" and " End time   =".
std::string start_line(ClockTime start, ConsoleLanguage language = ConsoleLanguage::Japanese);
std::string end_line(ClockTime end, ConsoleLanguage language = ConsoleLanguage::Japanese);

// " * " bin (3) " / " last_bin (3) "  を処理中" (in English "  in progress").
std::string progress_line(int bin, int last_bin,
                          ConsoleLanguage language = ConsoleLanguage::Japanese);

// After each round of a run with a precision target: " * " photons run
// " / " the run's photons "  中央 2×2 cm 散乱線の相対標準誤差 " and the error to
// three significant digits, "-" while there is none (in English
// "  relative standard error of the central 2 x 2 cm scatter ").
std::string target_progress_line(std::int64_t done, std::int64_t total, std::optional<double> error,
                                 ConsoleLanguage language = ConsoleLanguage::Japanese);

// How such a run ended: " * 目標 " target " に達しました" (" * target "
// target " reached") or " * 目標 " target " に達する前にヒストリを使い切りました"
// (" * histories spent before the target " target).
std::string target_end_line(double target, bool reached,
                            ConsoleLanguage language = ConsoleLanguage::Japanese);

// Hour, minute and second of the local wall clock.
ClockTime read_local_clock();

// Cp932 for a Shift-JIS code set name (as nl_langinfo(CODESET) gives it), else UTF-8.
ConsoleEncoding console_encoding_for(std::string_view codeset);

// Takes the character type of the user's locale and returns its console encoding.
ConsoleEncoding console_encoding_from_locale();

// The UTF-8 text converted for the console; throws RunTimeError if it cannot be.
std::string encode_console_text(std::string_view utf8, ConsoleEncoding encoding);

// Writes one line of the dialogue.
void show_line(std::ostream& out, ConsoleEncoding encoding, std::string_view utf8);

// Waits for Enter: reads one line and discards it. End of input counts as Enter.
void wait_for_enter(std::istream& in);

}  // namespace lumora
