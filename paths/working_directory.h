#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lumora {

// Where the control program works, and why.
struct WorkingDirectory {
  std::filesystem::path directory;
  bool per_user = false;  // the per-user directory, filled from the installed data
  std::string error;      // non-empty: the per-user directory could not be prepared
};

// The per-user working directory: $XDG_DATA_HOME/lumora, or
// $HOME/.local/share/lumora when XDG_DATA_HOME is unset, empty or relative
// (the XDG base directory rules ignore a relative value). Empty when neither
// variable gives an absolute directory. Null pointers stand for unset variables.
std::filesystem::path PerUserDirectory(const char* xdg_data_home, const char* home);

// Brings `target` up to date with the installed files of `installed`: creates
// it when missing, and copies each shipped data file, the set-up materials'
// tables (into materials/) and the engine's source listing that is missing in
// `target` or older there than in `installed`. A file of `target` as new as
// the installed one or newer (a user's own edit) is never replaced. A copy is
// written whole and takes the installed file's modification time. Returns an
// empty string, or what failed, naming the file.
std::string RefreshFromInstalled(const std::filesystem::path& installed,
                                 const std::filesystem::path& target);

// The control program's working directory: `current` when it holds the
// shipped data (a build tree's build/run/, or a directory the user prepared),
// otherwise the per-user directory refreshed from `installed`. Without an
// installed data directory, or when the per-user directory cannot be
// prepared, the program stays in `current` (with the error when there was one).
WorkingDirectory ChooseWorkingDirectory(const std::filesystem::path& current,
                                        const std::optional<std::filesystem::path>& installed,
                                        const char* xdg_data_home, const char* home);

}  // namespace lumora
