#include "control/run_steps.h"

#include <chrono>
#include <system_error>

namespace lumora {

RunSteps AfterEvent(RunSteps steps, RunEvent event) {
  switch (event) {
    case RunEvent::StartUp:
    case RunEvent::Reset:
      return {};
    case RunEvent::SpectrumAccepted:
      steps.confirm_histories = true;
      break;
    case RunEvent::SpectrumCancelled:
      steps.confirm_histories = false;
      break;
    case RunEvent::SpectrumWindowClosed:
      break;
    case RunEvent::HistoriesConfirmed:
      steps.start_simulation = true;
      break;
    case RunEvent::EngineStarted:
      steps.load_result = true;
      break;
    case RunEvent::ResultLoaded:
      steps.show_image = true;
      break;
  }
  return steps;
}

bool WrittenBeforeStart(const std::filesystem::path& file, std::optional<FileTime> started) {
  if (!started) return false;
  std::error_code missing;
  const FileTime written = std::filesystem::last_write_time(file, missing);
  return !missing && written < *started - std::chrono::seconds(2);
}

}  // namespace lumora
