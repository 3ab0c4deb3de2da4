#include "spectrum/attenuation_table.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "formats/number_items.h"

namespace lumora {

namespace {

constexpr int FIELDS_PER_RECORD = 7;
// Longest text accepted as one number; anything longer is shown shortened.
constexpr std::size_t MAX_TOKEN_CHARS = 64;

// Reads the numbers of the file one at a time. Commas, blanks and line ends
// (CR LF or LF) separate them; a comma with no number before it is an empty
// field. Each call reads only up to the end of its own number.
class NumberReader {
 public:
  explicit NumberReader(std::istream& in) : items_(in, MAX_TOKEN_CHARS) {}

  // Returns an empty string and sets `value`, or returns what is wrong.
  std::string Next(double& value) {
    const StreamItem item = items_.next();
    if (items_.unreadable()) return "the file cannot be read";
    if (item.text.empty()) {
      return "the file ends after " + std::to_string(count_) + " numbers, but " +
             std::to_string(SPECTRUM_BINS) + " records of " + std::to_string(FIELDS_PER_RECORD) +
             " numbers are needed";
    }
    if (item.commas > (count_ == 0 ? 0 : 1)) return "a field between two commas is empty";
    if (item.overlong) return "'" + item.text + "...' is not a number";
    switch (parse_number(item.text, value)) {
      case NumberText::NotANumber:
        return "'" + item.text + "' is not a number";
      case NumberText::OutOfRange:
        return "'" + item.text + "' is out of the range of numbers";
      case NumberText::Number:
        break;
    }
    ++count_;
    text_ = item.text;
    return {};
  }

  // The text of the number read last.
  const std::string& Text() const { return text_; }

 private:
  ItemReader items_;
  int count_ = 0;
  std::string text_;
};

}  // namespace

std::string LoadAttenuationTable(const std::filesystem::path& file, AttenuationTable& table) {
  if (std::filesystem::is_directory(file))
    return "cannot open '" + file.string() + "': it is a directory";
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot open '" + file.string() + "': " + std::strerror(errno);

  AttenuationTable fresh = table;  // bin 0 is never written
  NumberReader reader(in);
  for (int m = 1; m <= SPECTRUM_BINS; ++m) {
    for (int field = 1; field <= FIELDS_PER_RECORD; ++field) {
      double value = 0.0;
      std::string problem = reader.Next(value);
      // A negative coefficient would make a filter amplify the beam.
      if (problem.empty() && field >= 2 && field <= 5 && value < 0)
        problem = "the coefficient '" + reader.Text() + "' is negative";
      if (!problem.empty()) {
        return "'" + file.string() + "', record " + std::to_string(m) + ", field " +
               std::to_string(field) + ": " + problem;
      }
      if (field == 2) fresh.MuTungsten[m] = value;
      if (field == 3) fresh.MuAluminium[m] = value;
      if (field == 4) fresh.MuCopper[m] = value;
      if (field == 5) fresh.MuEnAir[m] = value;
    }
  }
  table = fresh;
  return {};
}

}  // namespace lumora
