/*
 * Turns frames described in C++ into the bytes of the course data files and saves them. A
 * FixtureCourse only collects frames in two maps, one per data set; write() hands each map to
 * lay_out, which builds three byte strings, and save puts each into its own file. Records are
 * filled through views over zeroed strings, so a field that nobody sets stays zero. Text records
 * are numbered from 1 by their place in the text string, so that string may only grow at its end
 * while numbers are being given out.
 */
#include "support/fixture_course.h"

#include <fstream>
#include <stdexcept>

#include "course_data/course_records.h"
#include "engine/course_rules.h"
#include "platform/code_page.h"

namespace zeft::testing {

namespace {

using course_data::frame_record_length;
using course_data::hint_record_length;
using course_data::learner_record_length;
using course_data::text_record_length;

// Low byte first, negative values in two's complement: 19 gives 13 00 in hex, and -1 gives FF FF.
void append_int16(std::string& out, int value) {
  const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
  out += static_cast<char>(bits & 0xFF);
  out += static_cast<char>(bits >> 8);
}

// The view writes straight into the string's own bytes, so the string must outlive it and must not
// be resized meanwhile.
platform::RecordView view_of(std::string& bytes) {
  return platform::RecordView(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
}

void save(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Rounds up to whole records: exactly text_record_length bytes take 1 record, one byte more takes
// 2. An empty stream still takes 1, so each frame owns a text record.
int records_for(std::size_t bytes) {
  const auto n = static_cast<int>((bytes + text_record_length - 1) / text_record_length);
  return n < 1 ? 1 : n;
}

// Lays out one data set: frame texts first, then the feedback lines of every jump.
struct DataSetBytes {
  std::string frames;
  std::string texts;
  std::string hints;
};

// The descriptor is passed by value but writes into the record of the frame it came from. The
// feedback lines themselves go to the end of texts, one record each.
void set_jump(course_data::JumpDescriptor jump, const Jump& given, std::string& texts) {
  jump.set_target_frame(given.target);
  jump.set_tune(given.tune);
  jump.set_message_lines(static_cast<int>(given.lines.size()));
  if (given.lines.empty()) {
    jump.set_message_record(0);
    return;
  }
  // The number is taken before anything is appended: with 3 records already in texts, two lines
  // become records 4 and 5 and the jump points to 4.
  jump.set_message_record(static_cast<int>(texts.size() / text_record_length) + 1);
  for (const FeedbackLine& line : given.lines) {
    std::string record(text_record_length, '\0');
    course_data::MessageRecord message(view_of(record));
    message.set_msg_row(line.row);
    message.set_msg_col(line.col);
    message.set_msg_colour(line.colour);
    message.set_msg_text(cp(line.text));
    texts += record;
  }
}

DataSetBytes lay_out(const std::map<int, Frame>& frames) {
  DataSetBytes out;
  // The map is ordered, so its last key is the highest frame number. Frames 1 and 12 alone give 12
  // records, with 2 to 11 left zero.
  const int count = frames.empty() ? 0 : frames.rbegin()->first;
  out.frames.assign(static_cast<std::size_t>(count) * frame_record_length, '\0');
  out.hints.assign(static_cast<std::size_t>(count) * hint_record_length, '\0');

  // Two passes are needed: the first places every frame's text, and only then does the second
  // append feedback, so the texts stand together at the start.
  std::map<int, int> first_text_record;
  for (const auto& [number, frame] : frames) {
    std::string stream = frame.stream ? *frame.stream : text_stream(frame.text);
    const int records = records_for(stream.size());
    stream.resize(static_cast<std::size_t>(records) * text_record_length, '\0');
    first_text_record[number] = static_cast<int>(out.texts.size() / text_record_length) + 1;
    out.texts += stream;
  }
  for (const auto& [number, frame] : frames) {
    if (number < 1) throw std::invalid_argument("frame numbers start at 1");
    std::string record(frame_record_length, '\0');
    course_data::FrameRecord f(view_of(record));
    const std::string stream = frame.stream ? *frame.stream : text_stream(frame.text);
    f.set_text_record(first_text_record[number]);
    f.set_topic_frame(frame.topic);
    // An explicit text_count changes only the number stored in the frame; the padding above still
    // follows the real length of the stream.
    f.set_text_count(frame.text_count ? *frame.text_count : records_for(stream.size()));
    f.set_input_row(frame.input_row);
    f.set_input_col(frame.input_col);
    f.set_menu_answer(frame.menu_answer);
    f.set_type_code(frame.back * 100 + frame.type);
    f.set_clear_flag(frame.clear);
    f.set_frame_mode(frame.mode);
    f.set_frame_param(frame.param);
    if (!frame.choices.empty()) {
      if (frame.choices.size() > 9) throw std::invalid_argument("a frame has at most 9 choices");
      for (std::size_t i = 0; i < frame.choices.size(); ++i) {
        set_jump(f.choice(static_cast<int>(i) + 1), frame.choices[i], out.texts);
      }
    } else {
      f.set_answer_text(cp(frame.answer));
      set_jump(f.on_right(), frame.on_right, out.texts);
      set_jump(f.on_wrong(), frame.on_wrong, out.texts);
    }
    // The record replaces a slot of its own length, so the other frames keep their offsets.
    out.frames.replace(static_cast<std::size_t>(number - 1) * frame_record_length, frame_record_length, record);

    std::string hint_bytes(hint_record_length, '\0');
    course_data::HintRecord hint(view_of(hint_bytes));
    hint.set_hint_colour(frame.hint.colour);
    hint.set_hint_row(frame.hint.row);
    hint.set_hint_col(frame.hint.col);
    hint.set_hint_text(cp(frame.hint.text));
    out.hints.replace(static_cast<std::size_t>(number - 1) * hint_record_length, hint_record_length, hint_bytes);
  }
  return out;
}

}  // namespace

std::string cp(std::string_view utf8) { return platform::to_cp866(utf8); }

std::string fg(int code) { return std::string(1, static_cast<char>(code)); }

std::string bg(int n) { return std::string(1, static_cast<char>(engine::stream_code::first_background + n)); }

std::string text_stream(const std::vector<Segment>& segments) {
  std::string out;
  for (const Segment& s : segments) {
    append_int16(out, s.row - 1);
    append_int16(out, s.col - 1);
    out += s.text;
    out += static_cast<char>(engine::stream_code::segment_end);
  }
  // This second marker stands where the next segment's row would begin, so an empty list gives
  // just one byte.
  out += static_cast<char>(engine::stream_code::segment_end);
  return out;
}

FixtureCourse::FixtureCourse(std::filesystem::path directory) : directory_(std::move(directory)) {}

void FixtureCourse::write() const {
  for (int set = 0; set < 2; ++set) {
    // The index picks both the frames and the file names, so the two arrays must keep the same
    // order of data sets.
    const DataSetBytes bytes = lay_out(frames_[set]);
    const course_data::DataSetFiles& names = course_data::data_set_files[set];
    save(directory_ / names.frame_file, bytes.frames);
    save(directory_ / names.text_file, bytes.texts);
    save(directory_ / names.hint_file, bytes.hints);
  }
}

void FixtureCourse::write_learner(int saved_frame, int display_mode, std::string_view name) const {
  std::string record(learner_record_length, '\0');
  course_data::LearnerRecord learner(view_of(record));
  learner.set_saved_frame(saved_frame);
  learner.set_display_mode(display_mode);
  learner.set_learner_name(cp(name));
  save(directory_ / course_data::learner_file_name, record);
}

}  // namespace zeft::testing
