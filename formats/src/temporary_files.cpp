#include "temporary_files.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>

namespace lumora {

namespace {

// A signal handler may touch only fixed storage and lock-free atomics, so the
// live temporaries are kept in one static table rather than in the writers'
// own objects. A program writes at most a few files at a time; a slot is FREE,
// FILLING while its path is copied in, or LIVE.
constexpr int SLOTS = 16;
enum SlotState : int { FREE, FILLING, LIVE };
static_assert(std::atomic<int>::is_always_lock_free);

struct Slot {
  std::atomic<int> state{FREE};
  char path[PATH_MAX];
};
Slot slots[SLOTS];

constexpr int WATCHED_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

// Removes the live temporaries, then lets the signal end the process as its
// default action would have done.
extern "C" void remove_temporaries_and_end(int signal) {
  for (Slot& slot : slots)
    if (slot.state.load() == LIVE) ::unlink(slot.path);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal, &default_action, nullptr);
  ::raise(signal);
}

void watch_signals() {
  for (const int signal : WATCHED_SIGNALS) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = remove_temporaries_and_end;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace

int remember_temporary(const char* path) {
  static std::once_flag watching;
  std::call_once(watching, watch_signals);
  if (std::strlen(path) >= PATH_MAX) return -1;
  for (int place = 0; place < SLOTS; ++place) {
    int expected = FREE;
    if (!slots[place].state.compare_exchange_strong(expected, FILLING)) continue;
    std::strcpy(slots[place].path, path);
    slots[place].state.store(LIVE);
    return place;
  }
  return -1;
}

void forget_temporary(int place) {
  if (place >= 0) slots[place].state.store(FREE);
}

}  // namespace lumora
