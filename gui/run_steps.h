#pragma once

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

}  // namespace lumora
