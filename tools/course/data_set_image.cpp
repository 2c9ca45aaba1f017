#include "data_set_image.h"

#include <fstream>
#include <iterator>

#include "engine/course_records.h"
#include "platform/durable_file.h"

namespace zeft::course {

namespace fs = std::filesystem;

std::vector<std::string> data_set_file_names(int part) {
  const engine::DataSetFiles& files = engine::data_set_files[part == 2 ? 1 : 0];
  return {files.frame_file, files.text_file, files.hint_file};
}

std::string practice_file_name(int part) { return engine::practice_files[part == 2 ? 1 : 0]; }

namespace {

std::string write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  const std::string content(bytes.begin(), bytes.end());
  const platform::DurableResult result = platform::replace_file_durably(path, content);
  return result.ok ? std::string() : path.string() + ": " + result.error;
}

std::optional<std::vector<std::uint8_t>> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string write_data_set_image(const DataSetImage& image, const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return folder.string() + ": " + ec.message();
  const std::vector<std::string> names = data_set_file_names(image.part);
  for (const auto& [name, bytes] :
       {std::pair{names[0], &image.frames}, std::pair{names[1], &image.texts}, std::pair{names[2], &image.hints},
        std::pair{practice_file_name(image.part), &image.practice}}) {
    std::string problem = write_bytes(folder / name, *bytes);
    if (!problem.empty()) return problem;
  }
  return {};
}

std::optional<DataSetImage> read_data_set_image(const fs::path& folder, int part, std::string& error) {
  DataSetImage image;
  image.part = part;
  const std::vector<std::string> names = data_set_file_names(part);
  std::vector<std::uint8_t>* targets[] = {&image.frames, &image.texts, &image.hints};
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto bytes = read_bytes(folder / names[i]);
    if (!bytes) {
      error = (folder / names[i]).string() + ": cannot read the file";
      return std::nullopt;
    }
    *targets[i] = std::move(*bytes);
  }
  const fs::path practice = folder / practice_file_name(part);
  std::error_code ec;
  if (fs::exists(practice, ec)) {
    auto bytes = read_bytes(practice);
    if (!bytes) {
      error = practice.string() + ": cannot read the file";
      return std::nullopt;
    }
    image.practice = std::move(*bytes);
  }
  return image;
}

std::vector<int> data_sets_in(const fs::path& folder) {
  std::vector<int> parts;
  for (int part : {1, 2})
    if (fs::exists(folder / data_set_file_names(part)[0])) parts.push_back(part);
  return parts;
}

std::vector<std::uint8_t> delivered_learner_record() {
  std::vector<std::uint8_t> bytes(engine::learner_record_length, 0);
  engine::LearnerRecord record{platform::RecordView(bytes)};
  record.set_saved_frame(0);
  record.set_display_mode(2);
  record.set_learner_name("");
  return bytes;
}

std::string deliver_learner_file(const fs::path& folder, bool& written) {
  written = false;
  const fs::path path = folder / engine::learner_file_name;
  std::error_code ec;
  if (fs::exists(path, ec)) return {};
  fs::create_directories(folder, ec);
  std::string problem = write_bytes(path, delivered_learner_record());
  written = problem.empty();
  return problem;
}

}  // namespace zeft::course
