#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// One option of the engine's command line: a flag has `set`; an option with a
// value has `take`, which keeps the value and returns why it is refused (empty
// when it is taken).
struct CommandOption {
  std::string_view name;  // "--batch"
  std::function<void()> set = {};
  std::function<std::string(std::string_view value)> take = {};
  // What is said when the arguments end before the value; empty: the value is
  // taken as empty.
  std::string_view missing = {};
};

// Reads the arguments after the program name in the order given and returns
// the first refusal, empty when every argument was taken. An option's value is
// the rest of its argument after "=", even when empty, or else the next
// argument, whatever that looks like; a flag takes no value. Any other argument,
// a flag written with "=" among them, is an "unknown argument 'ARG'".
std::string read_command_line(const std::vector<std::string_view>& args,
                              const std::vector<CommandOption>& options);

}  // namespace lumora
