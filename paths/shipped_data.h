#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace lumora {

// The data files a working directory needs, as installed beside the programs:
// the engine's water tables and the spectrum calculator's attenuation table.
inline constexpr std::array<std::string_view, 3> SHIPPED_DATA_FILES = {"Water.mix", "Water.xfs",
                                                                       "Mus2018.dat"};
// The set-up materials' tables, installed with the data:
// "materials/<name>.mix" and ".xfs" for each of MATERIAL_NAMES (formats/setup.h).
std::vector<std::filesystem::path> ShippedMaterialFiles();

// The engine's source text for the listing window, installed with the data.
inline constexpr std::string_view SHIPPED_LISTING_FILE = "Lumicore-1.cpp";

// The directory of the running program's own executable (from /proc/self/exe),
// or an empty path when the system does not tell.
std::filesystem::path ProgramDirectory();

// True when `directory` holds every one of SHIPPED_DATA_FILES.
bool HoldsShippedData(const std::filesystem::path& directory);

// Where the shipped data of a program in `program_directory` lie: the
// installed layout's ../share/lumora (/usr/bin -> /usr/share/lumora, also in
// an unpacked package), else the program's own directory (the build tree's
// build/run/). Empty when neither holds the data.
std::optional<std::filesystem::path> FindDataDirectory(
    const std::filesystem::path& program_directory);

// The shipped file `name` to read: the one in `current_directory` if it is
// there (an empty path stands for the process's current directory and gives
// the bare name), else the one in the program's data directory, else
// `current_directory / name`, so that the reader's error names the place a
// user looks first.
std::filesystem::path LocateShippedFile(std::string_view name,
                                        const std::filesystem::path& current_directory,
                                        const std::filesystem::path& program_directory);

}  // namespace lumora
