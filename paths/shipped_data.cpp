/*
 * Finds the program's shipped data: the executable's directory from the Linux /proc/self/exe link,
 * the data directory beside it, and for each shipped file the path to read, preferring the current
 * directory, while the material file list is built from the set-up's material names.
 */
#include "shipped_data.h"

#include <system_error>

#include "formats/setup.h"

namespace lumora {

namespace fs = std::filesystem;

fs::path ProgramDirectory() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  // Any failure to read the link gives an empty path, which FindDataDirectory treats as having no
  // data directory.
  return error ? fs::path() : executable.parent_path();
}

std::vector<fs::path> ShippedMaterialFiles() {
  std::vector<fs::path> files;
  for (std::string_view name : MATERIAL_NAMES) {
    for (const char* extension : {".mix", ".xfs"})
      files.push_back(fs::path(MATERIALS_DIRECTORY) / (std::string(name) + extension));
  }
  return files;
}

bool HoldsShippedData(const fs::path& directory) {
  for (std::string_view name : SHIPPED_DATA_FILES) {
    std::error_code error;
    if (!fs::is_regular_file(directory / name, error)) return false;
  }
  return true;
}

std::optional<fs::path> FindDataDirectory(const fs::path& program_directory) {
  if (program_directory.empty()) return std::nullopt;
  for (const fs::path& candidate :
       {program_directory.parent_path() / "share" / "lumora", program_directory}) {
    if (HoldsShippedData(candidate)) return candidate.lexically_normal();
  }
  return std::nullopt;
}

fs::path LocateShippedFile(std::string_view name, const fs::path& current_directory,
                           const fs::path& program_directory) {
  const fs::path here = current_directory / name;
  std::error_code error;
  if (fs::is_regular_file(here, error)) return here;
  if (std::optional<fs::path> data = FindDataDirectory(program_directory)) {
    if (fs::is_regular_file(*data / name, error)) return *data / name;
  }
  return here;
}

}  // namespace lumora
