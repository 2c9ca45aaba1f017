#include "drill_course.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <span>
#include <stdexcept>

#include "engine/course_records.h"
#include "platform/code_page.h"
#include "platform/record_file.h"

namespace zeft::part2::testing {

namespace {

using engine::FrameRecord;
using engine::HintRecord;
using engine::JumpDescriptor;
using engine::LearnerRecord;
using engine::MessageRecord;

FixtureFrame drill(int number, int type, int row, int col, int param, std::string text) {
  FixtureFrame f;
  f.number = number;
  f.type = type;
  f.input_row = row;
  f.input_col = col;
  f.param = param;
  f.topic = frame::topic;
  f.text = std::move(text);
  f.hint_row = 24;
  f.hint_col = 50;
  f.hint = "клавиши правки";
  return f;
}

FixtureFrame pause_frame(int number, int param, std::string text) {
  FixtureFrame f;
  f.number = number;
  f.mode = '0';
  f.clear = true;
  f.param = param;
  f.topic = frame::topic;
  f.text = std::move(text);
  return f;
}

FixtureJump go(int target) { return FixtureJump{target, {}, 0}; }

void append_int16(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// The text stream of one segment on row 1, column 1, or of no segment.
std::string text_stream(const std::string& utf8) {
  std::string stream;
  if (!utf8.empty()) {
    append_int16(stream, 0);
    append_int16(stream, 0);
    stream += platform::to_cp866(utf8);
    stream += static_cast<char>(engine::segment_end);
  }
  stream += static_cast<char>(engine::segment_end);
  return stream;
}

// A file of fixed-length records built in memory and written once: the course is made afresh
// for every test, and a durable write per record would be slow for nothing.
class RecordBuilder {
 public:
  explicit RecordBuilder(std::size_t record_length) : length_(record_length) {}

  // A blank record n (from 1), the file growing with zero records up to it.
  platform::RecordView record(long n) {
    const std::size_t end = static_cast<std::size_t>(n) * length_;
    if (bytes_.size() < end) bytes_.resize(end, 0);
    return platform::RecordView(std::span<std::uint8_t>(bytes_).subspan(end - length_, length_));
  }
  long count() const { return static_cast<long>(bytes_.size() / length_); }

  void save(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }

 private:
  std::size_t length_;
  std::vector<std::uint8_t> bytes_;
};

class TextFileWriter {
 public:
  // Lays `stream` over consecutive records; returns the first record and the count.
  std::pair<int, int> add_stream(const std::string& stream) {
    const int first = next();
    int count = 0;
    for (std::size_t at = 0; at < stream.size(); at += engine::text_record_length) {
      platform::RecordView record = records_.record(next());
      const std::string piece = stream.substr(at, engine::text_record_length);
      std::copy(piece.begin(), piece.end(), record.bytes().begin());
      ++count;
    }
    return {first, count};
  }

  int add_lines(const std::vector<FixtureLine>& lines) {
    if (lines.empty()) return 0;
    const int first = next();
    for (const FixtureLine& line : lines) {
      MessageRecord m(records_.record(next()));
      m.set_msg_row(line.row);
      m.set_msg_col(line.col);
      m.set_msg_colour(line.colour);
      m.set_msg_text(platform::to_cp866(line.text));
    }
    return first;
  }

  void save(const std::filesystem::path& path) const { records_.save(path); }

 private:
  int next() const { return static_cast<int>(records_.count()) + 1; }
  RecordBuilder records_{engine::text_record_length};
};

void set_jump(JumpDescriptor jump, const FixtureJump& fixture, TextFileWriter& texts) {
  jump.set_target_frame(fixture.target);
  jump.set_message_record(texts.add_lines(fixture.lines));
  jump.set_message_lines(static_cast<int>(fixture.lines.size()));
  jump.set_tune(fixture.tune);
}

void write_empty_data_set(const std::filesystem::path& dir, const engine::DataSetFiles& files) {
  for (const char* name : {files.frame_file, files.text_file, files.hint_file}) {
    std::ofstream(dir / name, std::ios::binary);
  }
}

}  // namespace

std::vector<FixtureFrame> drill_course_frames() {
  using namespace frame;
  std::vector<FixtureFrame> f;
  f.push_back(pause_frame(start, qwerty, "Клавиши правки строки"));

  // QUEST: the word on row 5, the new line on row 7.
  FixtureFrame first = drill(qwerty, 35, 5, 10, quest_q, "Напечатайте QWERTYUIOP и нажмите F5");
  first.clear = true;
  f.push_back(first);
  f.push_back(drill(quest_q, 36, 7, 10, quest_ue, "F1 вызывает Q"));
  f.push_back(drill(quest_ue, 37, 7, 11, quest_st, "Напечатайте U и нажмите F1"));
  f.push_back(drill(quest_st, 38, 7, 13, ins_drill, "Напечатайте S, нажмите F1 и Enter"));
  FixtureFrame ins_frame = drill(ins_drill, 39, 8, 10, 0, "Нажмите Ins");
  ins_frame.on_right = FixtureJump{num_lock_on, {{24, 5, 4, "Num Lock включен!"}}, 2};
  ins_frame.on_wrong = go(digits);
  f.push_back(ins_frame);
  f.push_back(pause_frame(num_lock_on, digits, "Выключите Num Lock"));

  // 259: the digits on row 9, the new line on row 11.
  FixtureFrame digits_frame = drill(digits, 40, 9, 10, del_1, "Напечатайте 1234567890 и нажмите F5");
  digits_frame.clear = true;
  f.push_back(digits_frame);
  f.push_back(drill(del_1, 41, 11, 10, recall_2, "Del пропускает 1"));
  f.push_back(drill(recall_2, 42, 11, 10, del_del_5, "F1 вызывает 2"));
  f.push_back(drill(del_del_5, 43, 11, 11, del3_9, "Два раза Del, затем F1"));
  f.push_back(drill(del3_9, 44, 11, 12, end_259, "Три раза Del, затем F1"));
  FixtureFrame end_259_frame = drill(end_259, 45, 11, 13, 0, "Нажмите Enter");
  end_259_frame.on_right = FixtureJump{cue, {{24, 5, 2, "Верно: 259"}}, 1};
  f.push_back(end_259_frame);

  // COMPUTE: the word on row 13, the new line on row 15.
  f.push_back(drill(cue, 46, 13, 10, recall_c, "Напечатайте CUE и нажмите F5"));
  f.push_back(drill(recall_c, 47, 15, 10, ins_omp, "F1 вызывает C"));
  f.push_back(drill(ins_omp, 48, 15, 11, recall_u, "Ins, OMP, Ins"));
  f.push_back(drill(recall_u, 49, 15, 14, ins_t, "F1 вызывает U"));
  f.push_back(drill(ins_t, 50, 15, 15, end_compute, "Ins и T"));
  FixtureFrame end_compute_frame = drill(end_compute, 51, 15, 16, 0, "F1 и Enter");
  end_compute_frame.on_right = go(histake);
  f.push_back(end_compute_frame);

  // MISTAKE: the word on row 17, the new line on row 19.
  f.push_back(drill(histake, 52, 17, 10, type_m, "Напечатайте HISTAKE и нажмите F5"));
  f.push_back(drill(type_m, 53, 19, 10, end_mistake, "Напечатайте M"));
  FixtureFrame end_mistake_frame = drill(end_mistake, 54, 19, 11, 0, "F3 и Enter");
  end_mistake_frame.on_right = go(struggling);
  f.push_back(end_mistake_frame);

  // STRING: the word on row 21, the new line on row 23.
  f.push_back(drill(struggling, 55, 21, 10, f2_str, "Напечатайте STRUGGLING и нажмите F5"));
  f.push_back(drill(f2_str, 56, 23, 10, f4_i, "F2 и U"));
  f.push_back(drill(f4_i, 57, 23, 13, end_string, "F4 и I"));
  FixtureFrame end_string_frame = drill(end_string, 58, 23, 13, 0, "F3 и Enter");
  end_string_frame.on_right = go(esc_line);
  f.push_back(end_string_frame);

  FixtureFrame esc_frame = drill(esc_line, 59, esc_row, esc_col, 0, "Esc, F3 и Enter");
  esc_frame.clear = true;
  esc_frame.hint = "Esc - отмена строки";
  esc_frame.on_right = go(ctrl_prtsc);
  f.push_back(esc_frame);
  f.push_back(drill(ctrl_prtsc, 60, 13, 1, last, "Нажмите Ctrl+PrtSc"));
  f.push_back(pause_frame(last, 111, "Конец второй части"));
  return f;
}

void write_part2_course(const std::filesystem::path& dir, const std::vector<FixtureFrame>& frames,
                        int display_mode) {
  RecordBuilder frame_file(engine::frame_record_length);
  RecordBuilder hint_file(engine::hint_record_length);
  TextFileWriter texts;

  for (const FixtureFrame& fixture : frames) {
    FrameRecord record(frame_file.record(fixture.number));
    const auto [first_text, text_count] = texts.add_stream(text_stream(fixture.text));
    record.set_text_record(first_text);
    record.set_text_count(text_count);
    record.set_topic_frame(fixture.topic);
    record.set_input_row(fixture.input_row);
    record.set_input_col(fixture.input_col);
    record.set_type_code(fixture.type);
    record.set_clear_flag(fixture.clear ? 'Y' : 'N');
    record.set_frame_mode(fixture.mode);
    record.set_frame_param(fixture.param);
    record.set_answer_text("");
    set_jump(record.on_right(), fixture.on_right, texts);
    set_jump(record.on_wrong(), fixture.on_wrong, texts);

    HintRecord hint(hint_file.record(fixture.number));
    hint.set_hint_colour(14);
    hint.set_hint_row(fixture.hint_row);
    hint.set_hint_col(fixture.hint_col);
    hint.set_hint_text(platform::to_cp866(fixture.hint));
  }

  const engine::DataSetFiles& files = engine::data_set_files[1];
  frame_file.save(dir / files.frame_file);
  texts.save(dir / files.text_file);
  hint_file.save(dir / files.hint_file);
  write_empty_data_set(dir, engine::data_set_files[0]);

  RecordBuilder name_file(engine::learner_record_length);
  LearnerRecord learner(name_file.record(1));
  learner.set_saved_frame(0);
  learner.set_display_mode(display_mode);
  learner.set_learner_name(platform::to_cp866("Ученик"));
  name_file.save(dir / engine::learner_file_name);
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zeft-part2-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace zeft::part2::testing
