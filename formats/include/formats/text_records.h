#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace lumora {

// The engine's input files read line by line, each line a record of
// fixed-width or free-format fields (the field syntax is in fields.h). Lines
// end with LF or CR LF; later lines than those asked for are never read.
// Every failure throws FileError naming the operation, the file and, where
// there is one, the line.
struct TextFile {
  std::ifstream in;
  std::string name;
  int line_number = 0;  // of the line read last
};

void open_text(TextFile& f, const std::filesystem::path& path);

// The next line without its line end; a file that ends before it fails.
std::string next_line(TextFile& f);

// The fixed-width field at 1-based positions first .. first + width - 1 of
// `line`, with `decimals` implied decimals; a line that ends inside the
// field is read as if padded with blanks.
float read_field(const TextFile& f, const std::string& line, int first, int width, int decimals);

// The first value of the next line, read as a free-format record.
float read_free_real(TextFile& f);
// The same, where the line must hold nothing after that value but blanks.
float read_lone_real(TextFile& f);
int read_free_int(TextFile& f);

[[noreturn]] void fail(const TextFile& f, const std::string& what);
[[noreturn]] void fail_at_line(const TextFile& f, const std::string& what);

// A value for a message, as printf's %g shows it.
std::string text_of(float value);

}  // namespace lumora
