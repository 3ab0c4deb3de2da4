#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace lumora {

// The number streams of the exchange files (Result.dat, the attenuation
// table) and the numbers of the console tool's options.

// One item of a stream: the text between separators (blanks, tabs, commas,
// CR and LF), and the commas among the separators before it.
struct StreamItem {
  std::string text;       // empty: the stream has ended (or could not be read)
  bool overlong = false;  // the item goes on: `text` holds its first max_chars + 1 characters
  int commas = 0;
};

// Reads a stream one item at a time, each call only up to the end of its own
// item, so that text after the last needed item is never read.
class ItemReader {
 public:
  ItemReader(std::istream& in, std::size_t max_chars) : in_(in), max_chars_(max_chars) {}

  StreamItem next();
  bool unreadable() const;  // a read error, as opposed to the end of the stream

 private:
  std::istream& in_;
  std::size_t max_chars_;
};

enum class NumberText { Number, NotANumber, OutOfRange };

// The whole text as one decimal number: [sign] digits [. digits] [(E|e) [sign]
// digits], with at least one mantissa digit and the full stop as decimal
// point whatever the locale. A number beyond the range of a double is
// OutOfRange; `value` is set only for a Number.
NumberText parse_number(std::string_view text, double& value);

}  // namespace lumora
