/*
 * Lays out a data set as the bytes of its frame, hint, text and practice files. compile_data_set
 * sizes the frame and hint files from the highest frame number and fills their records in place,
 * while Layout grows the text file and returns the record numbers that the frame records store.
 * Record numbers start at 1, which leaves 0 free to mean that nothing is there. Problems go to the
 * diagnostics and an image is returned regardless, so the caller must look for errors before using
 * it.
 */
#include "course_compiler.h"

#include <algorithm>
#include <map>

#include "course_data/course_records.h"
#include "frame_roles.h"

namespace zeft::course {

namespace {

using course_data::FrameRecord;
using course_data::HintRecord;
using course_data::JumpDescriptor;
using course_data::MessageRecord;

constexpr int max_text_records = 255;  // text_count is a byte
constexpr int max_record_number = 32767;

// Stores the low byte first, whatever the host's byte order: 300 becomes 2C 01 and -1 becomes FF
// FF.
void append_int16(std::string& out, int value) {
  const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

// `number` counts from 1 and must lie within the file, which has to be sized beforehand. The view
// points into the vector, so the vector must not be resized while the view is in use.
platform::RecordView record_view(std::vector<std::uint8_t>& file, std::size_t length, int number) {
  const std::size_t offset = static_cast<std::size_t>(number - 1) * length;
  return platform::RecordView(std::span<std::uint8_t>(file).subspan(offset, length));
}

// Hands out space at the end of the text file. Records are never moved to another number once
// appended, so numbers already stored in frame records stay valid.
class Layout {
 public:
  explicit Layout(std::vector<std::uint8_t>& texts) : texts_(texts) {}

  int next_record() const { return static_cast<int>(texts_.size() / course_data::text_record_length) + 1; }

  // Appends records holding `bytes` (zero-filled to whole records); returns the first one.
  int append(const std::string& bytes) {
    // Must be taken before the resize, which changes what next_record() returns.
    const int first = next_record();
    const std::size_t records = (bytes.size() + course_data::text_record_length - 1) / course_data::text_record_length;
    const std::size_t start = texts_.size();
    // An empty string still takes one record, so the returned number refers to real storage.
    texts_.resize(start + std::max<std::size_t>(records, 1) * course_data::text_record_length, 0);
    std::copy(bytes.begin(), bytes.end(), texts_.begin() + static_cast<std::ptrdiff_t>(start));
    return first;
  }

  // The first message record of a run of feedback lines, shared with an identical earlier run.
  int feedback(const std::vector<FeedbackLine>& lines) {
    std::string bytes;
    for (const FeedbackLine& line : lines) {
      // Starts from zeros so that equal lines give equal bytes; the joined bytes are the key by
      // which runs are compared, position and colour included.
      std::vector<std::uint8_t> record(course_data::text_record_length, 0);
      MessageRecord m{platform::RecordView(record)};
      m.set_msg_row(line.row);
      m.set_msg_col(line.col);
      m.set_msg_colour(line.colour);
      m.set_msg_text(line.text);
      bytes.append(record.begin(), record.end());
    }
    // The 0 is a placeholder that is replaced at once for a new run; a known run keeps its number
    // and adds nothing to the file.
    auto [it, fresh] = runs_.emplace(bytes, 0);
    if (fresh) it->second = append(bytes);
    return it->second;
  }

 private:
  std::vector<std::uint8_t>& texts_;
  std::map<std::string, int> runs_;
};

void set_jump(JumpDescriptor d, const Jump& jump, Layout& layout) {
  d.set_target_frame(jump.target);
  d.set_tune(jump.tune);
  // Without feedback the message fields keep the zeros of the fresh record, which the decoder
  // reads as no message.
  if (jump.feedback.empty()) return;
  d.set_message_record(layout.feedback(jump.feedback));
  d.set_message_lines(static_cast<int>(jump.feedback.size()));
}

}  // namespace

// Positions are stored from 0: "Hi" at row 1, column 5 gives 00 00 04 00, the two letters, a
// segment end and then the text end. A piece's bytes must not contain the segment end, since a
// reader would stop there.
std::string text_stream_of(const std::vector<TextPiece>& pieces) {
  std::string stream;
  for (const TextPiece& p : pieces) {
    append_int16(stream, p.row - 1);
    append_int16(stream, p.col - 1);
    stream += p.bytes;
    stream += static_cast<char>(course_data::segment_end);
  }
  stream += static_cast<char>(course_data::segment_end);
  return stream;
}

DataSetImage compile_data_set(const DataSet& data_set, Diagnostics& diagnostics) {
  DataSetImage image;
  image.part = data_set.part;
  std::vector<const Frame*> frames;
  for (const Frame& f : data_set.frames) frames.push_back(&f);
  std::sort(frames.begin(), frames.end(), [](const Frame* a, const Frame* b) { return a->number < b->number; });
  // unique() compares neighbours only, so it depends on the sort above, as does taking the highest
  // number from the last frame.
  frames.erase(
      std::unique(frames.begin(), frames.end(), [](const Frame* a, const Frame* b) { return a->number == b->number; }),
      frames.end());
  const int highest = frames.empty() ? 0 : frames.back()->number;
  image.frames.assign(static_cast<std::size_t>(highest) * course_data::frame_record_length, 0);
  image.hints.assign(static_cast<std::size_t>(highest) * course_data::hint_record_length, 0);

  Layout layout(image.texts);
  for (const Frame* f : frames) {
    FrameRecord r{record_view(image.frames, course_data::frame_record_length, f->number)};
    const std::string stream = text_stream_of(f->pieces);
    const int records =
        static_cast<int>((stream.size() + course_data::text_record_length - 1) / course_data::text_record_length);
    // Tested before anything is appended, so a refused text takes no space and its frame record
    // stays zero. The loop goes on to report other frames.
    if (records > max_text_records) {
      diagnostics.error(f->place, "the text of frame " + std::to_string(f->number) + " needs " +
                                      std::to_string(records) + " text records; a frame has at most 255");
      continue;
    }
    r.set_text_record(layout.append(stream));
    r.set_text_count(records);
    r.set_topic_frame(f->topic);
    r.set_input_row(f->input_row);
    r.set_input_col(f->input_col);
    r.set_menu_answer(f->menu_answer);
    // Packs two values into one: background 2 with type 7 is stored as 207. The type must stay
    // below 100 to be separable again.
    r.set_type_code(f->background * 100 + f->type);
    r.set_clear_flag(f->clear);
    r.set_frame_mode(f->mode);
    r.set_frame_param(f->param);
    // At most nine choices are stored. The answer text and its two jumps share bytes with the
    // choices, so a frame should carry one form or the other; later writes win.
    for (std::size_t k = 0; k < f->choices.size() && k < 9; ++k)
      set_jump(r.choice(static_cast<int>(k) + 1), f->choices[k], layout);
    if (f->answer) r.set_answer_text(*f->answer);
    if (f->on_right) set_jump(r.on_right(), *f->on_right, layout);
    if (f->on_wrong) set_jump(r.on_wrong(), *f->on_wrong, layout);

    if (f->hint) {
      HintRecord h{record_view(image.hints, course_data::hint_record_length, f->number)};
      h.set_hint_colour(f->hint->colour);
      h.set_hint_row(f->hint->row);
      h.set_hint_col(f->hint->col);
      h.set_hint_text(f->hint->text);
    }
  }
  if (layout.next_record() - 1 > max_record_number)
    diagnostics.error(data_set.place, "the text file needs more than 32767 records");
  std::vector<course_data::PracticeFrame> practice;
  for (const Frame& f : data_set.frames) {
    if (!f.practice) continue;
    practice.push_back(*f.practice);
    // The owning frame's number overrides whatever the entry held, and the sort below orders the
    // entries by it.
    practice.back().frame = f.number;
  }
  std::sort(practice.begin(), practice.end(),
            [](const course_data::PracticeFrame& a, const course_data::PracticeFrame& b) { return a.frame < b.frame; });
  const std::string practice_bytes = course_data::encode_practice_file(practice);
  image.practice.assign(practice_bytes.begin(), practice_bytes.end());
  return image;
}

}  // namespace zeft::course
