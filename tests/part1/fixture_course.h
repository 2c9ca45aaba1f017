// A small course written into a fresh folder, for scenario tests: frame records of both data sets
// with the fields a test sets, feedback messages, frame texts and hints, and the learner file.
#pragma once

#include <array>
#include <deque>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/course_records.h"

namespace zeft::part1::testing {

// One data set being built: frame n is record n; text record 1 is an empty text stream that every
// frame shows unless it is given text of its own.
class FixtureDataSet {
 public:
  FixtureDataSet();
  // Frame n, created (blank, clear flag "Y", mode "2", empty text) when it does not exist yet.
  engine::FrameRecord frame(int n);
  // Appends message records and returns the first one's number.
  int add_messages(const std::vector<std::tuple<int, int, int, std::string>>& lines);
  // Gives frame n a text stream of one segment per entry: (row, col, text with colour codes).
  void set_text(int n, const std::vector<std::tuple<int, int, std::string>>& segments);
  void set_hint(int n, int colour, int row, int col, std::string_view text);
  int frame_count() const { return static_cast<int>(frames_.size()); }

  void write(const std::filesystem::path& dir, int data_set) const;

 private:
  std::deque<std::array<std::uint8_t, engine::frame_record_length>> frames_;
  std::deque<std::array<std::uint8_t, engine::text_record_length>> texts_;
  std::deque<std::array<std::uint8_t, engine::hint_record_length>> hints_;
};

// Both data sets and the learner file, in a temporary folder removed at the end.
class FixtureCourse {
 public:
  FixtureCourse();
  ~FixtureCourse();
  FixtureCourse(const FixtureCourse&) = delete;
  FixtureCourse& operator=(const FixtureCourse&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  FixtureDataSet& part1() { return sets_[0]; }
  FixtureDataSet& part2() { return sets_[1]; }
  // Writes the six course files.
  void write() const;
  // Record 1 of NAME; `name` in UTF-8.
  void write_learner(int saved_frame, int display_mode, std::string_view name) const;
  struct Learner {
    int saved_frame;
    int display_mode;
    std::string name;  // code page 866, 30 characters
  };
  Learner read_learner() const;

 private:
  std::filesystem::path dir_;
  std::array<FixtureDataSet, 2> sets_;
};

// A jump descriptor's four fields at once.
void set_jump(engine::JumpDescriptor jump, int target_frame, int message_record = 0, int message_lines = 0,
              int tune = 0);

}  // namespace zeft::part1::testing
