#include "run_steps.h"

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

}  // namespace lumora
