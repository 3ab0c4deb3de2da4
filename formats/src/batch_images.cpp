#include "formats/batch_images.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>

#include "formats/file_error.h"
#include "formats/whole_file.h"

namespace lumora {

namespace {

// A NumPy 1.0 file: the magic, the version, the header's length (two bytes,
// little-endian), the header text, then the values. The header is a Python
// dict literal padded with spaces to end in '\n' where the values begin, at a
// multiple of 64 bytes so that they can be mapped aligned.
constexpr std::string_view MAGIC = "\x93NUMPY";
constexpr std::size_t PREAMBLE = MAGIC.size() + 2 + 2;
constexpr std::size_t ALIGNMENT = 64;
constexpr std::size_t VALUE_BYTES = sizeof(double);

static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8);

// One double to and from its eight little-endian bytes, whatever the host's order.
void put_value(double value, char* out) {
  auto bits = std::bit_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < VALUE_BYTES; ++i, bits >>= 8) out[i] = static_cast<char>(bits & 0xff);
}

double get_value(const char* in) {
  std::uint64_t bits = 0;
  for (std::size_t i = VALUE_BYTES; i-- > 0;) bits = bits << 8 | static_cast<unsigned char>(in[i]);
  return std::bit_cast<double>(bits);
}

// The header's dict, read as the small part of Python's literal syntax that it
// uses: quoted keys, a quoted string, True or False, a tuple of whole numbers.
class HeaderParser {
 public:
  HeaderParser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

  [[noreturn]] void fail(const std::string& problem) const {
    throw FileError("reading " + file_ + ": " + problem);
  }

  void skip_blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }

  bool take(char c) {
    skip_blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  void expect(char c, const char* where) {
    if (!take(c)) fail(std::string("header: '") + c + "' expected " + where);
  }

  std::string string() {
    skip_blanks();
    if (at_ >= text_.size() || (text_[at_] != '\'' && text_[at_] != '"'))
      fail("header: a quoted string expected at offset " + std::to_string(at_));
    const char quote = text_[at_++];
    const std::size_t end = text_.find(quote, at_);
    if (end == std::string_view::npos) fail("header: unterminated string");
    const std::string_view s = text_.substr(at_, end - at_);
    if (s.find('\\') != std::string_view::npos || s.find('\n') != std::string_view::npos)
      fail("header: unexpected character in a string");
    at_ = end + 1;
    return std::string(s);
  }

  bool boolean() {
    skip_blanks();
    for (const auto& [word, value] : {std::pair{"True", true}, std::pair{"False", false}}) {
      const std::string_view w(word);
      if (text_.substr(at_, w.size()) == w) {
        at_ += w.size();
        return value;
      }
    }
    fail("header: \"fortran_order\" is neither True nor False");
  }

  std::uint64_t whole_number() {
    skip_blanks();
    const std::size_t start = at_;
    std::uint64_t n = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      if (n > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) fail("shape: a size too large");
      n = n * 10 + static_cast<std::uint64_t>(text_[at_++] - '0');
    }
    if (at_ == start) fail("shape: a whole number expected");
    return n;
  }

  std::vector<std::uint64_t> tuple() {
    expect('(', "before the shape");
    std::vector<std::uint64_t> sizes;
    while (!take(')')) {
      sizes.push_back(whole_number());
      if (take(')')) break;
      expect(',', "between the sizes of the shape");
    }
    return sizes;
  }

  bool at_end() {
    skip_blanks();
    return at_ == text_.size();
  }

 private:
  std::string_view text_;
  const std::string& file_;
  std::size_t at_ = 0;
};

struct Header {
  std::string descr;
  bool fortran_order = true;
  std::vector<std::uint64_t> shape;
};

Header parse_header(std::string_view text, const std::string& file) {
  HeaderParser p(text, file);
  Header h;
  bool seen[3] = {false, false, false};
  p.expect('{', "at the start");
  while (!p.take('}')) {
    const std::string key = p.string();
    p.expect(':', "after a key");
    int index;
    if (key == "descr") {
      index = 0;
      h.descr = p.string();
    } else if (key == "fortran_order") {
      index = 1;
      h.fortran_order = p.boolean();
    } else if (key == "shape") {
      index = 2;
      h.shape = p.tuple();
    } else {
      p.fail("header: unexpected key \"" + key + "\"");
    }
    if (seen[index]) p.fail("header: key \"" + key + "\" given twice");
    seen[index] = true;
    if (p.take('}')) break;
    p.expect(',', "between the entries");
  }
  if (!p.at_end()) p.fail("header: text after the dict");
  for (int i = 0; i < 3; ++i) {
    if (!seen[i])
      p.fail(std::string("header: key \"") +
             (i == 0   ? "descr"
              : i == 1 ? "fortran_order"
                       : "shape") +
             "\" missing");
  }
  return h;
}

std::string shape_text(const std::vector<std::uint64_t>& shape) {
  std::string text = "(";
  for (std::size_t i = 0; i < shape.size(); ++i) {
    text += std::to_string(shape[i]);
    text += shape.size() == 1 ? "," : i + 1 < shape.size() ? ", " : "";
  }
  return text + ")";
}

}  // namespace

int BatchImages::kind_index(const std::string& name) const {
  const auto found = std::find(kinds.begin(), kinds.end(), name);
  return found == kinds.end() ? -1 : static_cast<int>(found - kinds.begin());
}

BatchImages read_batch_images(const std::string& path, const std::vector<std::string>& kinds) {
  auto fail = [&](const std::string& problem) -> FileError {
    return FileError("reading " + path + ": " + problem);
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) throw fail("cannot open the file");
  char preamble[PREAMBLE];
  if (!in.read(preamble, PREAMBLE)) throw fail("too short for a NumPy file");
  if (std::string_view(preamble, MAGIC.size()) != MAGIC) throw fail("not a NumPy file");
  const int major = static_cast<unsigned char>(preamble[6]);
  const int minor = static_cast<unsigned char>(preamble[7]);
  if (major != 1 || minor != 0)
    throw fail("NumPy format version " + std::to_string(major) + "." + std::to_string(minor) +
               ", expected 1.0");
  const std::size_t header_size = static_cast<unsigned char>(preamble[8]) |
                                  static_cast<std::size_t>(static_cast<unsigned char>(preamble[9]))
                                      << 8;
  std::string header(header_size, '\0');
  if (!in.read(header.data(), static_cast<std::streamsize>(header_size)))
    throw fail("the header ends early");
  if (header.empty() || header.back() != '\n') throw fail("header: does not end in a line break");
  header.pop_back();
  const Header h = parse_header(header, path);
  if (h.descr != "<f8")
    throw fail("data type '" + h.descr + "', expected little-endian float64 '<f8'");
  if (h.fortran_order) throw fail("values in Fortran order, expected C order");
  const std::string expected_shape = "(B, " + std::to_string(kinds.size()) + ", " +
                                     std::to_string(IMAGE_SIZE) + ", " +
                                     std::to_string(IMAGE_SIZE) + ")";
  const auto& s = h.shape;
  if (kinds.empty() || s.size() != 4 || s[0] < 1 ||
      s[0] > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) || s[1] != kinds.size() ||
      s[2] != IMAGE_SIZE || s[3] != IMAGE_SIZE)
    throw fail("shape " + shape_text(s) + ", expected " + expected_shape + " with B >= 1");

  in.seekg(0, std::ios::end);
  const auto file_size = static_cast<std::uint64_t>(in.tellg());
  const std::uint64_t data_size = s[0] * s[1] * IMAGE_CELLS * VALUE_BYTES;
  if (file_size != PREAMBLE + header_size + data_size)
    throw fail(std::to_string(file_size) + " bytes, expected " +
               std::to_string(PREAMBLE + header_size + data_size) + " for shape " + shape_text(s));

  BatchImages images;
  images.batches = static_cast<int>(s[0]);
  images.kinds = kinds;
  images.values.resize(s[0] * s[1] * IMAGE_CELLS);
  std::string bytes(data_size, '\0');
  in.seekg(static_cast<std::streamoff>(PREAMBLE + header_size));
  if (!in.read(bytes.data(), static_cast<std::streamsize>(data_size)))
    throw fail("cannot read the values");
  for (std::size_t i = 0; i < images.values.size(); ++i) {
    const double value = get_value(bytes.data() + i * VALUE_BYTES);
    if (!std::isfinite(value)) {
      const std::size_t cell = i % IMAGE_CELLS;
      throw fail("value " + std::to_string(i) + " (batch " +
                 std::to_string(i / IMAGE_CELLS / kinds.size()) + ", kind \"" +
                 kinds[i / IMAGE_CELLS % kinds.size()] + "\", row " +
                 std::to_string(cell / IMAGE_SIZE) + ", column " +
                 std::to_string(cell % IMAGE_SIZE) + ") is not finite");
    }
    images.values[i] = value;
  }
  return images;
}

std::string write_batch_images(const std::string& path, const BatchImages& images) {
  const std::size_t count =
      static_cast<std::size_t>(std::max(images.batches, 0)) * images.kinds.size() * IMAGE_CELLS;
  if (images.batches < 1 || images.kinds.empty() || images.values.size() != count)
    return "cannot write " + path + ": " + std::to_string(images.values.size()) + " values for " +
           std::to_string(images.batches) + " batches of " + std::to_string(images.kinds.size()) +
           " kinds";
  std::string header = "{'descr': '<f8', 'fortran_order': False, 'shape': " +
                       shape_text({static_cast<std::uint64_t>(images.batches), images.kinds.size(),
                                   IMAGE_SIZE, IMAGE_SIZE}) +
                       ", }";
  const std::size_t unpadded = PREAMBLE + header.size() + 1;
  header.append((ALIGNMENT - unpadded % ALIGNMENT) % ALIGNMENT, ' ');
  header += '\n';
  std::string content(MAGIC);
  content += '\x01';
  content += '\x00';
  content += static_cast<char>(header.size() & 0xff);
  content += static_cast<char>(header.size() >> 8);
  content += header;
  const std::size_t start = content.size();
  content.resize(start + count * VALUE_BYTES);
  for (std::size_t i = 0; i < count; ++i)
    put_value(images.values[i], content.data() + start + i * VALUE_BYTES);
  return replace_file_whole(path, content);
}

}  // namespace lumora
