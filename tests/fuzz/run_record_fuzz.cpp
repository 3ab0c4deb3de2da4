// Result.json as the main window reads it for its status bar: any bytes give a
// non-empty one-line description or note, never a crash.
#include <QByteArray>
#include <QString>

#include "control/run_record_description.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text =
      DescribeRunRecord(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)));
  lumora::fuzz::check(!text.isEmpty(), "empty description");
  lumora::fuzz::check(!text.contains('\n'), "description of more than one line");
  return 0;
}
