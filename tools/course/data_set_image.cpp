/*
 * Moves one data set between a course folder and byte vectors in memory, without looking inside
 * the records. Reading and writing share the file names, which depend on the part, and the size
 * limit. Failures come back as text, where an empty string means success, or as nullopt with the
 * reason in `error`. The learner file is handled apart from the set: it is made from a fixed
 * record and written only where none exists.
 */
#include "data_set_image.h"

#include "course_data/course_records.h"
#include "platform/durable_file.h"
#include "platform/plain_file.h"

namespace zeft::course {

namespace fs = std::filesystem;

// The order is relied on elsewhere: writing and reading pair the names with the image's vectors by
// position, and data_sets_in takes the first as the frame file. A part other than 2 gives the
// first set.
std::vector<std::string> data_set_file_names(int part) {
  const course_data::DataSetFiles& files = course_data::data_set_files[part == 2 ? 1 : 0];
  return {files.frame_file, files.text_file, files.hint_file};
}

std::string practice_file_name(int part) { return course_data::practice_files[part == 2 ? 1 : 0]; }

namespace {

const std::string size_limit_text =
    std::to_string(course_data::course_file_size_limit_mb) + " MB, the most the course reads of a data file";

std::string write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  const std::string content(bytes.begin(), bytes.end());
  const platform::DurableResult result = platform::replace_file_durably(path, content);
  return result.ok ? std::string() : path.string() + ": " + result.error;
}

// The whole file, or nullopt with the reason. A file beyond the course's limit is never read.
std::optional<std::vector<std::uint8_t>> read_bytes(const fs::path& path, std::string& error) {
  // The limit is handed to the reader, which reports a larger file by its status and size; the
  // read runs from offset 0 to the end.
  platform::PlainFileRules rules;
  rules.size_limit = course_data::course_file_size_limit;
  const platform::PlainFileRead found = platform::read_plain_file(path, rules, 0, platform::whole_rest);
  switch (found.status) {
    case platform::PlainFileStatus::ok:
      return std::vector<std::uint8_t>(found.bytes.begin(), found.bytes.end());
    case platform::PlainFileStatus::too_large:
      error = path.string() + ": " + std::to_string(found.size) + " bytes, more than " + size_limit_text;
      return std::nullopt;
    default:
      error = path.string() + ": cannot read the file";
      return std::nullopt;
  }
}

}  // namespace

std::string write_data_set_image(const DataSetImage& image, const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return folder.string() + ": " + ec.message();
  const std::vector<std::string> names = data_set_file_names(image.part);
  const std::pair<std::string, const std::vector<std::uint8_t>*> files[] = {
      {names[0], &image.frames},
      {names[1], &image.texts},
      {names[2], &image.hints},
      {practice_file_name(image.part), &image.practice}};
  // The programs would refuse a file beyond the limit: none is written, so no set is half new.
  for (const auto& [name, bytes] : files) {
    if (bytes->size() > course_data::course_file_size_limit)
      return (folder / name).string() + ": " + std::to_string(bytes->size()) + " bytes, more than " + size_limit_text;
  }
  // Stops at the first file that fails and returns its problem; files before it are already
  // replaced. An empty practice vector still gives an empty file.
  for (const auto& [name, bytes] : files) {
    std::string problem = write_bytes(folder / name, *bytes);
    if (!problem.empty()) return problem;
  }
  return {};
}

std::optional<DataSetImage> read_data_set_image(const fs::path& folder, int part, std::string& error) {
  DataSetImage image;
  image.part = part;
  const std::vector<std::string> names = data_set_file_names(part);
  // Must stay in the order of data_set_file_names, since the loop matches the two by index.
  std::vector<std::uint8_t>* targets[] = {&image.frames, &image.texts, &image.hints};
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto bytes = read_bytes(folder / names[i], error);
    if (!bytes) return std::nullopt;
    *targets[i] = std::move(*bytes);
  }
  // Only this file may be absent, which leaves image.practice empty. One that exists but cannot be
  // read fails the whole image.
  const fs::path practice = folder / practice_file_name(part);
  std::error_code ec;
  if (fs::exists(practice, ec)) {
    auto bytes = read_bytes(practice, error);
    if (!bytes) return std::nullopt;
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

// The view writes through to `bytes`, so the setters fill the vector that is returned; bytes they
// do not set stay zero.
std::vector<std::uint8_t> delivered_learner_record() {
  std::vector<std::uint8_t> bytes(course_data::learner_record_length, 0);
  course_data::LearnerRecord record{platform::RecordView(bytes)};
  record.set_saved_frame(0);
  record.set_display_mode(2);
  record.set_learner_name("");
  return bytes;
}

// An empty result with `written` false means the file was already there; with `written` true it
// was created now.
std::string deliver_learner_file(const fs::path& folder, bool& written) {
  written = false;
  const fs::path path = folder / course_data::learner_file_name;
  std::error_code ec;
  if (fs::exists(path, ec)) return {};
  fs::create_directories(folder, ec);
  std::string problem = write_bytes(path, delivered_learner_record());
  written = problem.empty();
  return problem;
}

}  // namespace zeft::course
