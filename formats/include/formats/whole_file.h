#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace lumora {

// Every output file of both programs is written here, whole. What the target
// is decides how:
// - a regular file, or a name not yet taken: the text goes to a temporary file
//   in the same directory, which is then renamed over the target, so a run
//   that fails or is killed part-way leaves the previous file intact; a
//   replaced file keeps its permission bits (and its owner where allowed);
// - a symbolic link: the file it leads to is written that way, the link stays;
// - a FIFO or a character device (/dev/stdout, /dev/null): written directly;
// - a directory or another kind of file, or a regular file with no write
//   permission in its mode (or none for this user): refused, left as it is.
// SIGTERM, SIGINT and SIGHUP during the write remove the temporary.
// Returns an empty string on success, otherwise a message naming the file.
std::string replace_file_whole(const std::filesystem::path& target, std::string_view content);

// One file of a set and its text.
struct FileText {
  std::filesystem::path file;
  std::string_view text;
};

// Writes a set of files as replace_file_whole does, all or nothing: every
// temporary is written first, and the files are replaced only when all of
// them were, so a failure keeps every earlier file.
std::string replace_files_whole(std::span<const FileText> files);

// Whether replace_file_whole would be refused or fail to create its
// temporary now (an unwritable directory, a read-only file, a directory in
// the target's place), checked by creating and removing a temporary beside
// the target. Returns an empty string or the message the write would give.
std::string check_replaceable(const std::filesystem::path& target);

// Whether two paths name the same existing file (the same device and inode),
// however they are spelled or linked.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace lumora
