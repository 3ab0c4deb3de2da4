// Set-up reader: any bytes are refused with an error that names the file, or
// give a set-up whose values lie in their ranges, whose inserts lie inside
// the phantom, and whose normalised text reads back as the same set-up.
#include "formats/file_error.h"
#include "formats/setup.h"
#include "fuzz_support.h"

using namespace lumora;

// input_file gives the fuzz bytes a path named setup.json. The reader then either throws a
// FileError, whose message must name that path, or returns a set-up that must meet every check
// below.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzz::input_file("setup.json", data, size);
  Setup setup;
  try {
    setup = read_setup_file(file.string());
  } catch (const FileError& e) {
    fuzz::check_names_file(e.what(), file);
    return 0;
  }
  const PhantomSetup& p = setup.phantom;
  fuzz::check(p.thickness_cm >= 1 && p.thickness_cm <= 40, "thickness out of range");
  fuzz::check(p.inserts.size() <= 16, "too many inserts");
  // The extent is indexed by axis (0 width, 1 length, 2 thickness), the same indexing as centre_cm
  // and the sizes below.
  const std::array<double, 3> extent = {p.width_cm, p.length_cm, p.thickness_cm};
  for (const Insert& insert : p.inserts) {
    const double d = insert.diameter_cm;
    // A box keeps its three sizes. A cylinder is d by d with its length on axis 2. Any other shape
    // is checked as a cube of side d. Example: a cylinder with d = 2 and length 5, centred at (3,
    // 3, 3) in a 30×30×4 phantom, spans 0.5..5.5 on axis 2, so it fails against a thickness of 4.
    const std::array<double, 3> size = insert.shape == InsertShape::Box ? insert.size_cm
                                       : insert.shape == InsertShape::Cylinder
                                           ? std::array<double, 3>{d, d, insert.length_cm}
                                           : std::array<double, 3>{d, d, d};
    for (int a = 0; a < 3; ++a) {
      fuzz::check(size[a] > 0 && insert.centre_cm[a] - size[a] / 2 >= 0 &&
                      insert.centre_cm[a] + size[a] / 2 <= extent[a],
                  "an insert reaches outside the phantom");
    }
  }
  fuzz::check(setup.beam.field_cm[0] >= 1 && setup.beam.field_cm[0] <= p.width_cm &&
                  setup.beam.field_cm[1] >= 1 && setup.beam.field_cm[1] <= p.length_cm,
              "the field is larger than the phantom");
  // 1e4 µm per cm divided by lines per cm is the line pitch in µm. At 40 lines/cm the pitch is 250
  // µm, so the strip must be under 250 µm to leave a gap.
  if (setup.grid)
    fuzz::check(setup.grid->strip_um < 1e4 / setup.grid->lines_per_cm, "no interspace");
  fuzz::check(parse_setup(normalised_setup_json(setup), "again") == setup,
              "the normalised set-up does not read back as the same");
  fuzz::check(describe_setup(setup).empty() == is_default_setup(setup),
              "the description disagrees with the default check");
  return 0;
}
