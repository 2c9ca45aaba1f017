/*
 * Builds the records of a small course in memory and writes them as record files into a temporary
 * folder. Setters work through views onto the stored byte arrays, so a change made through a
 * returned record is kept, but nothing reaches the disk before write is called. Record numbers
 * count from 1 while the containers count from 0. Text records are only ever appended, so a number
 * once handed out stays valid.
 */
#include "fixture_course.h"

#include <atomic>
#include <stdexcept>
#include <tuple>
#include <unistd.h>

#include "platform/code_page.h"
#include "platform/record_file.h"

namespace zeft::part1::testing {
namespace {

// N, the record length, is deduced from the container. A failed write throws, so a test cannot go
// on with half a course.
template <std::size_t N>
void write_records(const std::filesystem::path& path, const std::deque<std::array<std::uint8_t, N>>& records) {
  platform::RecordFile file(path, N);
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::copy(records[i].begin(), records[i].end(), file.buffer().begin());
    if (file.write(static_cast<long>(i + 1)) != platform::RecordStatus::ok) {
      throw std::runtime_error("fixture course: cannot write " + path.string());
    }
  }
}

}  // namespace

// This record has to be the first one stored, because frame() points every new frame at text
// record 1.
FixtureDataSet::FixtureDataSet() {
  std::array<std::uint8_t, engine::text_record_length> empty_text{};
  empty_text[0] = engine::segment_end;
  empty_text[1] = engine::segment_end;
  texts_.push_back(empty_text);
}

engine::FrameRecord FixtureDataSet::frame(int n) {
  // A record's number is its place in the file, so gaps are filled too: asking for frame 40 in an
  // empty set creates 1 to 40. Hints grow in step, giving each frame a hint record. Appending to a
  // deque does not move its elements, so records returned earlier stay usable.
  while (static_cast<int>(frames_.size()) < n) {
    frames_.emplace_back();
    hints_.emplace_back();
    engine::FrameRecord f(platform::RecordView(frames_.back()));
    f.set_text_record(1);
    f.set_text_count(1);
    f.set_clear_flag('Y');
    f.set_frame_mode('2');
    f.set_answer_text("");
  }
  return engine::FrameRecord(platform::RecordView(frames_[static_cast<std::size_t>(n - 1)]));
}

int FixtureDataSet::add_messages(const std::vector<std::tuple<int, int, int, std::string>>& lines) {
  // Taken before anything is appended: in a new set, which holds only the empty text, three lines
  // become records 2, 3 and 4, and 2 is returned.
  const int first = static_cast<int>(texts_.size()) + 1;
  for (const auto& [row, col, colour, text] : lines) {
    texts_.emplace_back();
    engine::MessageRecord m(platform::RecordView(texts_.back()));
    m.set_msg_row(row);
    m.set_msg_col(col);
    m.set_msg_colour(colour);
    m.set_msg_text(platform::to_cp866(text));
  }
  return first;
}

void FixtureDataSet::set_text(int n, const std::vector<std::tuple<int, int, std::string>>& segments) {
  std::string stream;
  for (const auto& [row, col, text] : segments) {
    // Row and column are stored counting from 0, each followed by a zero byte, so a segment at row
    // 5, column 1 starts with 4, 0, 0, 0.
    stream += static_cast<char>(row - 1);
    stream += '\0';
    stream += static_cast<char>(col - 1);
    stream += '\0';
    stream += platform::to_cp866(text);
    stream += static_cast<char>(engine::segment_end);
  }
  stream += static_cast<char>(engine::segment_end);
  const int first = static_cast<int>(texts_.size()) + 1;
  int count = 0;
  // The stream is cut into records without regard to segment bounds, and the rest of the last
  // record stays zero. One byte more than a record length makes count 2. The closing mark above
  // means the stream is never empty, so count is at least 1.
  for (std::size_t pos = 0; pos < stream.size(); pos += engine::text_record_length, ++count) {
    texts_.emplace_back();
    for (std::size_t i = 0; i < engine::text_record_length && pos + i < stream.size(); ++i) {
      texts_.back()[i] = static_cast<std::uint8_t>(stream[pos + i]);
    }
  }
  auto f = frame(n);
  f.set_text_record(first);
  f.set_text_count(count);
}

void FixtureDataSet::set_hint(int n, int colour, int row, int col, std::string_view text) {
  // Called only for its side effect: it makes sure that hint n exists before it is indexed below.
  frame(n);
  engine::HintRecord h(platform::RecordView(hints_[static_cast<std::size_t>(n - 1)]));
  h.set_hint_colour(colour);
  h.set_hint_row(row);
  h.set_hint_col(col);
  h.set_hint_text(platform::to_cp866(text));
}

void FixtureDataSet::write(const std::filesystem::path& dir, int data_set) const {
  const auto& names = engine::data_set_files[data_set];
  write_records(dir / names.frame_file, frames_);
  write_records(dir / names.text_file, texts_);
  write_records(dir / names.hint_file, hints_);
}

FixtureCourse::FixtureCourse() {
  static std::atomic<int> serial{0};
  // The process number keeps test programs running at the same time apart, and the serial number
  // does so for courses within one process. Anything left under the same name is removed first.
  dir_ = std::filesystem::temp_directory_path() /
         ("zeft-part1-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

FixtureCourse::~FixtureCourse() {
  std::error_code ec;
  // The overload with an error code does not throw when a file cannot be removed, since an
  // exception leaving a destructor would end the program.
  std::filesystem::remove_all(dir_, ec);
}

void FixtureCourse::write() const {
  sets_[0].write(dir_, 0);
  sets_[1].write(dir_, 1);
}

void FixtureCourse::write_learner(int saved_frame, int display_mode, std::string_view name) const {
  platform::RecordFile file(dir_ / engine::learner_file_name, engine::learner_record_length);
  engine::LearnerRecord r(file.view());
  r.set_saved_frame(saved_frame);
  r.set_display_mode(display_mode);
  r.set_learner_name(platform::to_cp866(name));
  if (file.write(1) != platform::RecordStatus::ok) throw std::runtime_error("fixture course: cannot write NAME");
}

FixtureCourse::Learner FixtureCourse::read_learner() const {
  platform::RecordFile file(dir_ / engine::learner_file_name, engine::learner_record_length);
  if (file.read(1) != platform::RecordStatus::ok) throw std::runtime_error("fixture course: cannot read NAME");
  engine::LearnerRecord r(file.view());
  return {r.saved_frame(), r.display_mode(), r.learner_name()};
}

// All four fields are written on every call, so an argument left at its default resets that field
// to 0 instead of keeping its old value.
void set_jump(engine::JumpDescriptor jump, int target_frame, int message_record, int message_lines, int tune) {
  jump.set_target_frame(target_frame);
  jump.set_message_record(message_record);
  jump.set_message_lines(message_lines);
  jump.set_tune(tune);
}

}  // namespace zeft::part1::testing
