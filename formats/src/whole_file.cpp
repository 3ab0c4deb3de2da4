#include "formats/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "temporary_files.h"

namespace lumora {

namespace fs = std::filesystem;

namespace {

constexpr int MAX_LINKS_FOLLOWED = 40;  // the kernel's own limit

std::string failure(const fs::path& target, const char* what, int err) {
  return std::string(what) + " '" + target.string() + "': " + std::strerror(err);
}

// One file of a set on its way out.
struct Staged {
  fs::path target;  // as the caller named it, for messages
  std::string_view text;
  fs::path file;                   // where the text goes: a link's end, or the target
  bool direct = false;             // a FIFO or character device, written in place
  std::optional<struct stat> old;  // the regular file that is replaced
  std::string temp;                // the temporary beside `file`, until renamed
  int temp_place = -1;             // its place among the temporaries removed on a signal
};

// The end of a chain of symbolic links (the path itself when it is none); a
// dangling link ends at the missing file it names.
std::string follow_links(const fs::path& target, fs::path& end) {
  fs::path path = target;
  for (int links = 0; links < MAX_LINKS_FOLLOWED; ++links) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) {
      end = path;
      return {};
    }
    const fs::path next = fs::read_symlink(path, error);
    if (error) return failure(target, "cannot follow the link", error.value());
    path = path.parent_path() / next;  // an absolute `next` stands alone
  }
  return failure(target, "cannot follow the links of", ELOOP);
}

// Decides how the target is written, or refuses it.
std::string plan(Staged& s) {
  struct stat st;
  if (::stat(s.target.c_str(), &st) != 0) {
    if (errno != ENOENT) return failure(s.target, "cannot replace", errno);
    return follow_links(s.target, s.file);  // a new file
  }
  if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
    s.file = s.target;
    s.direct = true;
    return {};
  }
  if (S_ISDIR(st.st_mode)) return failure(s.target, "cannot replace", EISDIR);
  if (!S_ISREG(st.st_mode))
    return "cannot replace '" + s.target.string() +
           "': it is not a regular file, FIFO or character device";
  // Root may write any file, so a mode without write bits is what marks it read-only.
  if ((st.st_mode & 0222) == 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return "cannot replace '" + s.target.string() + "': the file is read-only (mode " + mode + ")";
  }
  if (::faccessat(AT_FDCWD, s.target.c_str(), W_OK, AT_EACCESS) != 0)
    return failure(s.target, "cannot replace", errno);
  s.old = st;
  return follow_links(s.target, s.file);
}

// Returns 0 or the error number of the failed write.
int write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

// Removes the temporary, if one is left.
void discard(Staged& s) {
  if (!s.temp.empty()) ::unlink(s.temp.c_str());
  forget_temporary(s.temp_place);
  s.temp.clear();
  s.temp_place = -1;
}

// Writes the text to a temporary beside the file, with the permission bits
// and owner of the file it is to replace, or those of a new file.
std::string stage(Staged& s) {
  fs::path dir = s.file.parent_path();
  if (dir.empty()) dir = ".";
  std::string temp = (dir / ("." + s.file.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return failure(s.target, "cannot create a temporary file for", errno);
  s.temp = temp;
  s.temp_place = remember_temporary(temp.c_str());
  if (s.old) {
    // Another user's file keeps its owner only when we may give it away
    // (root); then its set-id bits may stay too.
    const bool owner_kept = ::fchown(fd, s.old->st_uid, s.old->st_gid) == 0;
    ::fchmod(fd, s.old->st_mode & (owner_kept ? 07777 : 0777));
  } else {
    // mkstemp creates the file 0600; give it the permissions of a normal new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  int err = write_all(fd, s.text);
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0) return {};
  discard(s);
  return failure(s.target, "cannot write", err);
}

std::string write_directly(const Staged& s) {
  const int fd = ::open(s.file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failure(s.target, "cannot open", errno);
  int err = write_all(fd, s.text);
  if (::close(fd) != 0 && err == 0) err = errno;
  return err == 0 ? std::string() : failure(s.target, "cannot write", err);
}

std::string commit(Staged& s) {
  if (s.direct) return write_directly(s);
  if (std::rename(s.temp.c_str(), s.file.c_str()) != 0)
    return failure(s.target, "cannot replace", errno);
  forget_temporary(s.temp_place);
  s.temp.clear();
  s.temp_place = -1;
  return {};
}

}  // namespace

std::string replace_files_whole(std::span<const FileText> files) {
  std::vector<Staged> staged(files.size());
  std::string error;
  for (size_t k = 0; k < files.size() && error.empty(); ++k) {
    staged[k].target = files[k].file;
    staged[k].text = files[k].text;
    error = plan(staged[k]);
    if (error.empty() && !staged[k].direct) error = stage(staged[k]);
  }
  for (size_t k = 0; k < files.size() && error.empty(); ++k) error = commit(staged[k]);
  for (Staged& s : staged) discard(s);
  return error;
}

std::string replace_file_whole(const fs::path& target, std::string_view content) {
  const FileText file{target, content};
  return replace_files_whole({&file, 1});
}

std::string check_replaceable(const fs::path& target) {
  Staged s;
  s.target = target;
  std::string error = plan(s);
  if (error.empty() && !s.direct) error = stage(s);  // an empty temporary
  discard(s);
  return error;
}

bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

}  // namespace lumora
