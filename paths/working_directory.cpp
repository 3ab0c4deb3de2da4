/*
 * Picks the directory the control program works in and prepares it. The current directory is used
 * when it already holds the shipped data; otherwise a per-user directory under the XDG data home
 * is filled from the installed files, copying only those missing or older there. Failures come
 * back as message strings, and the first one stops the refresh, leaving the files already copied
 * in place.
 */
#include "working_directory.h"

#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "formats/setup.h"
#include "formats/whole_file.h"
#include "shipped_data.h"

namespace lumora {

namespace fs = std::filesystem;

namespace {

// Copies `source` over `target` when the target is missing or older.
std::string RefreshFile(const fs::path& source, const fs::path& target) {
  std::error_code error;
  const fs::file_time_type installed_time = fs::last_write_time(source, error);
  if (error) return "cannot read " + source.string() + ": " + error.message();
  if (fs::exists(target, error)) {
    const fs::file_time_type own_time = fs::last_write_time(target, error);
    if (error) return "cannot read " + target.string() + ": " + error.message();
    // Equal times count as up to date, so an earlier copy is not made again, and a target edited
    // after it is newer and kept.
    if (own_time >= installed_time) return {};
  }
  std::ifstream in(source, std::ios::binary);
  if (!in) return "cannot open " + source.string();
  const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return "cannot read " + source.string();
  if (std::string failure = replace_file_whole(target, content); !failure.empty()) return failure;
  // The copy takes the source's modification time, so on the next run the test above finds it as
  // new as the source and leaves it alone.
  fs::last_write_time(target, installed_time, error);
  if (error) return "cannot set the time of " + target.string() + ": " + error.message();
  return {};
}

}  // namespace

fs::path PerUserDirectory(const char* xdg_data_home, const char* home) {
  // An empty or relative XDG_DATA_HOME falls through to HOME; e.g. XDG_DATA_HOME=data with
  // HOME=/home/u gives /home/u/.local/share/lumora.
  if (xdg_data_home != nullptr && fs::path(xdg_data_home).is_absolute())
    return fs::path(xdg_data_home) / "lumora";
  if (home != nullptr && fs::path(home).is_absolute())
    return fs::path(home) / ".local" / "share" / "lumora";
  return {};
}

std::string RefreshFromInstalled(const fs::path& installed, const fs::path& target) {
  std::error_code error;
  fs::create_directories(target, error);
  if (error) return "cannot create the directory " + target.string() + ": " + error.message();
  for (std::string_view name : SHIPPED_DATA_FILES) {
    if (std::string failure = RefreshFile(installed / name, target / name); !failure.empty())
      return failure;
  }
  fs::create_directories(target / MATERIALS_DIRECTORY, error);
  if (error)
    return "cannot create the directory " + (target / MATERIALS_DIRECTORY).string() + ": " +
           error.message();
  for (const fs::path& name : ShippedMaterialFiles()) {
    if (std::string failure = RefreshFile(installed / name, target / name); !failure.empty())
      return failure;
  }
  // The listing is optional in a build tree that has not built it yet.
  if (fs::exists(installed / SHIPPED_LISTING_FILE, error))
    return RefreshFile(installed / SHIPPED_LISTING_FILE, target / SHIPPED_LISTING_FILE);
  return {};
}

WorkingDirectory ChooseWorkingDirectory(const fs::path& current,
                                        const std::optional<fs::path>& installed,
                                        const char* xdg_data_home, const char* home) {
  // A current directory that holds the data is used even when installed data exists; without
  // installed data there is nothing to copy, so current is kept with no error.
  if (HoldsShippedData(current) || !installed) return {current, false, {}};
  const fs::path per_user = PerUserDirectory(xdg_data_home, home);
  if (per_user.empty())
    return {current, false, "neither XDG_DATA_HOME nor HOME names an absolute directory"};
  if (std::string failure = RefreshFromInstalled(*installed, per_user); !failure.empty())
    return {current, false, failure};
  return {per_user, true, {}};
}

}  // namespace lumora
