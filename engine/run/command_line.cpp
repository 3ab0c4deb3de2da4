#include "run/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace lumora {

namespace {

// Thrown from an option's callback: ends CLI11's reading at the refused argument.
struct Refusal {
  std::string message;
};

void refuse_unless_empty(std::string message) {
  if (!message.empty()) throw Refusal{std::move(message)};
}

std::string unknown_argument(std::string_view arg) {
  return "unknown argument '" + std::string(arg) + "'";
}

}  // namespace

std::string read_command_line(const std::vector<std::string_view>& args,
                              const std::vector<CommandOption>& options) {
  const std::vector<std::string> given(args.begin(), args.end());
  // CLI11 reads this list from its end and removes each argument as it reads
  // it; each option's callback runs as soon as its argument is read
  // (trigger_on_parse), so `read()` arguments from the front lie behind it.
  std::vector<std::string> pending(given.rbegin(), given.rend());
  auto read = [&] { return given.size() - pending.size(); };

  CLI::App app;
  app.set_help_flag();  // --help is a flag of ours: a wrong argument beside it is refused
  app.allow_extras();   // unknown arguments are kept, in order, for the message
  for (const CommandOption& option : options) {
    const std::string name(option.name);
    if (option.set) {
      // CLI11 also reads "--batch=" and "--batch=1" as the flag, which takes
      // no value: the argument just read must be its name alone.
      app.add_option(name,
                     [&, name](const CLI::results_t&) {
                       const std::string& arg = given[read() - 1];
                       if (arg != name) throw Refusal{unknown_argument(arg)};
                       option.set();
                       return true;
                     })
          ->expected(0)
          ->trigger_on_parse();
    } else {
      app.add_option(
             name,
             [&, name](const CLI::results_t& values) {
               // CLI11 has read "--name=VALUE", or "--name" and VALUE; it
               // reads "--name=" as "--name" and takes the next argument as
               // the value, which is handed back: the value is empty.
               std::string value = values.front();
               if (given[read() - 1] != name + "=" + value && given[read() - 2] == name + "=") {
                 pending.push_back(given[read() - 1]);
                 value.clear();
               }
               refuse_unless_empty(option.take(value));
               return true;
             })
          ->trigger_on_parse();
    }
  }

  std::string refusal;
  try {
    app.parse(pending);
  } catch (const Refusal& r) {
    refusal = r.message;
  } catch (const CLI::ArgumentMismatch&) {
    // The arguments ended before the value of the last one's option.
    const std::string& last = given.back();
    const auto option = std::ranges::find_if(options, [&](const CommandOption& o) {
      return last == o.name || last == std::string(o.name) + "=";
    });
    refusal = last == option->name && !option->missing.empty() ? std::string(option->missing)
                                                               : option->take("");
  }
  // An unknown argument comes before the refused one.
  if (!app.remaining().empty()) return unknown_argument(app.remaining().front());
  return refusal;
}

}  // namespace lumora
