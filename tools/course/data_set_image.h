// The three course data files of one data set as byte images, and their reading and writing in a
// course folder (with the delivered learner file).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zeft::course {

struct DataSetImage {
  int part = 1;
  std::vector<std::uint8_t> frames;    // PC2DRn: 70-byte frame records
  std::vector<std::uint8_t> texts;     // PC2SCNn: 86-byte text and message records
  std::vector<std::uint8_t> hints;     // PC2REFn: 23-byte hint records
  std::vector<std::uint8_t> practice;  // PC2DOSn: the practice frames' disks and goals
  friend bool operator==(const DataSetImage&, const DataSetImage&) = default;
};

// The three file names of a part's data set (frame, text, hint).
std::vector<std::string> data_set_file_names(int part);
// The practice file of a part's data set; written with the three, and read as an empty file where
// a course folder has none.
std::string practice_file_name(int part);

// Writes the three files into `folder` (created when missing), each replaced durably. Returns an
// empty string, or what went wrong (a file beyond course_data::course_file_size_limit is not written).
std::string write_data_set_image(const DataSetImage& image, const std::filesystem::path& folder);

// Reads a part's files from `folder`; nullopt (with `error`) when one is missing, unreadable or
// beyond course_data::course_file_size_limit (which is never read).
std::optional<DataSetImage> read_data_set_image(const std::filesystem::path& folder, int part, std::string& error);

// The data sets present in `folder` (1, 2 or both), judged by their frame files.
std::vector<int> data_sets_in(const std::filesystem::path& folder);

// The learner file as delivered: the welcome screen is due (display_mode 2), no saved frame, a
// blank name.
std::vector<std::uint8_t> delivered_learner_record();

// Writes NAME into `folder` unless it is there already (a learner's progress is never replaced).
// Returns an empty string, or what went wrong.
std::string deliver_learner_file(const std::filesystem::path& folder, bool& written);

}  // namespace zeft::course
