#include <fstream>
#include <system_error>

#include "formats/number_items.h"
#include "formats/result_file.h"

namespace lumora {

std::string describe_result_file_problem(const ResultFileProblem& problem) {
  const std::string& name = problem.file;
  switch (problem.kind) {
    case ResultFileProblem::Kind::Missing:
      return name + " が見つかりません。シミュレーションが終わってから読み込んで下さい。";
    case ResultFileProblem::Kind::CannotOpen:
      return name + " を開けません。";
    case ResultFileProblem::Kind::TooFewItems:
      return name + " のデータが足りません（" + std::to_string(RESULT_ITEMS) + " 個必要なところ " +
             std::to_string(problem.item_number) + " 個しかありません）。";
    case ResultFileProblem::Kind::NotANumber:
      return name + " の " + std::to_string(problem.item_number) + " 番目の項目「" + problem.item +
             "」は数値として読めません。";
    case ResultFileProblem::Kind::Unreadable:
      break;
  }
  return name + " を読み込めません。";
}

ResultFileError::ResultFileError(ResultFileProblem problem)
    : FileError(describe_result_file_problem(problem)), problem(std::move(problem)) {}

void read_result_file(const std::filesystem::path& file, ImageTable& images, double& image_max) {
  const std::string name = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::error_code ec;
    throw ResultFileError({std::filesystem::exists(file, ec) ? ResultFileProblem::Kind::CannotOpen
                                                             : ResultFileProblem::Kind::Missing,
                           name});
  }

  // No number needs more characters; the message quotes only the start.
  constexpr std::size_t MAX_ITEM_CHARS = 40;
  ImageTable fresh;
  double fresh_max = 0;
  ItemReader reader(in, MAX_ITEM_CHARS);
  int item_number = 0;
  auto next_number = [&] {
    StreamItem item = reader.next();
    if (reader.unreadable()) throw ResultFileError({ResultFileProblem::Kind::Unreadable, name});
    if (item.text.empty())
      throw ResultFileError({ResultFileProblem::Kind::TooFewItems, name, item_number});
    ++item_number;
    double value = 0;
    if (item.overlong || parse_number(item.text, value) != NumberText::Number) {
      if (item.overlong) item.text.replace(MAX_ITEM_CHARS, std::string::npos, "...");
      throw ResultFileError({ResultFileProblem::Kind::NotANumber, name, item_number, item.text});
    }
    return value;
  };

  for (const ImageKind kind : ALL_IMAGE_KINDS) {
    next_number();  // the image number, not examined
    for (int j = 1; j <= IMAGE_SIZE; ++j) {
      for (int i = 1; i <= IMAGE_SIZE; ++i) {
        const double value = next_number();
        fresh(kind, i, j) = value;
        if (value > fresh_max) fresh_max = value;
      }
    }
  }
  images = std::move(fresh);
  image_max = fresh_max;
}

}  // namespace lumora
