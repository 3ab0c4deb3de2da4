#pragma once

#include <filesystem>
#include <optional>

namespace lumora {

// Which of the main window's run steps the user can reach; the step buttons
// show exactly these flags. Step ① (the spectrum window) is always reachable.
struct RunSteps {
  bool confirm_histories = false;  // ② 上記条件で OK
  bool start_simulation = false;   // ③ シミュレーションスタート
  bool load_result = false;        // ④ 計算結果読み込み
  bool show_image = false;         // ⑤ 画像表示

  bool operator==(const RunSteps&) const = default;
};

// What moves the run on. A step that fails (a warning) is no event: it
// changes nothing.
enum class RunEvent {
  StartUp,               // the main window is created
  SpectrumAccepted,      // OK of the spectrum window wrote P_Spectrum.dat
  SpectrumCancelled,     // Cancel of the spectrum window deleted it
  SpectrumWindowClosed,  // the spectrum window was closed through its frame
  HistoriesConfirmed,    // ② wrote history.dat
  EngineStarted,         // ③ started the engine
  ResultLoaded,          // ④ read Result.dat
  Reset,                 // リセット
};

// The reachable steps after `event`. Each event enables or disables only its
// own step: an accepted spectrum enables ②, a cancelled one disables ② and
// leaves ③ to ⑤ as they were; ② enables ③, ③ enables ④, ④ enables ⑤; start-up
// and reset disable all four; closing the spectrum window changes nothing.
RunSteps AfterEvent(RunSteps steps, RunEvent event);

using FileTime = std::filesystem::file_time_type;

// Whether `file` was last written before the engine start at `started` (the
// last ③ of this session), so that it cannot hold that run's result. File
// times can be coarser than the clock (two seconds on some file systems) and
// lag it a little, so only a file written more than two seconds before the
// start counts as older. Without a start, or without the file (the load
// reports that), nothing is older.
bool WrittenBeforeStart(const std::filesystem::path& file, std::optional<FileTime> started);

}  // namespace lumora
